#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The carriers of a KnitCAD program: 1 to 8 and 11 to 18, numbered by the
// codes 0 to 15 that the yarn masks (bit = code) and the carrier lists of the
// CNT pages use. Positions are needles counted from 1, with 0 for the left
// end of the row and 8000 for the right end.
namespace compile {

inline constexpr int KnitcadCarrierCodes = 16;
inline constexpr std::uint16_t KnitcadRowLeftEnd = 0;
inline constexpr std::uint16_t KnitcadRowRightEnd = 8000;
// The carrier that the machine may lack and the conversion drops or replaces.
inline constexpr int KnitcadCarrier18Code = 15;

// The code of a carrier 1-8 or 11-18; none for any other number.
constexpr std::optional<int> KnitcadCarrierCode(int carrier) {
    if (carrier >= 1 && carrier <= 8) {
        return carrier - 1;
    }
    if (carrier >= 11 && carrier <= 18) {
        return carrier - 3;
    }
    return std::nullopt;
}

// The carrier of a code 0-15.
constexpr int KnitcadCarrierOfCode(int code) {
    return code < 8 ? code + 1 : code + 3;
}

// The yarn-mask bit of a carrier code.
constexpr std::uint32_t KnitcadCarrierBit(int code) {
    return std::uint32_t{1} << code;
}

// Where every carrier stands, by code.
struct KnitcadCarrierPositions {
    std::array<std::uint16_t, KnitcadCarrierCodes> at{};

    // Carriers 1 to 8 at the left end, 11 to 18 at the right end.
    static KnitcadCarrierPositions AtStart() {
        KnitcadCarrierPositions positions;
        for (int code = 0; code < KnitcadCarrierCodes; ++code) {
            positions.at[static_cast<std::size_t>(code)] =
                code < 8 ? KnitcadRowLeftEnd : KnitcadRowRightEnd;
        }
        return positions;
    }

    std::uint16_t& operator[](int code) { return at[static_cast<std::size_t>(code)]; }
    std::uint16_t operator[](int code) const { return at[static_cast<std::size_t>(code)]; }
};

}  // namespace compile
