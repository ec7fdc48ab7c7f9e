#include "cntcompiler/tests/IntarsiaPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// V-neck rows compiled by the program: how each row splits at the neck.
namespace pellok::test {
namespace {

constexpr std::uint8_t VNeck = 91;
constexpr std::uint8_t BackJersey = 2;

// The first and last needle a line selects; nothing for an empty line.
std::optional<std::pair<int, int>> Span(const PatLine& line) {
    const auto first = std::ranges::find_if(line, [](std::uint8_t code) { return code != 0; });
    if (first == line.end()) {
        return std::nullopt;
    }
    const auto last =
        std::find_if(line.rbegin(), line.rend(), [](std::uint8_t code) { return code != 0; });
    return std::pair{static_cast<int>(first - line.begin()),
                     static_cast<int>(line.rend() - last) - 1};
}

// The spans of the pattern lines in file order, the closing lines left out.
std::vector<std::pair<int, int>> Spans(const Compiled& compiled) {
    std::vector<std::pair<int, int>> spans;
    const auto& lines = compiled.pat->lines;
    for (std::size_t i = 0; i + ClosingLines < lines.size(); ++i) {
        if (const auto span = Span(lines[i])) {
            spans.push_back(*span);
        }
    }
    return spans;
}

// Carrier 2 knits needles 0 to 9 and carrier 6 needles 14 to 23 of every
// row: the neck is four needles wide.
IntarsiaPattern Neck(std::uint32_t rows, char sideOf2, char sideOf6) {
    IntarsiaPattern pattern(24, rows, 1, VNeck);
    for (std::uint32_t row = 0; row < rows; ++row) {
        pattern.Area(row, 0, 9, 2).Area(row, 14, 23, 6);
    }
    pattern.Stand(2, sideOf2).Stand(6, sideOf6);
    return pattern;
}

class Pellok3VNeck : public Pellok3Intarsia {};

TEST_F(Pellok3VNeck, TheSafetyDistanceChoosesTheWholeRowOrTwoSidePasses) {
    const Compiled whole = Compile(Neck(1, 'L', 'L'), {u"VNECKSAFE=4"_qs});
    ASSERT_EQ(whole.run.exitCode, 0) << whole.run.messages.toStdString();
    // B's area, then A's; the neck's needles belong to neither.
    EXPECT_EQ(Spans(whole), (std::vector<std::pair<int, int>>{{14, 23}, {0, 9}}));

    const Compiled sides = Compile(Neck(1, 'L', 'L'), {u"VNECKSAFE=5"_qs});
    ASSERT_EQ(sides.run.exitCode, 0) << sides.run.messages.toStdString();
    EXPECT_EQ(Spans(sides), (std::vector<std::pair<int, int>>{{14, 23}, {0, 13}}));
}

// The line, its first code and the page of each pattern line the pages
// name, in page order.
struct Knitted {
    int first = 0;
    int last = 0;
    int code = 0;
    int page = 0;
    friend bool operator==(const Knitted&, const Knitted&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Knitted& k) {
        return out << "{" << k.first << "-" << k.last << " code " << k.code << " page " << k.page
                   << "}";
    }
};

std::vector<Knitted> KnittedLines(const Compiled& compiled) {
    std::vector<Knitted> knitted;
    for (std::size_t page = 0; page < compiled.cnt->pages.size(); ++page) {
        for (std::size_t slot = 0; slot < cntfile::PassSystems; ++slot) {
            const int number = compiled.cnt->pages[page].systems[slot].front.patLine;
            if (number == 0) {
                continue;
            }
            const PatLine& line = compiled.pat->lines.at(static_cast<std::size_t>(number - 1));
            if (const auto span = Span(line)) {
                knitted.push_back({span->first, span->second,
                                   line[static_cast<std::size_t>(span->first)],
                                   static_cast<int>(page + 1)});
            }
        }
    }
    return knitted;
}

// Row 1 knits back jersey on B's side, row 2 colour 3 (both beds).
IntarsiaPattern ColouredNeck(char sideOf2, char sideOf6) {
    IntarsiaPattern pattern = Neck(3, sideOf2, sideOf6);
    for (std::uint32_t x = 14; x < 24; ++x) {
        pattern.knit.Set(x, 1, BackJersey).Set(x, 2, 3);
    }
    return pattern;
}

TEST_F(Pellok3VNeck, ASideWhoseCarrierStandsApartLagsARowAndCatchesUp) {
    struct Case {
        const char* name;
        IntarsiaPattern pattern;
        std::vector<Knitted> knitted;
    };
    // Only carrier 2 knits row 0, so that carrier 6 stays on the left.
    IntarsiaPattern apart = ColouredNeck('L', 'L');
    apart.options.Set(KnitModeColumn, 0, 81);
    for (std::uint32_t x = 14; x < 24; ++x) {
        apart.intarsia.Set(x, 0, 0);
        apart.knit.Set(x, 0, 0);
    }
    const Case cases[] = {
        {.name = "B on the right of an odd page lags from row 0: A knits alone, then both, "
                 "B a row behind, and B's last row after the neck",
         .pattern = ColouredNeck('L', 'R'),
         .knitted = {{0, 9, 1, 1},
                     {0, 9, 1, 2},
                     {14, 23, 1, 2},
                     {14, 23, 4, 2},  // the connecting pass to row 1's back jersey
                     {14, 23, 2, 3},
                     {0, 9, 1, 3},
                     {14, 23, 3, 4}}},
        {.name = "A on the right of an odd page lags on row 1: B knits its side alone on the "
                 "whole-row page, the next row starts a page of its own",
         .pattern = apart,
         .knitted = {{0, 9, 1, 1},
                     {14, 23, 2, 1},
                     {10, 13, 4, 1},  // the neck's needles wait on their bed
                     {0, 9, 1, 4},    // A knits row 1 on row 2
                     {14, 23, 3, 4},
                     {0, 9, 1, 5}}},  // and row 2 after the neck
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled compiled = Compile(c.pattern);
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        EXPECT_EQ(KnittedLines(compiled), c.knitted);
    }
}

TEST_F(Pellok3VNeck, TheFirstCarrierIsAAndTheLastOtherCarrierB) {
    IntarsiaPattern pattern(24, 1, 1, VNeck);
    pattern.Area(0, 0, 7, 2).Area(0, 8, 15, 5).Area(0, 16, 23, 7);
    pattern.Stand(2, 'L').Stand(5, 'L').Stand(7, 'L');

    // Split at B's first needle, A's side pass knits the needles of 5 too.
    const Compiled sides = Compile(pattern, {u"VNECKSAFE=9"_qs});
    ASSERT_EQ(sides.run.exitCode, 0) << sides.run.messages.toStdString();
    EXPECT_EQ(Spans(sides), (std::vector<std::pair<int, int>>{{16, 23}, {0, 15}}));

    // The whole row gives the needles of 5 no area.
    const Compiled whole = Compile(pattern);
    ASSERT_EQ(whole.run.exitCode, 0) << whole.run.messages.toStdString();
    EXPECT_EQ(Spans(whole), (std::vector<std::pair<int, int>>{{16, 23}, {0, 7}}));
}

// Kind 191: carrier 3 knits needles 0 to 9 and carrier 5 needles 14 to 23.
IntarsiaPattern StopNeck(std::uint32_t bEnd = 13) {
    IntarsiaPattern pattern(24, 1, 2, VNeck);
    pattern.Area(0, 0, 9, 3).Area(0, bEnd + 1, 23, 5);
    return pattern;
}

std::pair<std::uint8_t, std::uint8_t> Pellok3VNeckEntry(bool enter, int carrier, int needle) {
    return {static_cast<std::uint8_t>(0x80 | (enter ? 0x40 : 0) | carrier << 2),
            static_cast<std::uint8_t>(needle)};
}

TEST_F(Pellok3VNeck, BothSidesKnitInOnePassThatStopsEachCarrierAtItsEdges) {
    struct Case {
        const char* name;
        IntarsiaPattern pattern;
        int first;  // carrier of the left side's entries
        int second;
    };
    IntarsiaPattern own = StopNeck();
    own.Stand(3, 'L').Stand(5, 'L').Stand(4, 'R').Stand(6, 'R');
    own.options.Set(56, 0, 4).Set(57, 0, 6);
    IntarsiaPattern partners = StopNeck();
    partners.Stand(3, 'R').Stand(5, 'R').Stand(4, 'L').Stand(6, 'L');
    partners.options.Set(56, 0, 4).Set(57, 0, 6);
    IntarsiaPattern recorded = partners;
    recorded.options.Set(56, 0, 1).Set(57, 0, 0);
    recorded.records = QByteArray("\x93\x34\x38\x56", 4);  // doubles 3 by 4 and 5 by 6
    const Case cases[] = {
        {"the side carriers on the left of an odd page", own, 3, 5},
        {"the partners from columns 56 and 57 when the side carriers stand right", partners, 4, 6},
        {"the partners from the carrier record of column 56", recorded, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled compiled = Compile(c.pattern);
        ASSERT_EQ(compiled.run.exitCode, 0) << compiled.run.messages.toStdString();
        EXPECT_EQ(compiled.Page(1).intarsia, 0x81);
        EXPECT_EQ(compiled.Position(0, 0), Pellok3VNeckEntry(true, c.first, 0));
        EXPECT_EQ(compiled.Position(0, 1), Pellok3VNeckEntry(false, c.first, 10));
        EXPECT_EQ(compiled.Position(0, 2), Pellok3VNeckEntry(true, c.second, 14));
        EXPECT_EQ(compiled.Position(0, 3), Pellok3VNeckEntry(false, c.second, 23));
        EXPECT_EQ(compiled.Position(0, 4), (std::pair<std::uint8_t, std::uint8_t>{0, 0}));
    }
}

TEST_F(Pellok3VNeck, StopRowsWhoseSidesCannotBeToldApartFail) {
    struct Case {
        const char* name;
        IntarsiaPattern pattern;
    };
    IntarsiaPattern touching = StopNeck(9);
    IntarsiaPattern oneCarrier = StopNeck();
    oneCarrier.Area(0, 14, 23, 3);
    IntarsiaPattern apart = StopNeck();
    apart.Stand(5, 'R');
    const Case cases[] = {
        {"sides that touch", touching},
        {"a single carrier", oneCarrier},
        {"side carriers on two sides", apart},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.pattern.Stand(3, 'L').Stand(4, 'L').Stand(6, 'L');
        if (c.pattern.sides[4] == 0) {
            c.pattern.Stand(5, 'L');
        }
        c.pattern.options.Set(56, 0, 4).Set(57, 0, 6);
        const Compiled compiled = Compile(c.pattern);
        EXPECT_EQ(compiled.run.exitCode, 1);
        EXPECT_TRUE(compiled.run.messages.contains(u"1 row yarn error!"_qs))
            << compiled.run.messages.toStdString();
    }
}

}  // namespace
}  // namespace pellok::test
