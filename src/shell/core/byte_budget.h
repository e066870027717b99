#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace shell {

// A claim on part of a ByteBudget, given back when it goes. Move-only; safe to hand to
// another thread.
class ByteReservation {
public:
    ByteReservation() = default;
    ByteReservation(ByteReservation&& other) noexcept;
    ByteReservation& operator=(ByteReservation&& other) noexcept;
    ByteReservation(ByteReservation const&) = delete;
    ByteReservation& operator=(ByteReservation const&) = delete;
    ~ByteReservation();

    std::uint64_t bytes() const { return m_bytes; }
    // Gives back what is claimed beyond `bytes` (a claim never grows this way).
    void shrink_to(std::uint64_t bytes);

private:
    friend class ByteBudget;
    struct Pool;
    ByteReservation(std::shared_ptr<Pool> pool, std::uint64_t bytes)
        : m_pool(std::move(pool)), m_bytes(bytes)
    {
    }
    void give_back();

    std::shared_ptr<Pool> m_pool;
    std::uint64_t m_bytes = 0;
};

// Bytes the program may hold for someone (a page's images and the answers made of them),
// counted by what is claimed and not yet given back. A claim past the limit is refused, so
// memory is claimed before it is allocated. Safe from any thread; reservations may outlive it.
class ByteBudget {
public:
    // `what` names the holder in the refusal ("image bytes held for this page").
    ByteBudget(std::uint64_t limit, std::string what);

    Result<ByteReservation> reserve(std::uint64_t bytes) const;
    std::uint64_t held() const;
    std::uint64_t limit() const { return m_limit; }

private:
    std::uint64_t m_limit;
    std::string m_what;
    std::shared_ptr<ByteReservation::Pool> m_pool;
};

} // namespace shell
