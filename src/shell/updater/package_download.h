#pragma once

#include "shell/core/result.h"
#include "shell/updater/https_client.h"
#include "shell/updater/package_choice.h"

#include <memory>
#include <string>

namespace shell::updater {

// A package in a temporary file beside the executable it is to replace, while it downloads and
// once it is verified. The file goes away with this object unless it was installed, and also
// when the process ends first (staged_registry.h). While it lives, `locked_fd` (when given)
// holds an exclusive lock on the file: that tells it from a leftover of a process that died.
class StagedPackage {
public:
    explicit StagedPackage(std::string path, int locked_fd = -1);
    StagedPackage(StagedPackage const&) = delete;
    StagedPackage& operator=(StagedPackage const&) = delete;
    ~StagedPackage();

    std::string const& path() const { return m_path; }
    int fd() const { return m_fd; }
    // The file now lives on under another name (it was renamed into place).
    void release();

private:
    std::string m_path;
    int m_fd;
};

// Removes the `.<name>.update-*` files in the executable's folder that no live process holds
// (left by a process killed while downloading). Answers how many it removed.
int remove_leftover_packages(std::string const& executable);

// Removes leftovers, reads the key and the signature, downloads the package into a new
// temporary file in the executable's folder and verifies it there. Any failure removes the
// file (blocking; run it off the main thread).
Result<std::unique_ptr<StagedPackage>> download_package(PackageChoice const& package,
                                                        std::string const& pubkey,
                                                        std::string const& executable,
                                                        HttpsOptions const& https,
                                                        DownloadProgress const& progress);

} // namespace shell::updater
