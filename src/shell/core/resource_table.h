#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What the shell holds for a page under a resource id.
enum class ResourceKind { Image, MenuItem, Tray, OpenFile };

std::string_view resource_kind_word(ResourceKind kind);

struct HeldResource {
    std::uint64_t id = 0;
    ResourceKind kind = ResourceKind::Image;
    std::string owner;              // the label of the window whose page made it
    std::shared_ptr<void> value;
};

// The resources of every page, each owned by the page that made it: a page reaches only its
// own, and they all go when that page does. Each page may hold at most `limit` at a time.
// Main thread only.
class ResourceTable {
public:
    explicit ResourceTable(std::size_t limit) : m_limit(limit) {}

    Result<std::uint64_t> add(std::string owner, ResourceKind kind, std::shared_ptr<void> value);

    // The value, when the page `owner` holds resource `id` of that kind.
    Result<std::shared_ptr<void>> find(std::uint64_t id, std::string_view owner,
                                       ResourceKind kind) const;
    template <class T>
    Result<std::shared_ptr<T>> find_as(std::uint64_t id, std::string_view owner,
                                       ResourceKind kind) const
    {
        auto found = find(id, owner, kind);
        if (!found)
            return found.failure();
        return std::static_pointer_cast<T>(found.value());
    }
    std::vector<HeldResource> held_by(std::string_view owner, ResourceKind kind) const;

    // The released resource; a failure when the page holds no such resource.
    Result<HeldResource> release(std::uint64_t id, std::string_view owner);
    // Every resource of the page, handed back so that the caller can take down what they show.
    std::vector<HeldResource> release_all(std::string_view owner);

    std::size_t count(std::string_view owner) const;

private:
    std::size_t m_limit;
    std::uint64_t m_next_id = 1;
    std::map<std::uint64_t, HeldResource> m_held;
};

std::string no_resource_text(std::uint64_t id);

} // namespace shell
