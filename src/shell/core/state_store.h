#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace shell {

// One value per type for the whole application. The first value managed for a type stays;
// values are never replaced or removed, so a reference handed out stays valid for the life
// of the store.
class StateStore {
public:
    template <class T>
    bool manage(T value)
    {
        std::lock_guard lock(m_mutex);
        auto [it, inserted] = m_values.try_emplace(std::type_index(typeid(T)));
        if (inserted)
            it->second = std::make_shared<T>(std::move(value));
        return inserted;
    }

    template <class T>
    T const* try_get() const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_values.find(std::type_index(typeid(T)));
        return it == m_values.end() ? nullptr : static_cast<T const*>(it->second.get());
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::type_index, std::shared_ptr<void>> m_values;
};

} // namespace shell
