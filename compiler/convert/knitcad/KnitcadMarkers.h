#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The byte marks that frame the sections of a KnitCAD file.
namespace compile {

inline constexpr std::array<std::uint8_t, 4> KnitcadStartMarker{0x00, 0x80, 0x00, 0x02};
inline constexpr std::array<std::uint8_t, 3> KnitcadEndMarker{0x03, 0x03, 0x01};
// A section's code byte follows its start marker.
inline constexpr std::size_t KnitcadCodeAt = 4;

inline constexpr std::uint8_t KnitcadProgramCode = 0xF0;
inline constexpr std::uint8_t KnitcadDesignCode = 0xE1;
inline constexpr std::uint8_t KnitcadRunLengthCode = 0xB0;
inline constexpr std::uint8_t KnitcadLzssCode = 0xB1;

// Whether `pattern` stands in `bytes` at `at`; false where it would run past
// the end.
template <std::size_t N>
bool KnitcadMatchAt(std::span<const std::uint8_t> bytes, std::size_t at,
                    const std::array<std::uint8_t, N>& pattern) {
    if (at > bytes.size() || bytes.size() - at < N) {
        return false;
    }
    for (std::size_t k = 0; k < N; ++k) {
        if (bytes[at + k] != pattern[k]) {
            return false;
        }
    }
    return true;
}

// The first position from `from` on where `pattern` stands.
template <std::size_t N>
std::optional<std::size_t> KnitcadFind(std::span<const std::uint8_t> bytes, std::size_t from,
                                       const std::array<std::uint8_t, N>& pattern) {
    for (std::size_t at = from; at < bytes.size() && bytes.size() - at >= N; ++at) {
        if (bytes[at] == pattern[0] && KnitcadMatchAt(bytes, at, pattern)) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace compile
