#include "shell/sets/file_scope_state.h"

#include <memory>

namespace shell {

namespace {
struct FileScopeSlot {
    std::shared_ptr<FileScope> scope;
};
} // namespace

FileScope& file_scope_of(Application const& app)
{
    // The store keeps the first value of a type, so two first uses agree on one scope.
    app.manage(FileScopeSlot{std::make_shared<FileScope>()});
    return *app.try_state<FileScopeSlot>()->scope;
}

} // namespace shell
