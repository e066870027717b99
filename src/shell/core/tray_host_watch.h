#pragma once

#include <string>
#include <string_view>

namespace shell {

enum class TrayKind { Xembed, StatusNotifier };

// Which tray the icon belongs in, from what is known of the desktop's status notifier watcher.
//
// The icon goes to the watcher when one is on the bus and a host (a panel that draws the
// icons) has registered with it; otherwise it stays in the XEmbed tray. The news comes in from
// outside (the bus-name watch, the watcher's signals and answers), so the rules can be checked
// without a bus. Every event that may leave the host count unknown answers Ask::Host: the
// caller then asks the watcher and reports the answer with host_answer().
class TrayHostWatch {
public:
    enum class Ask { Nothing, Host };

    // The watcher's name has an owner, given by its unique bus name. The same owner reported
    // again changes nothing; a new one starts afresh, forgetting an earlier refusal.
    Ask watcher_appeared(std::string_view owner);
    void watcher_gone();

    // The watcher's answer to whether a host is registered, for the owner it was asked of.
    // An answer from an owner that is no longer the watcher is stale and ignored.
    void host_answer(std::string_view owner, bool registered);
    void host_registered();
    // Another host may still be registered: the icon stays where it is until the answer.
    Ask host_unregistered();

    // The watcher would not take the icon (it answered the registration with an error, or the
    // item's bus name could not be owned). The icon stays in the XEmbed tray until another
    // watcher appears.
    void item_refused();

    TrayKind wanted() const;
    std::string const& watcher() const { return m_watcher; }

private:
    std::string m_watcher;  // unique bus name of the watcher's owner, empty when there is none
    bool m_host = false;
    bool m_refused = false;
};

} // namespace shell
