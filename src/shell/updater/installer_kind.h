#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell::updater {

// The installer kind is recorded by the packaging step in a fixed field inside the executable,
// without rebuilding (tools/set_installer_kind.cpp): the field starts with this tag, followed
// by the kind as lower-case letters and digits, then zero bytes up to its end. The tag occurs
// in the executable once, in the field (sizes are taken with sizeof, which keeps the text
// itself out of the program's other data).
inline constexpr char kInstallerKindTag[] = "KELVO-INSTALLER-KIND/v1:";
inline constexpr std::size_t kInstallerKindTagSize = sizeof(kInstallerKindTag) - 1;
inline constexpr std::size_t kInstallerKindFieldSize = 64;
inline constexpr std::size_t kInstallerKindMaxLength =
    kInstallerKindFieldSize - kInstallerKindTagSize - 1;

// Whether text may be recorded as an installer kind.
bool is_valid_installer_kind(std::string_view text);

// The kind recorded in this executable, or nothing when none is (or the field holds anything
// but a valid kind).
std::optional<std::string> recorded_installer_kind();

} // namespace shell::updater
