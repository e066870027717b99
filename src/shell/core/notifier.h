#pragma once

#include "shell/core/result.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace shell {

// A silent desktop notification: heading and text are plain text, never markup.
struct Toast {
    std::string app_name;               // empty: the system's default attribution
    std::string title;
    std::string body;
    std::optional<std::string> app_id;  // the desktop entry it belongs to, when attributed
};

// How a shown notification ended, the first time it reports.
struct ToastOutcome {
    enum class Kind { Activated, ActivatedWithArgument, Dismissed };
    Kind kind = Kind::Dismissed;
    std::string detail;  // the action's name, or the reason it went away
    // Given by the desktop with a click: lets a window that comes to the front for it past
    // the window manager's focus-stealing prevention. Empty when the desktop gave none.
    std::string activation_token{};
};

// Shared by the notifier, which reports the outcome on the main loop, and whoever waits for it.
// Only the first report counts.
class ToastHandle {
public:
    using Settled = std::function<void(Result<ToastOutcome> const&)>;

    // Blocks until the notification reports, or until the notifier gives up on it.
    Result<ToastOutcome> wait();
    // Runs `settled` once with the first report, on the thread that reports it (the main loop
    // for the notifier), or at once when it came already: no thread waits for a notification
    // that stays on screen. One callback; a later one replaces an earlier that has not run.
    void when_settled(Settled settled);

    // False when an outcome or a failure was already recorded.
    bool report(ToastOutcome outcome);
    bool fail(std::string const& reason);

private:
    bool settle(Result<ToastOutcome> result);

    std::mutex m_mutex;
    std::condition_variable m_settled;
    std::optional<Result<ToastOutcome>> m_result;
    Settled m_on_settled;
};

class Notifier {
public:
    using ShownCallback = std::function<void(Result<std::shared_ptr<ToastHandle>>)>;

    virtual ~Notifier() = default;

    // Asks the system to show the notification; `shown` runs later on the main loop with the
    // handle for its outcome, or with the reason it could not be shown (a server that does not
    // answer in time counts as that).
    virtual void show(Toast toast, ShownCallback shown) = 0;
};

} // namespace shell
