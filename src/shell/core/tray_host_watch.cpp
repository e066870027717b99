/*
 * Chooses the tray protocol. It picks the status-notifier kind only while a watcher is known,
 * reports a registered host and has not refused the item. Otherwise it picks the xembed kind.
 */
#include "shell/core/tray_host_watch.h"

namespace shell {

TrayHostWatch::Ask TrayHostWatch::watcher_appeared(std::string_view owner)
{
    if (owner.empty())
        return Ask::Nothing;
    // The same owner appearing again keeps its host and refusal state and asks nothing.
    if (owner == m_watcher)
        return Ask::Nothing;
    m_watcher = std::string(owner);
    m_host = false;
    m_refused = false;
    return Ask::Host;
}

void TrayHostWatch::watcher_gone()
{
    m_watcher.clear();
    m_host = false;
    m_refused = false;
}

void TrayHostWatch::host_answer(std::string_view owner, bool registered)
{
    // An answer from a watcher that has since been replaced or has gone is dropped.
    if (m_watcher.empty() || owner != m_watcher)
        return;
    m_host = registered;
}

void TrayHostWatch::host_registered()
{
    if (!m_watcher.empty())
        m_host = true;
}

TrayHostWatch::Ask TrayHostWatch::host_unregistered()
{
    // Asks again instead of clearing m_host, which keeps its value until the answer arrives.
    return m_watcher.empty() ? Ask::Nothing : Ask::Host;
}

void TrayHostWatch::item_refused()
{
    if (!m_watcher.empty())
        m_refused = true;
}

TrayKind TrayHostWatch::wanted() const
{
    return !m_watcher.empty() && m_host && !m_refused ? TrayKind::StatusNotifier
                                                        : TrayKind::Xembed;
}

} // namespace shell
