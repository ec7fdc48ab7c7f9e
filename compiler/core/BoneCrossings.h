#pragma once

// The crossing bone colours of a pass row: the pairs of runs that cross and
// the move colours they resolve into. The first checks refuse a row whose
// crossings fail; the stitch passes build their needle amounts from them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace compile::bones {

// A crossing pair: the move colour bases of its left and right runs, and
// the run whose needles form the moving group of the pair.
struct BonePair {
    std::uint8_t left;
    std::uint8_t right;
    std::uint8_t leftBase;
    std::uint8_t rightBase;
    bool leftMoves;
};
inline constexpr bool LeftRun = true;
inline constexpr bool RightRun = false;
inline constexpr std::array<BonePair, 20> kBonePairs{{
    {18, 29, 207, 61, LeftRun},  {19, 49, 207, 61, LeftRun},  {29, 18, 71, 200, RightRun},
    {49, 19, 71, 200, RightRun}, {38, 39, 51, 214, LeftRun},  {58, 59, 51, 214, LeftRun},
    {39, 38, 221, 41, RightRun}, {59, 58, 221, 41, RightRun}, {28, 39, 71, 214, LeftRun},
    {48, 59, 71, 214, LeftRun},  {39, 28, 221, 61, RightRun}, {59, 48, 221, 61, RightRun},
    {28, 29, 71, 61, LeftRun},   {48, 49, 71, 61, LeftRun},   {29, 28, 71, 61, RightRun},
    {49, 48, 71, 61, RightRun},  {29, 38, 71, 41, RightRun},  {49, 58, 71, 41, RightRun},
    {38, 29, 51, 61, LeftRun},   {58, 49, 51, 61, LeftRun},
}};

inline constexpr std::array<bool, 256> kBoneColours = [] {
    std::array<bool, 256> bone{};
    for (const BonePair& pair : kBonePairs) {
        bone[pair.left] = true;
    }
    return bone;
}();

inline bool IsBoneColor(std::uint8_t colour) {
    return kBoneColours[colour];
}

inline const BonePair* FindBonePair(std::uint8_t left, std::uint8_t right) {
    const auto pair = std::find_if(kBonePairs.begin(), kBonePairs.end(), [&](const BonePair& p) {
        return p.left == left && p.right == right;
    });
    return pair == kBonePairs.end() ? nullptr : &*pair;
}

// The first needle from `from` on, stepping by `step`, that holds a bone colour.
inline std::optional<std::size_t> NextBoneNeedle(std::span<const std::uint8_t> row,
                                                 std::size_t from, std::size_t step) {
    for (std::size_t needle = from; needle < row.size(); needle += step) {
        if (IsBoneColor(row[needle])) {
            return needle;
        }
    }
    return std::nullopt;
}

inline std::size_t RunLength(std::span<const std::uint8_t> row, std::size_t from,
                             std::size_t step) {
    std::size_t length = 0;
    for (std::size_t needle = from; needle < row.size() && row[needle] == row[from];
         needle += step) {
        ++length;
    }
    return length;
}

// Two neighbouring runs of bone colours that cross, and the move colours
// they resolve into.
struct BoneCrossing {
    std::size_t left = 0;
    std::size_t leftLength = 0;
    std::size_t right = 0;
    std::size_t rightLength = 0;
    std::uint8_t leftMove = 0;
    std::uint8_t rightMove = 0;
    bool leftMoves = false;
};

// Walks the crossings of a pass row and hands each to `visit`; 0, or the
// 1-based needle where a run is too long, unpaired or paired with itself.
// A pair of colours that does not cross fails too unless `skipUnlisted`.
// `visit` may repaint the runs it is given.
template <typename Visit>
int ScanBoneCrossings(std::span<const std::uint8_t> row, bool everySecond, bool skipUnlisted,
                      Visit&& visit) {
    const std::size_t step = everySecond ? 2 : 1;
    const std::size_t maxRun = everySecond ? 3 : 7;
    const auto firstStitch =
        std::find_if(row.begin(), row.end(), [](std::uint8_t cell) { return cell != 0; });
    std::size_t from = static_cast<std::size_t>(firstStitch - row.begin());
    while (const std::optional<std::size_t> left = NextBoneNeedle(row, from, step)) {
        const std::size_t a = *left;
        const int leftError = static_cast<int>(a + 1);
        const std::size_t p = RunLength(row, a, step);
        const std::size_t e = a + p * step;
        if (p > maxRun || e >= row.size()) {
            return leftError;
        }
        const std::optional<std::size_t> right = NextBoneNeedle(row, e, step);
        if (!right) {
            return leftError;
        }
        const std::size_t b = *right;
        if (row[b] == row[a]) {
            return static_cast<int>(b + 1);
        }
        const std::size_t q = RunLength(row, b, step);
        const auto span = static_cast<std::int64_t>(b - a);
        const auto runDifference =
            (static_cast<std::int64_t>(q) - static_cast<std::int64_t>(p)) * std::int64_t(step);
        const auto limit = static_cast<std::int64_t>(maxRun * step);
        if (q > maxRun || span > limit || runDifference + span > limit) {
            return leftError;
        }
        from = b + q * step;
        const BonePair* pair = FindBonePair(row[a], row[b]);
        if (pair == nullptr) {
            if (skipUnlisted) {
                continue;
            }
            return leftError;
        }
        visit(BoneCrossing{
            .left = a,
            .leftLength = p,
            .right = b,
            .rightLength = q,
            .leftMove = static_cast<std::uint8_t>(pair->leftBase + span + runDifference - 1),
            .rightMove = static_cast<std::uint8_t>(pair->rightBase + span - 1),
            .leftMoves = pair->leftMoves,
        });
    }
    return 0;
}

}  // namespace compile::bones
