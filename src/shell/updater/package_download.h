#pragma once

#include "shell/core/result.h"
#include "shell/updater/https_client.h"
#include "shell/updater/package_choice.h"

#include <memory>
#include <string>

namespace shell::updater {

// A downloaded and verified package in a temporary file beside the executable it is to
// replace. The file goes away with this object unless it was installed.
class StagedPackage {
public:
    explicit StagedPackage(std::string path) : m_path(std::move(path)) {}
    StagedPackage(StagedPackage const&) = delete;
    StagedPackage& operator=(StagedPackage const&) = delete;
    ~StagedPackage();

    std::string const& path() const { return m_path; }
    // The file now lives on under another name (it was renamed into place).
    void release() { m_path.clear(); }

private:
    std::string m_path;
};

// Reads the key and the signature, downloads the package into a new temporary file in the
// executable's folder and verifies it there. Any failure removes the file (blocking; run it
// off the main thread).
Result<std::unique_ptr<StagedPackage>> download_package(PackageChoice const& package,
                                                        std::string const& pubkey,
                                                        std::string const& executable,
                                                        HttpsOptions const& https,
                                                        DownloadProgress const& progress);

} // namespace shell::updater
