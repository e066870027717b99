#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <optional>

namespace shell::updater {

// How much of an answer's body may arrive, counted as it arrives (after any decoding), so
// that an oversized or endless answer fails at the byte that crosses the line instead of
// filling memory or the disk first.
class BodyBudget {
public:
    explicit BodyBudget(std::uint64_t ceiling) : m_ceiling(ceiling) {}

    // The length the server declared. One above the ceiling fails at once; a body may then
    // not grow past it either.
    Result<void> declare(std::optional<std::uint64_t> length);
    // Counts one received piece; fails when the total goes past the declared length or the
    // ceiling.
    Result<void> take(std::uint64_t bytes);
    std::uint64_t received() const { return m_received; }

private:
    std::uint64_t m_ceiling;
    std::optional<std::uint64_t> m_declared;
    std::uint64_t m_received = 0;
};

// The limits of the two things the updater fetches.
inline constexpr std::uint64_t kDescriptionCeiling = 1u << 20;        // decoded text
inline constexpr std::uint64_t kPackageCeiling = std::uint64_t{1} << 30;

} // namespace shell::updater
