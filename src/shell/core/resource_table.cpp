/*
 * Keeps a registry of shell-held objects for each page, under numeric ids. add stores each value
 * with its owner and kind. find and find_as hand the value back only to its owner and only for the
 * kind asked for. release and release_all take entries out and return them. The limit counts each
 * page's own entries, so one page reaching it does not stop another from adding. Ids come from a
 * counter that only grows, so add does not hand out a released id again.
 */
#include "shell/core/resource_table.h"

#include <algorithm>

namespace shell {

// Gives the phrase with its article, so a failure reads as "resource 7 is not an image". The
// return after the switch covers a value outside the enum's four names.
std::string_view resource_kind_word(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Image: return "an image";
    case ResourceKind::MenuItem: return "a menu or menu item";
    case ResourceKind::Tray: return "a tray icon";
    case ResourceKind::OpenFile: return "an open file";
    }
    return "a resource";
}

std::string no_resource_text(std::uint64_t id)
{
    return "resource " + std::to_string(id) + " not found";
}

Result<std::uint64_t> ResourceTable::add(std::string owner, ResourceKind kind,
                                         std::shared_ptr<void> value)
{
    // count walks the whole map, so each add costs time in the number of resources held by all
    // pages. With a limit of 2, a page's third add fails while other pages can still add.
    if (count(owner) >= m_limit)
        return Failure{"too many resources held for this page (at most " + std::to_string(m_limit)
                       + "); release some first"};
    auto const id = m_next_id++;
    m_held.emplace(id, HeldResource{id, kind, std::move(owner), std::move(value)});
    return id;
}

Result<std::shared_ptr<void>> ResourceTable::find(std::uint64_t id, std::string_view owner,
                                                  ResourceKind kind) const
{
    auto found = m_held.find(id);
    // Another page's resource is as unknown as one that never existed.
    if (found == m_held.end() || found->second.owner != owner)
        return Failure{no_resource_text(id)};
    // The owner matched but the kind did not, as when an image is asked for under a tray icon's
    // id.
    if (found->second.kind != kind)
        return Failure{"resource " + std::to_string(id) + " is not "
                       + std::string(resource_kind_word(kind))};
    return found->second.value;
}

std::vector<HeldResource> ResourceTable::held_by(std::string_view owner, ResourceKind kind) const
{
    std::vector<HeldResource> held;
    for (auto const& [id, each] : m_held)
        if (each.owner == owner && each.kind == kind)
            held.push_back(each);
    return held;
}

Result<HeldResource> ResourceTable::release(std::uint64_t id, std::string_view owner)
{
    auto found = m_held.find(id);
    if (found == m_held.end() || found->second.owner != owner)
        return Failure{no_resource_text(id)};
    // Moved out before erase, because erasing destroys the map entry; the caller receives the
    // table's reference to the value.
    auto released = std::move(found->second);
    m_held.erase(found);
    return released;
}

std::vector<HeldResource> ResourceTable::release_all(std::string_view owner)
{
    std::vector<HeldResource> released;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->second.owner == owner) {
            released.push_back(std::move(it->second));
            // erase returns the iterator after the removed entry, so the loop moves on without
            // touching the erased one.
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    return released;
}

std::size_t ResourceTable::count(std::string_view owner) const
{
    return std::size_t(std::count_if(m_held.begin(), m_held.end(),
                                     [&](auto const& entry) { return entry.second.owner == owner; }));
}

} // namespace shell
