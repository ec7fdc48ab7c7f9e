#pragma once

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/RibbingTable.h"
#include "flatmachine/craft/draw/StitchColors.h"

#include <cstdint>
#include <span>

// What the stages at the bottom of a piece (the waste base, the ribbing start
// and the ribbing rows) hand on to each other and to the final marks.
namespace velmar {

// The ribbing kinds that draw rows of their own, by list position.
inline constexpr int kNoRibbing = 0;
inline constexpr int kRibbing1x1 = 1;
inline constexpr int kRibbing3x3 = 5;
inline constexpr int kRibbing1x1Vert = 6;
inline constexpr int kRibbingAll = 7;
inline constexpr int kRibbingSingle = 8;
inline constexpr int kRibbing1x1Fore = 9;

struct CraftCxBottomState {
    // The phase of the next alternating row of the waste base.
    bool phase = false;
    // The carriers brought in, one bit each (carrier c is bit c - 1).
    std::uint32_t used = 0;
    // E, the row count after the pull-board carrier section; 0 without one.
    int carrierEnd = 0;
    // B, the ribbing's first row, and F, the row count after the ribbing;
    // both 0 without a bottom.
    int ribbingRow = 0;
    int ribbingEnd = 0;
};

// A ribbing pattern that the stages change as they go: a left edge, a
// cycle and a right edge of codes.
struct RibbingTriple {
    RibbingCodes left{};
    RibbingCodes cycle{};
    RibbingCodes right{};
    int leftLength = 0;
    int cycleLength = 0;
    int rightLength = 0;

    // The patterns of a ribbing kind and side.
    static RibbingTriple Of(int kind, int side);

    std::span<std::uint8_t> Left() { return Codes(left, leftLength); }
    std::span<std::uint8_t> Cycle() { return Codes(cycle, cycleLength); }
    std::span<std::uint8_t> Right() { return Codes(right, rightLength); }
    std::span<const std::uint8_t> Left() const { return Codes(left, leftLength); }
    std::span<const std::uint8_t> Cycle() const { return Codes(cycle, cycleLength); }
    std::span<const std::uint8_t> Right() const { return Codes(right, rightLength); }

    // One line of FillRectEdgePattern; valid while the triple lives.
    EdgePattern Edges(bool withRight) const { return {Left(), Cycle(), Right(), withRight}; }

    // `transform` applied to each of the three patterns.
    template <typename Transform>
    void Apply(Transform transform) {
        transform(Left());
        transform(Cycle());
        transform(Right());
    }
    // Each pattern of `source` transformed into this triple's (of the same
    // lengths), as RibbingRowToCode100 and its kin do.
    template <typename Transform>
    static RibbingTriple From(const RibbingTriple& source, Transform transform) {
        RibbingTriple target = source;
        transform(source.Left(), target.Left());
        transform(source.Cycle(), target.Cycle());
        transform(source.Right(), target.Right());
        return target;
    }

private:
    static std::span<std::uint8_t> Codes(RibbingCodes& codes, int length) {
        return std::span(codes).first(static_cast<std::size_t>(length));
    }
    static std::span<const std::uint8_t> Codes(const RibbingCodes& codes, int length) {
        return std::span(codes).first(static_cast<std::size_t>(length));
    }
};

inline RibbingTriple RibbingTriple::Of(int kind, int side) {
    RibbingTriple triple;
    GetRibbingCycle(kind, side, triple.leftLength, triple.cycleLength, triple.rightLength);
    GetRibbingPattern(kind, side, triple.left, triple.cycle, triple.right);
    return triple;
}

}  // namespace velmar
