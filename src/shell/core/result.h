#pragma once

#include <string>
#include <utility>
#include <variant>

namespace shell {

// What went wrong, named by the step that failed and its cause, so the caller can decide
// whether to log it, answer the page with it or end the program.
struct Failure {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_value(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(m_value); }
    T const& value() const& { return std::get<T>(m_value); }
    T&& value() && { return std::get<T>(std::move(m_value)); }
    T* operator->() { return &value(); }
    T const* operator->() const { return &value(); }
    T& operator*() & { return value(); }

    Failure const& failure() const { return std::get<Failure>(m_value); }
    std::string const& error() const { return failure().message; }

private:
    std::variant<T, Failure> m_value;
};

// A value kept elsewhere, handed out by reference, or the failure.
template <class T>
class [[nodiscard]] Result<T&> {
public:
    Result(T& value) : m_value(&value) {}
    Result(Failure failure) : m_value(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T*>(m_value); }
    explicit operator bool() const { return ok(); }

    T& value() const { return *std::get<T*>(m_value); }
    T* operator->() const { return &value(); }
    T& operator*() const { return value(); }

    Failure const& failure() const { return std::get<Failure>(m_value); }
    std::string const& error() const { return failure().message; }

private:
    std::variant<T*, Failure> m_value;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)), m_ok(false) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    Failure const& failure() const { return m_failure; }
    std::string const& error() const { return m_failure.message; }

private:
    Failure m_failure;
    bool m_ok = true;
};

} // namespace shell
