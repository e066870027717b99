#pragma once

#include "shell/core/result.h"
#include "shell/updater/package_download.h"
#include "shell/updater/update_check.h"

#include <cstdint>
#include <map>
#include <memory>

namespace shell::updater {

// The updates that checks answered, by handle, with their downloaded packages. An update is
// kept until it is installed or fails, or until kMaxUpdates are kept and a later check
// answers: the newer answer then replaces the oldest one that is not being downloaded or
// installed. However many checks come, no more than kMaxUpdates are held. One thread only.
class UpdateHandles {
public:
    static constexpr std::size_t kMaxUpdates = 8;

    struct Entry {
        UpdateOffer offer;
        std::shared_ptr<StagedPackage> staged;
        std::int64_t bytes_handle = 0;  // names `staged` to install; 0 while none
        bool busy = false;
    };

    // Keeps a new offer and answers its handle; fails when kMaxUpdates are busy.
    Result<std::int64_t> add(UpdateOffer offer);
    Entry* find(std::int64_t handle);
    // Keeps the downloaded package of an update and answers the handle that names it.
    std::int64_t stage(Entry& entry, std::shared_ptr<StagedPackage> staged);
    // Forgets the update, and removes its downloaded package unless a worker still holds it.
    void release(std::int64_t handle);
    std::size_t size() const { return m_updates.size(); }

private:
    std::int64_t m_next = 1;
    std::map<std::int64_t, Entry> m_updates;
};

} // namespace shell::updater
