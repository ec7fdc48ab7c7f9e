#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// A list of at most `Capacity` values kept in place: for the short lists
// that a compile asks for once a line, without a heap block each time.
// Header only, so that the compile program uses it without linking a
// library of ours.
namespace platform {

template <class T, std::size_t Capacity>
class InPlaceList {
public:
    // Appends the value and answers the copy in the list; the list must have room.
    T& push_back(const T& value) {
        assert(m_size < Capacity);
        m_values[m_size] = value;
        return m_values[m_size++];
    }

    const T* begin() const { return m_values.data(); }
    const T* end() const { return m_values.data() + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    std::array<T, Capacity> m_values{};
    std::size_t m_size = 0;
};

}  // namespace platform
