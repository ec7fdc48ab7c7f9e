#pragma once

#include "cntformat/CntRecords.h"

#include <array>
#include <cstdint>

// The fields of a whole carriage pass that the row-action editor shows: its
// value bars, each over one byte of the row, and its check boxes, each over
// one bit.
namespace velmar {

using CntRow = cntfile::tagPellokCntPage;

struct RowBarField {
    const char16_t* label;    // the form's label beside the bar
    const char16_t* caption;  // the bar's own, which titles its calculator
    int control;
    std::uint8_t& (*byte)(CntRow& row);
    int maximum;
    int offset;  // the bar shows the byte less this and stores its value plus this
};

// The bar of the rotator, which shows the system-3 stitch on three-system
// machines.
inline constexpr std::size_t kRotatorBar = 8;
inline constexpr int kRotatorMaximum = 4;
inline constexpr int kSystem3StitchMaximum = 32;

inline constexpr std::array<RowBarField, 13> kRowBars{{
    {u"Pattern Arrange", u"Pattern Arrange", 3056,
     [](CntRow& r) -> std::uint8_t& { return r.patternArrange; }, 32, 0},
    {u"System 1 Stitch", u"Stitch1", 3057, [](CntRow& r) -> std::uint8_t& { return r.stitch[0]; },
     32, 0},
    {u"System 2 Stitch", u"Stitch2", 3068, [](CntRow& r) -> std::uint8_t& { return r.stitch[1]; },
     32, 0},
    {u"Speed", u"Speed", 3058, [](CntRow& r) -> std::uint8_t& { return r.speed; }, 32, 0},
    {u"Roll", u"Roll", 3059, [](CntRow& r) -> std::uint8_t& { return r.roll; }, 32, 0},
    {u"Sub Roll", u"Sub Roll", 3060, [](CntRow& r) -> std::uint8_t& { return r.subRoll; }, 32, 128},
    {u"Roll Switch", u"Roll Switch", 3061, [](CntRow& r) -> std::uint8_t& { return r.rollSwitch; },
     32, 128},
    {u"Yarn Stop", u"Yarn Stop", 3062, [](CntRow& r) -> std::uint8_t& { return r.yarnStop; }, 8, 0},
    {u"Rotator", u"Rotator", 3063, [](CntRow& r) -> std::uint8_t& { return r.stitch[2]; },
     kRotatorMaximum, 0},
    {u"Intarsia", u"Intarsia", 3064, [](CntRow& r) -> std::uint8_t& { return r.intarsia; }, 1, 128},
    {u"End", u"End", 3065, [](CntRow& r) -> std::uint8_t& { return r.end; }, 1, 0},
    {u"Aux Program", u"Aux Program", 3066, [](CntRow& r) -> std::uint8_t& { return r.auxProgram; },
     64, 0},
    {u"adjustable density", u"adjustable density", 3069,
     [](CntRow& r) -> std::uint8_t& { return r.adjustableDensity; }, 16, 0},
}};

// The value a bar shows before it limits it to 0..maximum: the byte less
// the offset, so a "Sub Roll" of 0 shows below 0 and an "Intarsia" of 0x80 0.
inline int ShownBarValue(const RowBarField& field, CntRow row) {
    return field.byte(row) - field.offset;
}

inline void StoreBarValue(const RowBarField& field, int value, CntRow& row) {
    field.byte(row) = static_cast<std::uint8_t>(value + field.offset);
}

// The bytes of the check boxes, each box one bit from bit 0 on.
struct RowBitField {
    std::uint8_t& (*byte)(CntRow& row);
    int bits;
};

inline constexpr std::array<RowBitField, 4> kRowBits{{
    {[](CntRow& r) -> std::uint8_t& { return r.clampExpand; }, 8},
    {[](CntRow& r) -> std::uint8_t& { return r.yarnOut; }, 8},
    {[](CntRow& r) -> std::uint8_t& { return r.scissor; }, 4},
    {[](CntRow& r) -> std::uint8_t& { return r.sinkEnabled; }, 4},
}};

}  // namespace velmar
