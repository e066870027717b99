/*
 * Holds update offers in a map keyed by handles from one rising counter, which also names staged
 * packages. When the map is full, add evicts the lowest-numbered entry that is not busy.
 */
#include "shell/updater/update_handles.h"

#include <algorithm>
#include <string>

namespace shell::updater {

Result<std::int64_t> UpdateHandles::add(UpdateOffer offer)
{
    // With 8 entries held, handle 1 busy and handle 2 idle, add erases 2 and keys the new offer at
    // the counter's next value.
    if (m_updates.size() >= kMaxUpdates) {
        // Handles grow with time, so the map's first idle entry is the oldest.
        auto idle = std::find_if(m_updates.begin(), m_updates.end(),
                                 [](auto const& item) { return !item.second.busy; });
        if (idle == m_updates.end())
            return Failure{"cannot keep another update: " + std::to_string(kMaxUpdates)
                           + " are being downloaded or installed"};
        m_updates.erase(idle);
    }
    auto const handle = m_next++;
    m_updates[handle].offer = std::move(offer);
    return handle;
}

UpdateHandles::Entry* UpdateHandles::find(std::int64_t handle)
{
    // The pointer stays valid until release or an eviction in add erases that entry.
    auto found = m_updates.find(handle);
    return found == m_updates.end() ? nullptr : &found->second;
}

std::int64_t UpdateHandles::stage(Entry& entry, std::shared_ptr<StagedPackage> staged)
{
    entry.staged = std::move(staged);
    // The counter is shared with add, so a bytes handle never equals an update handle.
    entry.bytes_handle = m_next++;
    return entry.bytes_handle;
}

void UpdateHandles::release(std::int64_t handle)
{
    // Erasing drops the entry's shared_ptr, so the package lives on only while another owner holds
    // it.
    m_updates.erase(handle);
}

} // namespace shell::updater
