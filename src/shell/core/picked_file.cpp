/*
 * Reads a whole user-picked file into a string after checking, on the opened descriptor, that it
 * is a regular file within the size limit. The descriptor is opened non-blocking and switched back
 * to blocking before the admission callback and the reads. FdCloser closes it on every return
 * path.
 */
#include "shell/core/picked_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Failure cannot_read(std::string const& path, std::string const& why)
{
    return Failure{"cannot read " + path + ": " + why};
}

} // namespace

Result<std::string> read_picked_file(std::string const& path, std::uint64_t max_bytes,
                                     MissingFile missing, ReadAdmission const& admit)
{
    // Not blocking, so that a pipe in the file's place cannot hold the open for ever.
    FdCloser file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        // O_NOFOLLOW makes a symbolic link in the last component fail with ELOOP, which is
        // reported on its own. A missing file reads as empty only when the caller asked for that.
        if (errno == ENOENT && missing == MissingFile::IsEmpty)
            return std::string();
        if (errno == ELOOP)
            return cannot_read(path, "it is a symbolic link");
        return cannot_read(path, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return cannot_read(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return cannot_read(path, "not a regular file");
    // The limit is applied to the size fstat reports. The admission callback is asked about that
    // same size only after the limit passes.
    if (std::uint64_t(info.st_size) > max_bytes)
        return Failure{path + " is larger than the " + std::to_string(max_bytes)
                       + " bytes that are read of a file"};
    int const flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return cannot_read(path, std::strerror(errno));
    if (admit) {
        if (auto allowed = admit(std::uint64_t(info.st_size)); !allowed)
            return allowed.failure();
    }

    std::string contents(std::size_t(info.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        // A file whose reported size was zero comes here at once, so any byte it then yields is
        // refused as growth.
        if (filled == contents.size()) {
            // The file may have grown since fstat; what goes past the size it had is refused.
            char extra;
            ssize_t more = ::read(file.fd, &extra, 1);
            if (more < 0 && errno == EINTR)
                continue;
            if (more < 0)
                return cannot_read(path, std::strerror(errno));
            if (more > 0)
                return cannot_read(path, "it grew while it was read");
            return contents;
        }
        // A read may return fewer bytes than asked for, and EINTR retries without advancing.
        ssize_t got = ::read(file.fd, contents.data() + filled, contents.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return cannot_read(path, std::strerror(errno));
        if (got == 0) {
            contents.resize(filled);  // it shrank meanwhile
            return contents;
        }
        filled += std::size_t(got);
    }
}

} // namespace shell
