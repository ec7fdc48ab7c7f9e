#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

// Words at byte offsets, in the byte order that each name says. Header only,
// so that the compile program uses it without linking a library of ours.
// The caller keeps every offset inside the span: a constant within a record
// of fixed size, or a position it has checked against the length first.
namespace platform {
namespace detail {

// At run time a little-endian word is one load or store of the machine's
// own: the compilers do not always join the bytes of the portable form.
inline constexpr bool kNativeLittleEndian = std::endian::native == std::endian::little;

template <typename Word>
Word loadNative(std::span<const std::uint8_t> bytes, std::size_t at) {
    Word word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

template <typename Word>
void storeNative(std::span<std::uint8_t> bytes, std::size_t at, Word word) {
    std::memcpy(bytes.data() + at, &word, sizeof word);
}

}  // namespace detail

constexpr std::uint16_t loadLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (detail::kNativeLittleEndian && !std::is_constant_evaluated()) {
        return detail::loadNative<std::uint16_t>(bytes, at);
    }
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr std::uint32_t loadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (detail::kNativeLittleEndian && !std::is_constant_evaluated()) {
        return detail::loadNative<std::uint32_t>(bytes, at);
    }
    return std::uint32_t{loadLe16(bytes, at)} | std::uint32_t{loadLe16(bytes, at + 2)} << 16;
}

constexpr void storeLe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    if (detail::kNativeLittleEndian && !std::is_constant_evaluated()) {
        detail::storeNative(bytes, at, value);
        return;
    }
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void storeLe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    if (detail::kNativeLittleEndian && !std::is_constant_evaluated()) {
        detail::storeNative(bytes, at, value);
        return;
    }
    storeLe16(bytes, at, static_cast<std::uint16_t>(value));
    storeLe16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

constexpr std::uint16_t loadBe16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

constexpr std::uint32_t loadBe32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{loadBe16(bytes, at)} << 16 | std::uint32_t{loadBe16(bytes, at + 2)};
}

constexpr std::uint64_t loadBe64(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint64_t{loadBe32(bytes, at)} << 32 | std::uint64_t{loadBe32(bytes, at + 4)};
}

constexpr void storeBe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

constexpr void storeBe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    storeBe16(bytes, at, static_cast<std::uint16_t>(value >> 16));
    storeBe16(bytes, at + 2, static_cast<std::uint16_t>(value));
}

constexpr void storeBe64(std::span<std::uint8_t> bytes, std::size_t at, std::uint64_t value) {
    storeBe32(bytes, at, static_cast<std::uint32_t>(value >> 32));
    storeBe32(bytes, at + 4, static_cast<std::uint32_t>(value));
}

}  // namespace platform
