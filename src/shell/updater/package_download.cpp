/*
 * Creates, locks, fills and verifies the temporary file that holds a downloaded package until it
 * is installed. StagedPackage ties the file's name to the process-wide registry and its descriptor
 * to an exclusive flock, so remove_leftover_packages can tell a file held by a running process
 * from one left by a dead process. download_package goes in order: parse the key and signature,
 * sweep leftovers, create the locked file, download into its descriptor, then verify the bytes on
 * disk.
 */
#include "shell/updater/package_download.h"

#include "shell/updater/body_budget.h"
#include "shell/updater/minisign.h"
#include "shell/updater/staged_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace shell::updater {

// The path is registered at once, so an exit() before the download or the installation ends still
// removes the file.
StagedPackage::StagedPackage(std::string path, int locked_fd)
    : m_path(std::move(path)), m_fd(locked_fd)
{
    remember_staged(m_path);
}

// An empty path means release() ran: the file now lives under the executable's name and must not
// be unlinked.
StagedPackage::~StagedPackage()
{
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
        forget_staged(m_path);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

void StagedPackage::release()
{
    forget_staged(m_path);
    m_path.clear();
}

namespace {

// "/opt/app/bin" gives "/opt/app", "/bin" gives "/" and "bin" gives ".".
std::string folder_of(std::string const& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string name_of(std::string const& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For "/opt/app/bin" the prefix is ".bin.update-", a hidden name that the sweep matches by prefix.
std::string staged_prefix(std::string const& executable)
{
    return "." + name_of(executable) + ".update-";
}

// Whether the name still leads to the file open as `fd` (a sweeper of another process may
// have removed it between its creation and its lock).
bool still_named(int fd, std::string const& path)
{
    struct stat open_file {}, named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0
           && open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

Result<std::unique_ptr<StagedPackage>> make_staged(std::string const& executable)
{
    std::string const folder = folder_of(executable);
    std::string const templ = folder + "/" + staged_prefix(executable) + "XXXXXX";
    // If the lock fails or the name no longer leads to the file, this attempt is dropped.
    // Destroying the object unlinks the name and closes the descriptor, then a fresh name is
    // tried, up to three times in all.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        int const fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return Failure{"cannot write the update into " + folder + ": " + std::strerror(errno)};
        auto staged = std::make_unique<StagedPackage>(std::string(name.data()), fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, staged->path()))
            return staged;
    }
    return Failure{"cannot write the update into " + folder + ": its files keep disappearing"};
}

} // namespace

int remove_leftover_packages(std::string const& executable)
{
    std::string const folder = folder_of(executable);
    std::string const prefix = staged_prefix(executable);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::string const name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        std::string const path = folder + "/" + name;
        // O_NOFOLLOW skips symbolic links that match the prefix, and O_NONBLOCK keeps the open
        // from waiting on special files.
        int const fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat info {};
        // Held by a live process (this one included): its owner removes it.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && still_named(fd, path) && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

Result<std::unique_ptr<StagedPackage>> download_package(PackageChoice const& package,
                                                        std::string const& pubkey,
                                                        std::string const& executable,
                                                        HttpsOptions const& https,
                                                        DownloadProgress const& progress)
{
    auto key = parse_minisign_key(pubkey);
    if (!key)
        return key.failure();
    auto signature = parse_minisign_signature(package.signature);
    if (!signature)
        return signature.failure();

    (void)remove_leftover_packages(executable);
    // Beside the executable, so that installing is a rename within one folder.
    auto staged = make_staged(executable);
    if (!staged)
        return staged.failure();
    // The bytes go through the locked descriptor, with kPackageCeiling as the limit. The check
    // below reads the file back by its path only after the download is complete.
    auto downloaded = download_to(package.url, "application/octet-stream", (*staged)->fd(), https,
                                  kPackageCeiling, progress);
    if (!downloaded)
        return downloaded.failure();
    // On any failed return the unique_ptr is dropped here, so the unverified file is unlinked.
    if (auto verified = verify_file(*key, *signature, (*staged)->path()); !verified)
        return verified.failure();
    return staged;
}

} // namespace shell::updater
