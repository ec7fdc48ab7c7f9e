/*
 * Looks up the ribbing codes of a kind and side in a table built at compile time. Its entries are
 * written as text, which Codes parses into bytes, and PatternOf picks one entry as three spans
 * into the table. The public getters pass these on as lengths, as copied codes or as an
 * EdgePattern, so they agree for the same kind and side. The tests near the end compare bare kind
 * numbers and so depend on the order of the table.
 */
#include "flatmachine/craft/draw/RibbingTable.h"

#include <algorithm>
#include <span>

namespace velmar {
namespace {

// A short run of codes, written as decimal numbers apart by spaces ("" for
// none).
class Codes {
public:
    // Implicit, so that the table below reads as text.
    consteval Codes(const char* text) {
        // A value of -1 means that no number is open, so "" stores nothing. "10 9" builds 1, then
        // 10, stores it at the space and stores 9 at the closing null, which is why the end test
        // comes after the store. More than 6 numbers do not compile, as the write would leave the
        // array.
        int value = -1;
        for (const char* c = text;; ++c) {
            if (*c >= '0' && *c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (*c - '0');
                continue;
            }
            if (value >= 0) {
                m_codes[m_length++] = static_cast<std::uint8_t>(value);
                value = -1;
            }
            if (*c == '\0') {
                break;
            }
        }
    }

    std::span<const std::uint8_t> Span() const { return std::span(m_codes).first(m_length); }

private:
    std::array<std::uint8_t, kRibbingCodes> m_codes{};
    std::size_t m_length = 0;
};

struct Edges {
    Codes left;
    Codes right;
};

constexpr int kSides = 6;
using SideEdges = std::array<Edges, kSides>;

struct Kind {
    Codes cycle;
    SideEdges sides;
};

constexpr Edges kNoEdges{"", ""};
// Around the cycle 8 9, each side puts equally many codes of one bed at both ends: side 1 with a
// single cycle gives 8, 8 9, 8 8, a line with two 8s at either end.
constexpr SideEdges kOneByOneEdges{
    {{"", "8"}, {"8", "8 8"}, {"8 8", "8 8 8"}, {"9", ""}, {"9 9", "9"}, {"9 9 9", "9 9"}}};

// Kinds 1 to 9; sides front 1 to 3, then back 1 to 3.
constexpr std::array<Kind, 9> kKinds{{
    {"8 9", kOneByOneEdges},
    {"8 10 9",
     {{{"10 9", "8"}, {"", "8 8"}, {"8", "8 8 8"}, {"9", "8 10"}, {"9 9", ""}, {"9 9 9", "9"}}}},
    {"8 8 9 9",
     {{{"8 9 9", "8"}, {"", "8 8"}, {"8", "8 8 8"}, {"9", "8 8 9"}, {"9 9", ""}, {"9 9 9", "9"}}}},
    {"8 8 10 9 9",
     {{{"10 9 9", "8"},
       {"8 10 9 9", "8 8"},
       {"", "8 8 8"},
       {"9", "8 8 10"},
       {"9 9", "8 8 10 9"},
       {"9 9 9", ""}}}},
    {"8 8 8 9 9 9",
     {{{"8 9 9 9", "8"},
       {"8 8 9 9 9", "8 8"},
       {"", "8 8 8"},
       {"9", "8 8 8 9"},
       {"9 9", "8 8 8 9 9"},
       {"9 9 9", ""}}}},
    {"8 9", kOneByOneEdges},
    {"10", kOneByOneEdges},
    {"8", {kNoEdges, kNoEdges, kNoEdges, kNoEdges, kNoEdges, kNoEdges}},
    {"10 9",
     {{{"", "10"},
       {"10", "10 10"},
       {"10 10", "10 10 10"},
       {"9", ""},
       {"9 9", "9"},
       {"9 9 9", "9 9"}}}},
}};

constexpr Codes kNoKindCycle{"10"};

struct Pattern {
    std::span<const std::uint8_t> left;
    std::span<const std::uint8_t> cycle;
    std::span<const std::uint8_t> right;
};

// Kind and side are compared unsigned, so -1 is above every kind and side.
Pattern PatternOf(int kind, int side) {
    // Kind 0 wraps to the largest unsigned value, so a single test turns away 0, negative kinds
    // and kinds above 9.
    const auto kindIndex = static_cast<unsigned>(kind) - 1U;
    if (kindIndex >= kKinds.size()) {
        return {{}, kNoKindCycle.Span(), {}};
    }
    const Kind& entry = kKinds[kindIndex];
    const auto sideIndex = static_cast<unsigned>(side);
    // Bound by reference to the table, because the spans returned below point into it and would
    // dangle if this were a local copy.
    const Edges& edges = sideIndex < kSides ? entry.sides[sideIndex] : kNoEdges;
    return {edges.left.Span(), entry.cycle.Span(), edges.right.Span()};
}

void Put(std::span<const std::uint8_t> codes, RibbingCodes& target) {
    // Clearing first removes what a longer earlier pattern left behind; the last two of the
    // array's 8 codes keep the caller's values.
    std::fill_n(target.begin(), kRibbingCodes, std::uint8_t{0});
    std::ranges::copy(codes, target.begin());
}

}  // namespace

void GetRibbingCycle(int kind, int side, int& left, int& cycle, int& right) {
    const Pattern pattern = PatternOf(kind, side);
    left = static_cast<int>(pattern.left.size());
    cycle = static_cast<int>(pattern.cycle.size());
    right = static_cast<int>(pattern.right.size());
}

void GetRibbingPattern(int kind, int side, RibbingCodes& left, RibbingCodes& cycle,
                       RibbingCodes& right) {
    const Pattern pattern = PatternOf(kind, side);
    Put(pattern.left, left);
    Put(pattern.cycle, cycle);
    Put(pattern.right, right);
}

EdgePattern RibbingEdgePattern(int kind, int side, bool withRight) {
    const Pattern pattern = PatternOf(kind, side);
    return {pattern.left, pattern.cycle, pattern.right, withRight};
}

int GetRibbingMode(int kind, int ribbingModeSetting) {
    return kind == kRibbingKindAll ? 1 : ribbingModeSetting;
}

bool HasRibbingSide(int kind) {
    constexpr int kCycle = 0;
    constexpr int kSingle = 8;
    constexpr int kNoKind = -1;
    return kind != kCycle && kind != kSingle && kind != kNoKind;
}

bool IsBalancedRibbingKind(int kind) {
    return kind == 1 || kind == 3 || kind == 5 || kind == 6;
}

int GetRibbingRepeat(int side) {
    constexpr int kBackSides = 3;
    // Without this test side 6 would come round to 1 instead of giving 0.
    if (side < 0 || side >= kSides) {
        return 0;
    }
    return side % kBackSides + 1;
}

bool IsOutsideRange3To5(int value) {
    return value < 3 || value > 5;
}

}  // namespace velmar
