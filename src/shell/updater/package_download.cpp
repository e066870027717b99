#include "shell/updater/package_download.h"

#include "shell/updater/minisign.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace shell::updater {

StagedPackage::~StagedPackage()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

namespace {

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

} // namespace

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

    // Beside the executable, so that installing is a rename within one folder.
    std::string const folder = folder_of(executable);
    std::string templ = folder + "/." + name_of(executable) + ".update-XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    int const fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return Failure{"cannot write the update into " + folder + ": " + std::strerror(errno)};
    auto staged = std::make_unique<StagedPackage>(std::string(name.data()));

    auto downloaded = download_to(package.url, "application/octet-stream", fd, https, progress);
    if (::close(fd) != 0 && downloaded)
        return Failure{"cannot write the update into " + folder + ": " + std::strerror(errno)};
    if (!downloaded)
        return downloaded.failure();
    if (auto verified = verify_file(*key, *signature, staged->path()); !verified)
        return verified.failure();
    return staged;
}

} // namespace shell::updater
