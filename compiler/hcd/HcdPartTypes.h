#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The parts an HCD file can hold, in the order the directory lists them.
namespace compile {

struct HcdPartType {
    std::uint16_t partType;
    // Written into the part record's head; not checked on reading.
    std::uint32_t partId;
    // The part's number for the single-part read and replace calls; 0 when
    // those calls do not reach it.
    std::uint16_t singlePartNumber;
};

inline constexpr std::uint32_t HcdPartIdPlain = 0x50000000;
inline constexpr std::uint32_t HcdPartIdBlock = 0x50000010;
inline constexpr std::uint32_t HcdPartIdWorkParameters = 0x50000020;

// Single-part number 3 is the thumbnail the header holds, not a directory part.
inline constexpr std::uint16_t HcdHeaderThumbnailPart = 3;

// The CNT, PAT and work-parameter parts are always written, so they are always
// entries 0, 1 and 2.
inline constexpr std::array<HcdPartType, 22> HcdPartTypes{{
    {1, HcdPartIdPlain, 1},           // CNT
    {2, HcdPartIdPlain, 2},           // PAT
    {3, HcdPartIdWorkParameters, 5},  // work parameters, the 5472-byte block
    {4, HcdPartIdPlain, 7},           // PRM
    {5, HcdPartIdPlain, 0},           // YTX
    {6, HcdPartIdPlain, 0},           // SET
    {7, HcdPartIdPlain, 10},          // knit image
    {8, HcdPartIdPlain, 0},           // INA
    {9, HcdPartIdPlain, 0},           // JQD
    {10, HcdPartIdPlain, 0},          // OPT (function lines)
    {11, HcdPartIdBlock, 0},          // YSY
    {12, HcdPartIdPlain, 0},          // UWD
    {13, HcdPartIdPlain, 0},          // 1X1
    {14, HcdPartIdPlain, 11},         // palette of the knit image
    {15, HcdPartIdPlain, 4},          // row map
    {16, HcdPartIdPlain, 0},          // PXP
    {17, HcdPartIdBlock, 0},          // thumbnail as a part of its own
    {18, HcdPartIdPlain, 8},          // sectioned work parameters
    {21, HcdPartIdPlain, 9},          // kept as opaque bytes
    {22, HcdPartIdPlain, 12},         // kept as opaque bytes
    {23, HcdPartIdPlain, 13},         // kept as opaque bytes
    {50, HcdPartIdBlock, 6},          // SAV
}};

constexpr std::optional<HcdPartType> FindHcdPartType(std::uint16_t partType) {
    for (const HcdPartType& type : HcdPartTypes) {
        if (type.partType == partType) {
            return type;
        }
    }
    return std::nullopt;
}

// The part type a single-part number reads; nothing for 3 (the header's
// thumbnail) and for numbers no part has.
constexpr std::optional<std::uint16_t> HcdPartTypeOfSinglePart(std::uint16_t number) {
    for (const HcdPartType& type : HcdPartTypes) {
        if (number != 0 && type.singlePartNumber == number) {
            return type.partType;
        }
    }
    return std::nullopt;
}

}  // namespace compile
