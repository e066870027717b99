#include "shell/updater/staged_registry.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace shell::updater {

namespace {

struct Registry {
    std::mutex mutex;
    std::set<std::string> paths;
};

// Never destroyed: a detached download may still end (and forget its file) while exit()
// destroys the statics.
Registry& registry()
{
    static Registry* const instance = [] {
        auto* made = new Registry;
        std::atexit([] {
            auto& r = registry();
            std::lock_guard lock(r.mutex);
            for (auto const& path : r.paths)
                ::unlink(path.c_str());
            r.paths.clear();
        });
        return made;
    }();
    return *instance;
}

} // namespace

void remember_staged(std::string const& path)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.paths.insert(path);
}

void forget_staged(std::string const& path)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.paths.erase(path);
}

} // namespace shell::updater
