// Records the installer kind in a built executable, in the field that the updater reads
// (src/shell/updater/installer_kind.h), so a packaging step can mark the program without
// rebuilding it. An empty kind clears the field.
//
//   kelvo-set-installer-kind <executable> <kind>

#include "shell/updater/installer_kind.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

using namespace shell::updater;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <executable> <kind>   (an empty kind clears it)\n", argv[0]);
        return 2;
    }
    std::string const path = argv[1];
    std::string_view const kind = argv[2];
    if (!kind.empty() && !is_valid_installer_kind(kind)) {
        std::fprintf(stderr, "the kind must be 1 to %zu lower-case letters or digits\n",
                     kInstallerKindMaxLength);
        return 2;
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string_view const tag(kInstallerKindTag, kInstallerKindTagSize);
    auto const at = bytes.find(tag);
    if (at == std::string::npos || bytes.find(tag, at + 1) != std::string::npos
        || bytes.size() < at + kInstallerKindFieldSize) {
        std::fprintf(stderr, "%s does not hold exactly one installer-kind field\n", path.c_str());
        return 1;
    }
    std::string value(kind);
    value.resize(kInstallerKindFieldSize - kInstallerKindTagSize, '\0');
    file.clear();
    file.seekp(static_cast<std::streamoff>(at + kInstallerKindTagSize));
    file.write(value.data(), static_cast<std::streamsize>(value.size()));
    file.flush();
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
