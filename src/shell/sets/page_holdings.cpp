/*
 * Keeps, in the application state, a set of forgetter functions for each window label, and on the
 * first registration for a label hooks that window's new-document and destroyed events so both run
 * every forgetter of the window. The hooks hold only weak pointers, so they do nothing once the
 * application state or the watch table has gone.
 */
#include "shell/sets/page_holdings.h"

#include "shell/page_lifetime.h"

#include <map>
#include <memory>
#include <set>

namespace shell {

namespace {

struct Watches {
    std::map<std::string, std::set<PageForgetter>, std::less<>> by_window;
};

struct WatchesSlot {
    std::shared_ptr<Watches> watches;
};

// Forgetters stay registered after running, so they run again when the next document replaces the
// page.
void forget_all(std::weak_ptr<ApplicationState> const& weak, std::weak_ptr<Watches> const& w,
                std::string const& label)
{
    auto state = weak.lock();
    auto watches = w.lock();
    if (!state || !watches)
        return;
    auto found = watches->by_window.find(label);
    if (found == watches->by_window.end())
        return;
    Application app(state);
    for (auto forget : found->second)
        forget(app, label);
}

} // namespace

void forget_with_page(Application const& app, std::string const& window_label,
                      PageForgetter forget)
{
    app.manage(WatchesSlot{std::make_shared<Watches>()});
    auto const& watches = app.try_state<WatchesSlot>()->watches;
    auto [entry, first] = watches->by_window.try_emplace(window_label);
    entry->second.insert(forget);
    // Hooks are attached only when the label's entry is first created, so later forgetters for the
    // same window add no second set of hooks.
    if (!first)
        return;
    auto window = app.window(window_label);
    if (!window)
        return;
    std::weak_ptr<ApplicationState> weak = app.state();
    std::weak_ptr<Watches> w = watches;
    on_new_document(*window, [weak, w, window_label] { forget_all(weak, w, window_label); });
    window->on_event([weak, w, window_label](WindowEvent& event) {
        if (event.kind() == WindowEvent::Kind::Destroyed)
            forget_all(weak, w, window_label);
    });
}

} // namespace shell
