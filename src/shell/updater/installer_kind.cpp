#include "shell/updater/installer_kind.h"

namespace shell::updater {

struct InstallerKindField {
    char bytes[kInstallerKindFieldSize];
};

namespace {

constexpr InstallerKindField make_field()
{
    InstallerKindField field{};
    for (std::size_t i = 0; i < kInstallerKindTagSize; ++i)
        field.bytes[i] = kInstallerKindTag[i];
    return field;
}

} // namespace

} // namespace shell::updater

// Volatile, so that the program reads the field as the file holds it instead of the empty
// kind it was built with; used, so that the linker keeps it.
extern "C" {
extern volatile shell::updater::InstallerKindField const kelvo_installer_kind_field;
__attribute__((used)) volatile shell::updater::InstallerKindField const kelvo_installer_kind_field =
    shell::updater::make_field();
}

namespace shell::updater {

bool is_valid_installer_kind(std::string_view text)
{
    if (text.empty() || text.size() > kInstallerKindMaxLength)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::optional<std::string> recorded_installer_kind()
{
    std::string kind;
    for (std::size_t i = kInstallerKindTagSize; i < kInstallerKindFieldSize; ++i) {
        char const c = kelvo_installer_kind_field.bytes[i];
        if (c == '\0')
            break;
        kind += c;
    }
    if (!is_valid_installer_kind(kind))
        return std::nullopt;
    return kind;
}

} // namespace shell::updater
