#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

// A list of at most `Capacity` values kept in place: for the short lists
// that a compile asks for once a line, without a heap block each time.
// Header only, so that the compile program uses it without linking a
// library of ours.
//
// The room past the values is left as it is: a list is made for every
// line, and clearing the whole room each time cost more than filling the
// few values a line gives.
namespace platform {

template <class T, std::size_t Capacity>
class InPlaceList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the values are copied as bytes and never destroyed");

public:
    InPlaceList() {}  // NOLINT(modernize-use-equals-default): leaves the room as it is
    InPlaceList(const InPlaceList& other) : m_size(other.m_size) {
        std::uninitialized_copy_n(other.m_values, m_size, m_values);
    }
    InPlaceList& operator=(const InPlaceList& other) {
        if (this != &other) {
            m_size = other.m_size;
            std::uninitialized_copy_n(other.m_values, m_size, m_values);
        }
        return *this;
    }
    ~InPlaceList() = default;

    // Appends the value and answers the copy in the list; the list must have room.
    T& push_back(const T& value) {
        assert(m_size < Capacity);
        return *std::construct_at(m_values + m_size++, value);
    }

    const T* begin() const { return m_values; }
    const T* end() const { return m_values + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    union {
        T m_values[Capacity];  // NOLINT(modernize-avoid-c-arrays): a union member starts unmade
    };
    std::size_t m_size = 0;
};

}  // namespace platform
