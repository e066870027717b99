/*
 * Does the counting behind ByteBudget: the budget and all its reservations share one Pool through
 * a shared_ptr, and the Pool is a mutex-guarded count of the bytes held, so a reservation can
 * outlive its budget. reserve adds to the count under the lock. A reservation subtracts its bytes
 * when it shrinks, when it is move-assigned over and when it is destroyed. A moved-from
 * reservation has no pool and gives back nothing.
 */
#include "shell/core/byte_budget.h"

#include <algorithm>
#include <utility>

namespace shell {

struct ByteReservation::Pool {
    std::mutex lock;
    std::uint64_t held = 0;
};

ByteReservation::ByteReservation(ByteReservation&& other) noexcept
    : m_pool(std::move(other.m_pool)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

ByteReservation& ByteReservation::operator=(ByteReservation&& other) noexcept
{
    if (this != &other) {
        give_back();
        m_pool = std::move(other.m_pool);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

ByteReservation::~ByteReservation()
{
    give_back();
}

void ByteReservation::shrink_to(std::uint64_t bytes)
{
    if (!m_pool || bytes >= m_bytes)
        return;
    std::lock_guard hold(m_pool->lock);
    m_pool->held -= m_bytes - bytes;
    m_bytes = bytes;
}

void ByteReservation::give_back()
{
    if (!m_pool)
        return;
    {
        std::lock_guard hold(m_pool->lock);
        m_pool->held -= m_bytes;
    }
    m_pool.reset();
    m_bytes = 0;
}

ByteBudget::ByteBudget(std::uint64_t limit, std::string what)
    : m_limit(limit), m_what(std::move(what)), m_pool(std::make_shared<ByteReservation::Pool>())
{
}

Result<ByteReservation> ByteBudget::reserve(std::uint64_t bytes) const
{
    std::lock_guard hold(m_pool->lock);
    // Written as the limit minus what is held, with held capped at the limit, so no sum can
    // overflow. For example, limit 100 and held 70 allow 30 more, and a request for 31 is refused.
    if (bytes > m_limit - std::min(m_pool->held, m_limit))
        return Failure{"too many " + m_what + " (at most " + std::to_string(m_limit)
                       + " bytes; " + std::to_string(bytes) + " more asked for, "
                       + std::to_string(m_pool->held) + " held); release some first"};
    m_pool->held += bytes;
    return ByteReservation(m_pool, bytes);
}

std::uint64_t ByteBudget::held() const
{
    std::lock_guard hold(m_pool->lock);
    return m_pool->held;
}

} // namespace shell
