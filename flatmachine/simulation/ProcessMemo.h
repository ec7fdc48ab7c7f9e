#pragma once

#include <map>
#include <mutex>

namespace velmar {

// Values worked out once a process for each key and kept from then on, for
// answers that cost more than a picture and never change; safe from any
// thread. Values stay where they are once made.
template <typename Key, typename Value, typename Map = std::map<Key, Value>>
class ProcessMemo {
public:
    // The value for `key`, made by `make()` the first time it is asked for.
    template <typename Make>
    const Value& Get(const Key& key, Make&& make) {
        const std::lock_guard lock(m_guard);
        auto found = m_values.find(key);
        if (found == m_values.end()) {
            found = m_values.emplace(key, make()).first;
        }
        return found->second;
    }

private:
    std::mutex m_guard;
    Map m_values;
};

}  // namespace velmar
