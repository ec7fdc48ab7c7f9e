#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// How the needle codes of one system page decode into needle types and the
// needle types of both beds into knit colours.
namespace velmar::cntneedle {

// A needle type may carry this mark: its PAT code was 15.
inline constexpr std::uint8_t kCode15Mark = 0x80;
inline constexpr std::uint8_t kTransferType = 3;
inline constexpr std::uint8_t kRackedTransferType = 4;

// What a bed half's decoding reads of its page.
struct BedHalf {
    std::uint8_t action = 0;
    std::uint16_t select0 = 0;
    std::uint16_t select1 = 0;
};

inline bool Selects(std::uint16_t word, std::uint8_t code) {
    return (word >> (code & 0x0F) & 1u) != 0;
}

// The code of a needle once its PAT line is cleaned for `half`: a code that
// neither select word selects becomes 0, which select word bit 0 may then
// select like any needle without a code; 0 and 15 stay.
inline std::uint8_t CleanCode(const BedHalf& half, std::uint8_t code) {
    const bool kept =
        code == 0 || code == 15 || Selects(half.select0, code) || Selects(half.select1, code);
    return kept ? code : 0;
}

// The type of a code that select word 0 selects.
inline std::uint8_t SelectedType(const BedHalf& half, const BedHalf& other, bool otherVariant,
                                 bool carriers, bool code15Ahead) {
    switch (half.action) {
        case 1:
            if (!carriers) {
                return kTransferType;
            }
            return otherVariant && (other.action == 0 || other.action == 7) ? kRackedTransferType
                                                                            : 1;
        case 7:
        case 8:
        case 9:
        case 13:
        case 14:
        case 15:
        case 18:
            return otherVariant && other.action == 7 ? kRackedTransferType : 1;
        default:
            return code15Ahead ? 1 : 0;
    }
}

// The type of a code that select word 1 selects: the action's variant.
inline std::uint8_t VariantType(std::uint8_t action) {
    switch (action) {
        case 10:
        case 13:
            return 2;
        case 11:
        case 14:
            return 6;
        case 12:
        case 15:
            return 5;
        case 17:
        case 18:
            return 11;
        default:
            return 0;
    }
}

// The needle type of the cleaned `code` in `half`, beside the other bed's
// half, for a system with or without carriers; 0 for a code neither select
// word selects.
// `code15Ahead` is the scan rule of the actions without a type of their
// own: whether the front line holds code 15 at this needle or to its right
// (strictly to its right for the back half).
inline std::uint8_t GetActType(const BedHalf& half, const BedHalf& other, bool carriers,
                               std::uint8_t code, bool code15Ahead) {
    std::uint8_t type = 0;
    if (Selects(half.select0, code)) {
        type = SelectedType(half, other, Selects(other.select1, code), carriers, code15Ahead);
    } else if (Selects(half.select1, code)) {
        type = VariantType(half.action);
    } else {
        return 0;
    }
    return code == 15 ? static_cast<std::uint8_t>(type | kCode15Mark) : type;
}

// What the knit colour of a needle reads of its page beside the two types.
struct ColourContext {
    bool carriers = false;
    std::uint8_t racking = 0;  // page byte 101, whole pitches
    bool rackedLeft = false;   // the page's racking direction is 1
    std::uint8_t g = 0;        // the racking value of the row

