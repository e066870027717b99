#include "shell/platform/atomic_file.h"

#include <sodium.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace shell {

namespace {

std::string cause() { return std::strerror(errno); }

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd const&) = delete;
    Fd& operator=(Fd const&) = delete;
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    // Closes now and says whether the close succeeded (it reports late write errors).
    bool close()
    {
        int const fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() { (void)close(); }

private:
    int m_fd;
};

struct Split {
    std::string folder;
    std::string name;
};

Split split(std::string const& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Short and hidden, whatever the target's name: ".kv-" and random hex, 25 bytes in all.
std::string temporary_name()
{
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return std::string(".kv-") + hex + ".part";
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

struct Pending {
    std::mutex lock;
    std::condition_variable none_left;
    int count = 0;
};

Pending& pending()
{
    // Never destroyed: writer threads may still finish while the program's statics go.
    static auto* writes = new Pending;
    return *writes;
}

} // namespace

Result<void> replace_file_contents(std::string const& path, std::string_view bytes)
{
    if (sodium_init() < 0)
        return Failure{"cannot write " + path + ": no random source for a temporary name"};
    auto const [folder_path, name] = split(path);
    if (name.empty() || name == "." || name == "..")
        return Failure{"cannot write " + path + ": not a file name"};

    Fd folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        return Failure{"cannot open the folder of " + path + ": " + cause()};

    // The old file's permission bits go to the new one (a private file stays private).
    struct stat old {};
    bool const replaces = ::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0
                          && S_ISREG(old.st_mode);

    std::string temporary;
    Fd file;
    for (int attempt = 0; attempt < 8 && file.get() < 0; ++attempt) {
        temporary = temporary_name();
        file = Fd(::openat(folder.get(), temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.get() < 0 && errno != EEXIST)
            break;
    }
    if (file.get() < 0)
        return Failure{"cannot create a temporary file beside " + path + ": " + cause()};

    auto fail = [&](std::string const& step, std::string const& why) {
        file.reset();
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return Failure{"cannot write " + path + ": " + step + ": " + why};
    };
    if (replaces && ::fchmod(file.get(), old.st_mode & 07777) != 0)
        return fail("keep the permissions", cause());
    if (auto written = write_all(file.get(), bytes); !written)
        return fail("write", written.error());
    if (::fsync(file.get()) != 0)
        return fail("fsync", cause());
    if (!file.close())
        return fail("close", cause());
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
        return fail("rename", cause());

    // The rename itself survives a crash only once the folder's entry is on the disk. The new
    // contents are in place by now, so a folder that cannot be flushed is no failure to report.
    ::fsync(folder.get());
    return {};
}

PendingWrite::PendingWrite()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(finish_pending_writes); });
    std::lock_guard hold(pending().lock);
    ++pending().count;
}

PendingWrite::PendingWrite(PendingWrite&& other) noexcept
    : m_held(std::exchange(other.m_held, false))
{
}

PendingWrite::~PendingWrite()
{
    if (!m_held)
        return;
    std::lock_guard hold(pending().lock);
    if (--pending().count == 0)
        pending().none_left.notify_all();
}

void finish_pending_writes()
{
    std::unique_lock hold(pending().lock);
    pending().none_left.wait(hold, [] { return pending().count == 0; });
}

} // namespace shell
