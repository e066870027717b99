#pragma once

// Names on the session bus shared by the status notifier item and the tray chooser.

namespace shell::gtk {

inline constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
inline constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
inline constexpr char kWatcherInterface[] = "org.kde.StatusNotifierWatcher";
inline constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
inline constexpr char kItemNamePrefix[] = "org.kde.StatusNotifierItem-";
// A watcher that answers nothing must not hold the tray in limbo for long.
inline constexpr int kWatcherTimeoutMs = 2000;

} // namespace shell::gtk