    friend bool operator==(const ColourContext&, const ColourContext&) = default;
};

namespace detail {

enum class ColourRule {
    ByCarrier,        // `first` with carriers, `second` without
    MarkedByCarrier,  // the same, but 16 with carriers for a code-15 needle
    Transfer,         // unracked `third`, else byte 101 - g plus `first` (left) or `second`
    RackedTransfer,   // unracked `third`, else `first` (left) or `second`
};

struct ColourRow {
    std::uint8_t front;
    std::uint8_t back;
    ColourRule rule;
    int first;
    int second;
    int third = 0;
};

using enum ColourRule;
inline constexpr std::array<ColourRow, 28> kColourRows{{
    {0, 1, MarkedByCarrier, 9, 17}, {0, 2, ByCarrier, 5, 189},
    {0, 3, Transfer, 50, 40, 110},  {0, 4, RackedTransfer, 119, 118, 112},
    {0, 5, ByCarrier, 12, 12},      {0, 6, ByCarrier, 245, 245},
    {1, 0, MarkedByCarrier, 8, 15}, {1, 1, ByCarrier, 10, 249},
    {1, 2, ByCarrier, 6, 250},      {1, 6, ByCarrier, 246, 246},
    {1, 11, ByCarrier, 184, 184},   {2, 0, ByCarrier, 4, 188},
    {2, 1, ByCarrier, 7, 251},      {2, 2, ByCarrier, 14, 190},
    {2, 6, ByCarrier, 14, 190},     {2, 11, ByCarrier, 186, 186},
    {3, 0, Transfer, 20, 30, 100},  {4, 0, RackedTransfer, 116, 117, 111},
    {5, 0, ByCarrier, 11, 11},      {5, 5, ByCarrier, 13, 13},
    {6, 0, ByCarrier, 244, 244},    {6, 1, ByCarrier, 247, 247},
    {6, 2, ByCarrier, 14, 14},      {6, 6, ByCarrier, 248, 248},
    {6, 11, ByCarrier, 186, 186},   {11, 1, ByCarrier, 185, 185},
    {11, 2, ByCarrier, 187, 187},   {11, 6, ByCarrier, 187, 187},
}};

// Types run from 0 to 11: the rows by (front, back), 0 for no row.
inline constexpr std::size_t kTypes = 12;
inline constexpr auto kColourIndex = [] {
    std::array<std::uint8_t, kTypes * kTypes> index{};
    for (std::size_t row = 0; row < kColourRows.size(); ++row) {
        index[std::size_t{kColourRows[row].front} * kTypes + kColourRows[row].back] =
            static_cast<std::uint8_t>(row + 1);
    }
    return index;
}();

}  // namespace detail

// The knit colour of a needle of front type `front` and back type `back`;
// 0 for a pair without a colour.
inline std::uint8_t GetActColor(std::uint8_t front, std::uint8_t back, const ColourContext& at) {
    const auto a = static_cast<std::size_t>(front & ~kCode15Mark & 0xFF);
    const auto b = static_cast<std::size_t>(back & ~kCode15Mark & 0xFF);
    if (a >= detail::kTypes || b >= detail::kTypes) {
        return 0;
    }
    const std::uint8_t index = detail::kColourIndex[a * detail::kTypes + b];
    if (index == 0) {
        return 0;
    }
    const detail::ColourRow& row = detail::kColourRows[index - 1];
    const bool marked = ((front | back) & kCode15Mark) != 0;
    const int side = at.rackedLeft ? row.first : row.second;
    int colour = 0;
    switch (row.rule) {
        case detail::ByCarrier:
            colour = at.carriers ? row.first : row.second;
            break;
        case detail::MarkedByCarrier:
            colour = !at.carriers ? row.second : marked ? 16 : row.first;
            break;
        case detail::Transfer:
            colour = at.racking == 0 ? row.third : at.racking + side - at.g;
            break;
        case detail::RackedTransfer:
            colour = at.racking == 0 ? row.third : side;
            break;
    }
    return static_cast<std::uint8_t>(colour);
}

// Needle types as slots 0 to 23: the types 0 to 11, then the same types
// with the code-15 mark.
inline constexpr std::size_t kTypeSlots = 2 * detail::kTypes;

inline std::uint8_t TypeSlot(std::uint8_t type) {
    const auto plain = static_cast<std::uint8_t>(type & ~kCode15Mark & 0xFF);
    if (plain >= detail::kTypes) {
        return 0;
    }
    return (type & kCode15Mark) != 0 ? static_cast<std::uint8_t>(plain + detail::kTypes) : plain;
}

inline std::uint8_t TypeOfSlot(std::size_t slot) {
    return slot < detail::kTypes ? static_cast<std::uint8_t>(slot)
                                 : static_cast<std::uint8_t>((slot - detail::kTypes) | kCode15Mark);
}

}  // namespace velmar::cntneedle
