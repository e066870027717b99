#pragma once

#include <string>

namespace shell::updater {

// The update files this process has beside the executable (downloading or downloaded, not
// installed). Whatever way the process ends through exit() (a quit, a handled signal, the end
// of the event loop) removes the ones still named here, even while a worker thread is still
// writing one. Any thread.
void remember_staged(std::string const& path);
void forget_staged(std::string const& path);

} // namespace shell::updater
