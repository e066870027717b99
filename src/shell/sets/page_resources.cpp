/*
 * Keeps, for each application, one table of what pages hold and, for each window label, a count of
 * documents and a pixel budget, all in one slot stored in the application's state. hold_for_page
 * and page_generation both register release_page with forget_with_page. When a page goes, its
 * generation is bumped and everything it held is released in one step. page_resource in the header
 * reads ids through read_resource_id and looks them up in the same table.
 */
#include "shell/sets/page_resources.h"

#include "shell/core/arg_readers.h"
#include "shell/sets/page_holdings.h"

#include <map>

namespace shell {

namespace {

// The table is capped at kPageResourceLimit. Both maps are keyed by window label with transparent
// comparison, so lookups can take a string_view.
struct ResourcesSlot {
    std::shared_ptr<ResourceTable> table;
    std::shared_ptr<std::map<std::string, std::uint64_t, std::less<>>> generations =
        std::make_shared<std::map<std::string, std::uint64_t, std::less<>>>();
    std::shared_ptr<std::map<std::string, std::shared_ptr<ByteBudget const>, std::less<>>>
        image_bytes = std::make_shared<
            std::map<std::string, std::shared_ptr<ByteBudget const>, std::less<>>>();
};

// Calls manage with a fresh slot, then reads the stored slot back through try_state, so every
// caller gets a reference to the application's own slot.
ResourcesSlot const& slot_of(Application const& app)
{
    app.manage(ResourcesSlot{std::make_shared<ResourceTable>(kPageResourceLimit)});
    return *app.try_state<ResourcesSlot>();
}

void release_page(Application const& app, std::string const& label)
{
    // Bumped before anything is released, so a destructor that asks page_generation during the
    // release already sees the new count.
    ++(*slot_of(app).generations)[label];
    // Destroyed here, after the table is consistent again: a tray icon's teardown may look.
    auto released = resources_of(app).release_all(label);
    released.clear();
}

} // namespace

ResourceTable& resources_of(Application const& app)
{
    return *slot_of(app).table;
}

std::shared_ptr<ByteBudget const> image_bytes_of(Application const& app,
                                                 std::string const& window_label)
{
    auto& budgets = *slot_of(app).image_bytes;
    // One budget per window label, made on the first ask. release_page leaves it in place, so the
    // budget carries over to the window's next document.
    auto [entry, made] = budgets.try_emplace(window_label);
    if (made)
        entry->second = std::make_shared<ByteBudget>(kPageImageBytes, "image bytes held for this page");
    return entry->second;
}

std::uint64_t page_generation(Application const& app, std::string const& window_label)
{
    // Registers release_page for this label, so the count only starts to move once the page has
    // asked.
    forget_with_page(app, window_label, release_page);  // counting starts with the first ask
    auto const& generations = *slot_of(app).generations;
    auto found = generations.find(window_label);
    // A label that was never bumped reads as 0.
    return found == generations.end() ? 0 : found->second;
}

Result<std::uint64_t> hold_for_page(CommandMessage const& message, ResourceKind kind,
                                    std::shared_ptr<void> value)
{
    auto const& label = message.caller().window_label;
    forget_with_page(message.app(), label, release_page);
    return resources_of(message.app()).add(label, kind, std::move(value));
}

Result<std::uint64_t> read_resource_id(nlohmann::json const& args, std::string_view command,
                                       std::string_view key)
{
    // Ids stay below 2^53 so that the page's numbers hold them exactly.
    return read_count_arg(args, command, key, (std::uint64_t(1) << 53) - 1);
}

} // namespace shell
