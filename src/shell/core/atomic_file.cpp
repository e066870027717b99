#include "shell/core/atomic_file.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

namespace {

std::string cause() { return std::strerror(errno); }

std::string folder_of(std::string const& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside the target that no one else picks: the target's name, a dot and random hex.
std::string temporary_name(std::string const& path)
{
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return path + ".kv-" + hex + ".part";
}

Result<void> write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Failure{cause()};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace

Result<void> replace_file_contents(std::string const& path, std::string_view bytes)
{
    if (sodium_init() < 0)
        return Failure{"cannot write " + path + ": no random source for a temporary name"};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporary_name(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Failure{"cannot create a temporary file beside " + path + ": " + cause()};

    auto fail = [&](std::string const& step, std::string const& why) {
        std::string message = "cannot write " + path + ": " + step + ": " + why;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return Failure{message};
    };
    if (auto written = write_all(fd, bytes); !written)
        return fail("write", written.error());
    if (::fsync(fd) != 0)
        return fail("fsync", cause());
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("close", cause());
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("rename", cause());

    // The rename itself survives a crash only once the folder's entry is on the disk. The new
    // contents are in place by now, so a folder that cannot be flushed is no failure to report.
    int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

} // namespace shell
