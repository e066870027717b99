/*
 * Checks each arriving piece against two limits: the length the server declared, once declare has
 * been called with one, and the fixed ceiling.
 */
#include "shell/updater/body_budget.h"

#include <string>

namespace shell::updater {

Result<void> BodyBudget::declare(std::optional<std::uint64_t> length)
{
    // A length equal to the ceiling passes; no length leaves only the ceiling to limit the body.
    if (length && *length > m_ceiling)
        return Failure{"the answer declares " + std::to_string(*length) + " bytes, more than the "
                       + std::to_string(m_ceiling) + " it may have"};
    m_declared = length;
    return {};
}

Result<void> BodyBudget::take(std::uint64_t bytes)
{
    m_received += bytes;
    // With 100 declared, take(60) then take(50) makes 110 and fails on the second piece.
    if (m_declared && m_received > *m_declared)
        return Failure{"the answer goes on past the " + std::to_string(*m_declared)
                       + " bytes it declared"};
    if (m_received > m_ceiling)
        return Failure{"the answer goes on past the " + std::to_string(m_ceiling)
                       + " bytes it may have"};
    return {};
}

} // namespace shell::updater
