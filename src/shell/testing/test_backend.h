#pragma once

// A backend of shell::Application for unit tests: no display, no GTK, no bus. Windows, tray
// icons and dialogs are records a test reads and drives; jobs posted to the main loop wait
// until the test runs them. Linked instead of the GTK backend (tests/CMakeLists.txt), so the
// native host and the command sets run unchanged on top of it.

#include "shell/app/application_shared.h"
#include "shell/core/notifier.h"
#include "shell/save_dialog.h"
#include "shell/tray.h"
#include "shell/window.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct TrayState;

struct ApplicationState : ApplicationShared {
    std::mutex jobs_mutex;
    std::deque<std::function<void()>> jobs;  // posted, not yet run
    // Called on the posting thread once a job is queued: a test may hold a worker there.
    std::function<void()> after_post;
    std::optional<int> exit_code;            // set by request_exit
    bool restart_requested = false;
    bool tray_host = true;                   // whether a tray host shows the icons
};

struct WindowState {
    std::string label;
    std::weak_ptr<ApplicationState> app;
    bool exists = true;
    bool visible = true;
    bool focused = false;
    bool iconified = false;
    int attention_requests = 0;
    std::vector<std::string> activation_tokens;  // given with set_focus_for_activation
    std::vector<std::string> scripts;            // evaluated in its web view
    std::vector<WindowEventHandler> handlers;
    std::vector<std::function<void()>> new_document_handlers;
    bool maximised = false;
    bool inspector_open = false;
    std::optional<MenuOptions> menu_bar;
};

struct TrayState {
    std::string id;
    std::weak_ptr<ApplicationState> app;
    RgbaImage image;
    std::optional<MenuOptions> menu;
    TrayMenuHandler on_menu;
    TrayIconHandler on_event;
    std::optional<std::string> tooltip, title;
    bool visible = true;
    bool menu_on_left_click = true;
};

namespace testing {

// Builds the application from the builder as the program would, makes the configured windows
// and runs the setup step; its failure is the answer.
Result<Application> start(ApplicationBuilder builder, kelvo::AppContext context);

// Runs the posted jobs, and those they post, until none is left. Answers how many ran.
int run_posted(Application const& app);

// What the window's handlers decided (close_prevented for CloseRequested).
WindowEvent send_window_event(Window const& window, WindowEvent::Kind kind);
void send_tray_event(TrayIcon const& icon, TrayEvent const& event);
void choose_tray_item(TrayIcon const& icon, std::string const& item_id);

// The save dialogs opened and not yet answered, oldest first.
struct OpenSaveDialog {
    std::string window_label;
    std::string default_name;
    SavePathChosen done;
};
std::vector<OpenSaveDialog>& open_save_dialogs();

// Records every notification asked for; the test answers them.
class RecordingNotifier final : public Notifier {
public:
    struct Shown {
        Toast toast;
        ShownCallback shown;
    };
    void show(Toast toast, ShownCallback shown) override
    {
        calls.push_back({std::move(toast), std::move(shown)});
    }
    std::vector<Shown> calls;
};

// Every event the application emitted, in order.
class RecordingSink final : public EventSink {
public:
    void deliver(std::string const& event, nlohmann::json const& payload) override
    {
        delivered.emplace_back(event, payload);
    }
    std::vector<std::pair<std::string, nlohmann::json>> delivered;
};

} // namespace testing
} // namespace shell
