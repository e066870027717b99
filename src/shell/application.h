#pragma once

#include "shell/core/result.h"
#include "shell/core/state_store.h"
#include "shell/core/rgba_image.h"
#include "shell/tray.h"
#include "shell/window.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
struct AppContext;
}

namespace shell {

struct ApplicationState;  // defined by the backend (gtk/application_gtk.h)
class CommandMessage;
class Notifier;

// Receives every emitted event on the main thread and hands it to the page's listeners.
// Installed by the event command set (Application::set_event_sink).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void deliver(std::string const& event, nlohmann::json const& payload) = 0;
};

// A handle to the running application, given to the setup step and reachable from every
// command message. Copies share one application and may be sent to other threads.
// Thread rules: request_exit, emit, post_to_main and the state store may be used from any
// thread; everything else belongs to the main thread.
class Application {
public:
    explicit Application(std::shared_ptr<ApplicationState> state) : m_state(std::move(state)) {}

    kelvo::AppContext const& context() const;

    // The window with that label ("main"), or nothing.
    std::optional<Window> window(std::string_view label) const;
    std::vector<Window> windows() const;

    // The display's monitors and pointer, in physical pixels (shell/display.h).
    std::vector<MonitorInfo> monitors() const;
    std::optional<MonitorInfo> primary_monitor() const;
    std::optional<MonitorInfo> monitor_at(ScreenPoint point) const;
    std::optional<ScreenPoint> cursor_position() const;

    // The DefaultWindowIcon of the context, referring to its constant pixels.
    std::optional<RgbaImageView> default_window_icon() const;

    // Typed state: one value per type. manage answers false (and keeps the first value) when
    // the type already has one.
    template <class T>
    bool manage(T value) const { return state_store().manage(std::move(value)); }
    template <class T>
    T const* try_state() const { return state_store().template try_get<T>(); }

    // Ends the event loop; the process then exits with this code.
    void request_exit(int code) const;
    // Starts the same executable again now and, once that has worked, ends the event loop as
    // request_exit(0) does. When it cannot be started, nothing ends and the failure says why.
    Result<void> request_restart() const;

    // Sends an event to every listener of the page. Returns at once; delivery happens on the
    // main loop. Fails when the payload cannot be serialised.
    Result<void> emit(std::string event, nlohmann::json payload) const;
    void set_event_sink(std::shared_ptr<EventSink> sink) const;

    // The one road back to the main loop: runs the job there, always later (never inline),
    // unless its owner has gone by then. A job that throws is reported and dropped. May be
    // used from any thread.
    void post_to_main(std::weak_ptr<void const> owner, std::function<void()> job) const;
    // A job owned by the application itself: dropped only when the application has gone.
    void post_to_main(std::function<void()> job) const;

    // Routes one command from the page: "kv/<set>/<command>" to that ready-made set after the
    // permission check, anything else to the application's command handler. For the bridge.
    void dispatch_command(CommandMessage& message) const;

    // The application's desktop notifications, made at the first use by the notifier the
    // builder was given (the system's by default). Main thread only.
    Notifier& notifier() const;

    // Tray icons, kept by the application until it ends (realised by gtk/tray_chooser_gtk.cpp).
    Result<TrayIcon> build_tray(TrayIconOptions options) const;
    std::optional<TrayIcon> tray_by_id(std::string_view id) const;
    // Takes the icon out of the tray and forgets it; false when there is no such icon.
    bool remove_tray(std::string_view id) const;

    // For the backend's glue only.
    std::shared_ptr<ApplicationState> const& state() const { return m_state; }

private:
    StateStore& state_store() const;

    std::shared_ptr<ApplicationState> m_state;
};

} // namespace shell
