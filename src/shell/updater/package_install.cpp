/*
 * Finds the running executable's path and replaces that file with a verified staged package by an
 * atomic rename within its folder. install_package copies the executable's mode onto the package
 * and flushes it. It then renames it and releases the StagedPackage, so the package's destructor
 * no longer unlinks it, and finally flushes the folder.
 */
#include "shell/updater/package_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace shell::updater {

namespace {

Failure failed(std::string const& step, std::string const& path)
{
    return Failure{"cannot install the update: " + step + " " + path + ": " + std::strerror(errno)};
}

} // namespace

Result<std::string> running_executable()
{
    char path[PATH_MAX];
    // One byte is held back and the length n is used, because readlink does not add a terminating
    // zero.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return Failure{std::string("cannot find the running executable: ") + std::strerror(errno)};
    std::string text(path, static_cast<size_t>(n));
    // An executable already replaced in this run is marked so; its path names the new file.
    constexpr std::string_view kReplaced = " (deleted)";
    if (text.ends_with(kReplaced))
        text.resize(text.size() - kReplaced.size());
    return text;
}

Result<void> install_package(StagedPackage& package, std::string const& executable)
{
    struct stat current {};
    if (::stat(executable.c_str(), &current) != 0)
        return failed("reading", executable);
    int const fd = ::open(package.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed("opening", package.path());
    bool const flushed = ::fchmod(fd, current.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    // close may change errno, so the code of the first failure is put back before the message is
    // built.
    int const saved = errno;
    ::close(fd);
    if (!flushed) {
        errno = saved;
        return failed("preparing", package.path());
    }
    if (::rename(package.path().c_str(), executable.c_str()) != 0)
        return failed("replacing", executable);
    package.release();
    // The new name must survive a crash as well as the new contents.
    auto slash = executable.rfind('/');
    // The folder keeps its trailing slash: "/opt/app/bin" gives "/opt/app/" and "/bin" gives "/".
    std::string const folder = slash == std::string::npos ? "." : executable.substr(0, slash + 1);
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace shell::updater
