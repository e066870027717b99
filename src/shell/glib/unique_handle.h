#pragma once

// No GLib here: the release policy decides what a handle is and how it is given back, so the
// owning logic can be checked with a counting fake.

#include <utility>

namespace shell::glib {

// Owns one handle of a kind described by Traits:
//   using Handle = ...;                          // a small value, Handle{} holds nothing
//   static bool held(Handle const&) noexcept;    // whether it refers to something
//   static void release(Handle) noexcept;        // gives it back
// Move-only; the handle is given back when the owner is reset, replaced or destroyed.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : m_handle(std::move(handle)) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, Handle{});
        }
        return *this;
    }
    UniqueHandle(UniqueHandle const&) = delete;
    UniqueHandle& operator=(UniqueHandle const&) = delete;
    ~UniqueHandle() { reset(); }

    void reset() noexcept
    {
        if (Traits::held(m_handle))
            Traits::release(std::exchange(m_handle, Handle{}));
    }

    // Forgets the handle without giving it back: for a handle that ended on its own, such as
    // a source whose callback returned G_SOURCE_REMOVE.
    Handle forget() noexcept { return std::exchange(m_handle, Handle{}); }

    explicit operator bool() const noexcept { return Traits::held(m_handle); }
    Handle const& get() const noexcept { return m_handle; }

private:
    Handle m_handle{};
};

} // namespace shell::glib
