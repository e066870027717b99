#pragma once

#include "shell/command_message.h"
#include "shell/core/byte_budget.h"
#include "shell/core/resource_table.h"

#include <nlohmann/json.hpp>

namespace shell {

// The most resources one page may hold at a time.
inline constexpr std::size_t kPageResourceLimit = 512;

// The most bytes of pixels one page may make the program hold at a time: its images, those
// being decoded for it (with what their decoders need meanwhile) and the pixel answers being
// written for it.
inline constexpr std::uint64_t kPageImageBytes = std::uint64_t(192) << 20;

// The page's budget of kPageImageBytes. Main thread only; the budget itself may go to workers,
// and a reservation keeps counting until it goes, whatever became of the page.
std::shared_ptr<ByteBudget const> image_bytes_of(Application const& app,
                                                 std::string const& window_label);

// The application's table of what the pages hold (images, menus, tray icons).
ResourceTable& resources_of(Application const& app);

// Holds the value for the calling page; it is released when the page unloads or its window
// goes, if the page has not released it before. A value whose release must take something
// down (a tray icon) does so in its destructor.
Result<std::uint64_t> hold_for_page(CommandMessage const& message, ResourceKind kind,
                                    std::shared_ptr<void> value);

// Counts the documents a window's page has had. Work that ends after a page was replaced
// (a decode off the main thread) compares the count from its start and holds nothing for
// the new page. Main thread only.
std::uint64_t page_generation(Application const& app, std::string const& window_label);

// Reads the resource id under `key` and finds the calling page's resource of that kind.
template <class T>
Result<std::shared_ptr<T>> page_resource(CommandMessage const& message, nlohmann::json const& args,
                                         std::string_view key, ResourceKind kind);

Result<std::uint64_t> read_resource_id(nlohmann::json const& args, std::string_view command,
                                       std::string_view key);

template <class T>
Result<std::shared_ptr<T>> page_resource(CommandMessage const& message, nlohmann::json const& args,
                                         std::string_view key, ResourceKind kind)
{
    auto id = read_resource_id(args, message.command(), key);
    if (!id)
        return id.failure();
    return resources_of(message.app())
        .find_as<T>(*id, message.caller().window_label, kind);
}

} // namespace shell
