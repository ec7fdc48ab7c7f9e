/*
 * Pins down, with GoogleTest, how MarkerRows turns the marker colours of a knitted row into needle
 * codes, edge tucks, pattern lines and carrier records. Rows are written as short texts: ColoursOf
 * makes colours of them and Text turns the results back, so an expectation reads as a picture of
 * the needles. MarkerEngine supplies a compile core standing at row 2; a test sets options, loops
 * and yarn sides on it, calls a Markers() method and compares what that left behind. IntarsiaStep
 * adds two yarn areas for weave modes 133 and 134. Alternation and row counts live in the engine,
 * so table cases build a fresh one, and tests of moving needles keep one across rows.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using compile::MarkerRows;
using compile::NeedleSpan;
using compile::tagIntarsiaTick;
using compile::TuckKind;
using compiletest::CompileFailure;
using compiletest::Failed;

// The row texts, the per-needle buffers and both bed tables are laid out for this width, so
// changing it means rewriting the expected strings too.
constexpr std::uint32_t MarkerRowsWidth = 16;
// Row 2 is user row 3; rows 2 to 5 are structure rows of weave mode 2 131.
constexpr std::uint32_t MarkerRowsRow = 2;
// Expected failures carry this number, one above the zero-based row index that the engine is
// driven with.
constexpr int MarkerRowsUserRow = 3;
constexpr std::uint8_t Yarn = 1;

// Needle colours as text.
constexpr std::array<std::pair<char, std::uint8_t>, 19> Glyphs{{
    {'.', 0},   {'1', 1},   {'+', 16},  {'e', 243}, {'m', 253}, {'M', 254}, {'#', 252},
    {'x', 255}, {'k', 4},   {'K', 5},   {'t', 8},   {'T', 9},   {'f', 244}, {'F', 245},
    {'a', 111}, {'b', 112}, {'A', 100}, {'B', 110}, {'2', 2},
}};

// The vector starts as 16 zeros, so a short text leaves its last needles at 0, and a character
// missing from Glyphs also stays 0. "1m" gives 1, 253 and fourteen zeros. The text may hold at
// most 16 characters, because colours are written by index and the vector does not grow.
std::vector<std::uint8_t> ColoursOf(const std::string& text) {
    std::vector<std::uint8_t> colours(MarkerRowsWidth, 0);
    for (std::size_t needle = 0; needle < text.size(); ++needle) {
        for (const auto& [glyph, colour] : Glyphs) {
            if (glyph == text[needle]) {
                colours[needle] = colour;
            }
        }
    }
    return colours;
}

// The reverse of ColoursOf, one character per needle, so positions in a failure message match
// needle numbers.
std::string Text(std::span<const std::uint8_t> colours) {
    std::string text;
    for (const std::uint8_t colour : colours) {
        // A colour without a glyph shows as '?', which keeps an unexpected code visible in the
        // comparison. The search does not stop at a match, so each colour must stand in Glyphs
        // once; with two entries the later one would be shown.
        char shown = '?';
        for (const auto& [glyph, value] : Glyphs) {
            if (value == colour) {
                shown = glyph;
            }
        }
        text += shown;
    }
    return text;
}

// Yarn 1, named by function line 15, knits structure rows 2 to 5 over 16
// needles that all hold a front loop; it stands on side 1.
class MarkerEngine : public compiletest::KnitRowCore {
public:
    MarkerEngine() : KnitRowCore(MarkerRowsWidth, 1) {
        // Each of these buffers gets 16 zeroed entries up front, so a test can call a Markers()
        // method without SetPass and still index needles 0 to 15.
        for (std::vector<std::uint8_t>* needles :
             {&core->Planner().PassColors(), &core->Stitching().PassColorsCopy(),
              &core->Intarsia().ExtraColors(), &core->Stitching().NextRowColors(),
              &core->Stitching().BedPlan(), &core->Stitching().NeedleFlags(),
              &core->Intarsia().WorkColors()}) {
            needles->assign(MarkerRowsWidth, 0);
        }
        // Both tables need their memory before Loops writes the first needle state.
        core->Pages().FrontNeedleTable().Alloc(MarkerRowsWidth);
        core->Pages().BackNeedleTable().Alloc(MarkerRowsWidth);
        for (std::uint32_t needle = 0; needle < MarkerRowsWidth; ++needle) {
            Loops(needle, true, false);
        }
        for (std::uint32_t row = MarkerRowsRow; row < MarkerRowsRow + 4; ++row) {
            Func(row, 14, 1, 101);
            Func(row, 14, 2, 131);
            Func(row, 15, 1, Yarn);
        }
        // The yarn is parked and the function lines are written before Enter, so the row starts
        // with yarn 1 on side 1 and weave mode 131. Tests that later change the yarn or weave mode
        // lines call Enter again.
        Park(Yarn, 1);
        Enter(MarkerRowsRow);
    }

    // The weave mode belongs to the row, so it is set after StartAt has moved there. Tests that go
    // on to another row do it through this method, which keeps row and mode in step.
    void Enter(std::uint32_t row) {
        StartAt(row);
        core->Planner().SetRowWeaveMode();
    }
    // The beds are set independently: two true flags give a needle with a loop on each bed, two
    // false flags an empty needle. Both states are written, so the constructor's front loop does
    // not linger.
    void Loops(std::uint32_t needle, bool front, bool back) {
        core->Pages().FrontNeedleTable().SetState(needle, front ? 1 : 0);
        core->Pages().BackNeedleTable().SetState(needle, back ? 1 : 0);
    }
    // Planner and stitching each hold the pass colours; writing both keeps them equal before a
    // step runs. PassText reads the planner's vector, so it shows what the step made of them.
    void SetPass(const std::string& text) {
        core->Planner().PassColors() = ColoursOf(text);
        core->Stitching().PassColorsCopy() = core->Planner().PassColors();
    }
    std::string PassText() const { return Text(core->Planner().PassColors()); }
};

TEST(MarkerRows, TheEndCodeOfARunFollowsItsLoopAndTheOptions) {
    // Marker 243 takes the code of the loop found, 244 for front and 245 for back. Markers 253 and
    // 254 depend on the interval as well: over a front loop, 253 becomes 4 at interval 12 but 5 at
    // interval 3.
    struct Case {
        std::int32_t interval;  // compile option 24
        std::int32_t endRule;   // compile option 25
        std::int32_t backMode;  // compile option 8
        bool front, back;
        std::uint8_t marker, code;
    };
    // Tuck intervals tuck on the loop's bed, the back loop first; the other
    // intervals on the bed facing the loop, the front loop first.
    for (const Case& c : {
             // With loops on both beds the search order decides: interval 12 finds the back loop
             // first and gives 245, while interval 3, further down, finds the front loop and gives
             // 244. The last two cases show 16 as the fallback, once for a needle without loops
             // and once for colour 1, which is no marker.
             Case{12, 1, 0, true, true, 243, 245},
             Case{12, 1, 0, true, false, 253, 4},
             Case{12, 1, 0, false, true, 254, 9},
             Case{12, 1, 0, true, false, 254, 8},
             Case{3, 1, 0, true, true, 243, 244},
             Case{3, 1, 1, true, true, 253, 9},
             Case{3, 1, 0, true, false, 253, 5},
             Case{3, 2, 1, true, false, 253, 5},
             Case{3, 1, 0, false, true, 253, 4},
             Case{3, 1, 0, false, true, 254, 8},
             Case{3, 0, 0, true, true, 254, 5},
             Case{3, 1, 0, false, false, 254, 16},
             Case{12, 1, 0, true, false, 1, 16},
         }) {
        // A new engine per case keeps options and loops of one case out of the next.
        MarkerEngine engine;
        engine.Option(compile::OptionIntarsiaIn, c.interval);
        engine.Option(compile::OptionIntarsiaInTuckKnit, c.endRule);
        engine.Option(compile::OptionJacquardBackMode, c.backMode);
        engine.Loops(4, c.front, c.back);
        EXPECT_EQ(engine.core->Markers().GetMarkerCode(c.marker, 4), c.code)
            << int{c.marker} << " option 24 " << c.interval << " 25 " << c.endRule << " 8 "
            << c.backMode << " loops " << c.front << c.back;
    }
}

TEST(MarkerRows, ChosenMarkerNeedlesAlternateTheirTucks) {
    // The codes of a case come from repeated calls for needle 4 with unchanged arguments, so a
    // difference between them can come only from the count kept inside Markers().
    struct Case {
        std::uint8_t marker;
        std::int32_t interval, endRule, backMode;
        bool front;  // else a back loop
        TuckKind kind;
        std::vector<std::uint8_t> codes;
    };
    for (const Case& c : {
             // Marker 254 over a front loop swings between 4 and 9, over a back loop between 5 and
             // 8, so tuck kind and bed change together. Marker 253 swings between 4 and 5, and 243
             // repeats one code. Back mode 1 stops the swing of 253: it stays at 9 under end rule
             // 1 and at 4 under end rule 2.
             Case{254, 3, 1, 0, true, TuckKind::TuckKnit, {4, 9, 4}},
             Case{254, 3, 1, 0, false, TuckKind::TuckKnit, {5, 8, 5}},
             Case{253, 3, 1, 0, true, TuckKind::TuckKnit, {4, 5, 4}},
             Case{253, 3, 1, 1, true, TuckKind::TuckKnit, {9, 9, 9}},
             Case{253, 3, 2, 1, false, TuckKind::TuckKnit, {4, 4, 4}},
             Case{243, 3, 1, 0, true, TuckKind::TuckKnit, {244, 244, 244}},
             Case{243, 3, 1, 0, false, TuckKind::TuckKnit, {245, 245, 245}},
             // Without the end rule, a tuck interval or a tuck, every
             // needle takes the tuck of its loop.
             Case{254, 3, 0, 0, true, TuckKind::TuckKnit, {4, 4, 4}},
             Case{254, 12, 1, 0, true, TuckKind::TuckKnit, {4, 4, 4}},
             Case{254, 3, 1, 0, true, TuckKind::Tuck, {8, 8, 8}},
         }) {
        MarkerEngine engine;
        engine.Option(compile::OptionIntarsiaIn, c.interval);
        engine.Option(compile::OptionIntarsiaInTuckKnit, c.endRule);
        engine.Option(compile::OptionJacquardBackMode, c.backMode);
        engine.Loops(4, c.front, !c.front);
        std::vector<std::uint8_t> codes;
        for (std::size_t call = 0; call < c.codes.size(); ++call) {
            codes.push_back(engine.core->Markers().GetAlternateMarkerCode(c.marker, 4, c.kind));
        }
        EXPECT_EQ(codes, c.codes) << int{c.marker} << " option 24 " << c.interval << " 25 "
                                  << c.endRule << " 8 " << c.backMode << " front " << c.front;
    }
    MarkerEngine empty;
    empty.Option(compile::OptionIntarsiaIn, 3);
    empty.Loops(4, false, false);
    // A needle without a loop has nothing to tuck on and yields 0, unlike GetMarkerCode, which
    // answers 16 for an empty needle.
    EXPECT_EQ(empty.core->Markers().GetAlternateMarkerCode(243, 4, TuckKind::TuckKnit), 0);
    EXPECT_EQ(empty.core->Markers().GetAlternateMarkerCode(254, 4, TuckKind::TuckKnit), 0);
    EXPECT_EQ(empty.core->Markers().GetAlternateMarkerCode(254, 4, TuckKind::TuckKnit), 0);
    // Three calls leave the count at 2, so one of them is not counted, while a call that returns 0
    // can still advance it.
    EXPECT_EQ(empty.core->Markers().AlternateCounter(), 2U);
}

// The needle of the tuck code that MarkerRunCodes gives a run of markers
// from needle 2 to 11 in each of rows 2 to 5; -1 for none.
std::vector<int> RunTuckNeedles(MarkerEngine& engine, const std::vector<std::uint32_t>& rows) {
    // One engine serves the whole list, because the tuck needle moves with a count carried from
    // row to row. The needles come back in the order of the rows passed in, and a row may be
    // listed twice.
    std::vector<int> needles;
    for (const std::uint32_t row : rows) {
        engine.Enter(row);
        const std::vector<std::uint8_t> colours = ColoursOf("11mmmmmmmmmm1111");
        std::vector<std::uint8_t> out(MarkerRowsWidth, 0);
        engine.core->Markers().MarkerRunCodes(1, Yarn, colours, out);
        int needle = -1;
        for (std::uint32_t at = 2; at <= 11; ++at) {
            // Plain needles of the run are coded 16, so any other code between 2 and 11 is the
            // tuck. If a second one turned up, the expectation would fail and the later needle
            // would be kept.
            if (out[at] != 16) {
                EXPECT_EQ(needle, -1) << "one tuck a run";
                needle = static_cast<int>(at);
            }
        }
        needles.push_back(needle);
    }
    return needles;
}

TEST(MarkerRows, ALongRunTucksOnceAtANeedleThatMovesRowByRow) {
    // The expected needles belong to rows 2, 3, 4 and 5 in that order, for a run of ten markers on
    // needles 2 to 11.
    struct Case {
        const char* what;
        std::uint8_t side;
        std::int32_t shortest;  // compile option 28
        std::optional<compile::CompileOption> oneByOne;
        std::vector<int> needles;
    };
    // The needle lies option 28 + 1 needles in from the run's end on the
    // yarn's side, one more each row, back after option 28 rows.
    for (const Case& c : {
             // With option 28 = 2 and the yarn on side 1 the count starts at needle 11: 11 - 3 =
             // 8, then 7, then 8 again. From side 2 it starts at needle 2: 2 + 3 = 5, then 6. With
             // option 28 = 3 the round is 7, 6, 5 before it returns to 7. Under 1x1 conversion
             // distance and step double: 11 - 6 = 5, then 3.
             Case{"yarn on side 1", 1, 2, std::nullopt, {8, 7, 8, 7}},
             Case{"yarn on side 2", 2, 2, std::nullopt, {5, 6, 5, 6}},
             Case{"three rows a round", 1, 3, std::nullopt, {7, 6, 5, 7}},
             Case{"1x1 conversion", 1, 2, compile::OptionField19, {5, 3, 5, 3}},
             Case{"new 1x1 conversion", 1, 2, compile::OptionField20, {5, 3, 5, 3}},
             Case{"a run shorter than option 28", 1, 11, std::nullopt, {-1, -1, -1, -1}},
             // The needle falls off the run.
             Case{"a run too short for the needle", 1, 9, std::nullopt, {-1, -1, -1, -1}},
         }) {
        SCOPED_TRACE(c.what);
        MarkerEngine engine;
        engine.Park(Yarn, c.side);
        engine.Option(compile::OptionIntarsiaInMinPin, c.shortest);
        if (c.oneByOne) {
            engine.Option(*c.oneByOne, 1);
        }
        EXPECT_EQ(RunTuckNeedles(engine, {MarkerRowsRow, MarkerRowsRow + 1, MarkerRowsRow + 2,
                                          MarkerRowsRow + 3}),
                  c.needles);
    }
}

TEST(MarkerRows, TheRunsRowsCountInOneWeaveModeGroupAndOnePerRow) {
    // Option 28 is left as the fixture has it, which here acts like 2: the first needle is 11 - 3
    // = 8.
    MarkerEngine engine;
    // 133 and 139 share group 131, 142 and 143 group 141.
    for (const auto& [row, mode] : {std::pair{MarkerRowsRow, 133},
                                    {MarkerRowsRow + 1, 139},
                                    {MarkerRowsRow + 2, 142},
                                    {MarkerRowsRow + 3, 143}}) {
        engine.Func(row, 14, 2, static_cast<std::uint8_t>(mode));
    }
    // Row 2 is entered twice and answers 8 both times, so coding a row again does not count as a
    // new row. Row 3 has another mode of the same group and moves on to 7; rows 4 and 5, in group
    // 141, give 8 and 7.
    EXPECT_EQ(RunTuckNeedles(engine, {MarkerRowsRow, MarkerRowsRow, MarkerRowsRow + 1,
                                      MarkerRowsRow + 2, MarkerRowsRow + 3}),
              (std::vector<int>{8, 8, 7, 8, 7}));
    // The base is the lowest mode of a group: 127 falls back to 121, while 128 and 141 are their
    // own bases.
    EXPECT_EQ(MarkerRows::GetColorGroupBase(127), 121);
    EXPECT_EQ(MarkerRows::GetColorGroupBase(128), 128);
    EXPECT_EQ(MarkerRows::GetColorGroupBase(141), 141);
}

TEST(MarkerRows, TheRunsTuckCodeFollowsTheLoop) {
    struct Case {
        // This index picks the set of codes for the tuck needle: 1 gives 111 over a front loop,
        // 112 over a back loop and 16 without a loop; 0 gives 100, 110 and 0.
        std::size_t k;
        bool front, back;
        std::string out;
    };
    // A run of two needles is too short for option 28 = 3; the long run's
    // tuck needle is 9.
    for (const Case& c : {
             // Needles 4 to 13 form one run although they mix 243, 253 and 254, and 13 - 4 = 9 is
             // its tuck needle. Needles 1 and 2 become 16 without a tuck. Needles that hold no
             // marker are not written, so they keep the zeros of the output buffer.
             Case{1, true, false, ".++.+++++a++++.."},
             Case{1, false, true, ".++.+++++b++++.."},
             Case{1, false, false, ".++.++++++++++.."},
             Case{0, true, false, ".++.+++++A++++.."},
             Case{0, false, true, ".++.+++++B++++.."},
             Case{0, false, false, ".++.+++++.++++.."},
         }) {
        MarkerEngine engine;
        engine.Option(compile::OptionIntarsiaInMinPin, 3);
        engine.Loops(9, c.front, c.back);
        const std::vector<std::uint8_t> colours = ColoursOf("1mM1eeemmMMmMM11");
        std::vector<std::uint8_t> out(MarkerRowsWidth, 0);
        engine.core->Markers().MarkerRunCodes(c.k, Yarn, colours, out);
        EXPECT_EQ(Text(out), c.out) << c.k << " " << c.front << c.back;
    }
    // In place, as MarkerCodes hands the colours over.
    MarkerEngine engine;
    // Input and output may be the same vector. Needles outside the runs then keep their own
    // colour, here 1, where a separate buffer showed 0.
    engine.Option(compile::OptionIntarsiaInMinPin, 3);
    std::vector<std::uint8_t> colours = ColoursOf("1mM1eeemmMMmMM11");
    engine.core->Markers().MarkerRunCodes(1, Yarn, colours, colours);
    EXPECT_EQ(Text(colours), "1++1+++++a++++11");
}

TEST(MarkerRows, MarkerNeedlesTuckAtTheIntervalFromTheYarnsSide) {
    // MarkerCodesAll picks its treatment from option 24: intervals 3 and 12 choose single needles
    // of a run, 19 hands the run one tuck, and 0 and 25 leave the colours as they are.
    struct Case {
        const char* what;
        std::string colours;
        std::uint8_t side;
        std::int32_t interval, endRule;
        std::optional<compile::CompileOption> extra;  // set to 1
        std::string result;
    };
    const std::optional<compile::CompileOption> none;
    for (const Case& c : {
             // In row 2 the chosen needles are 3, 6, 9 and 12, whether the interval is 3 or 12;
             // the interval decides between code 4 and code 8. Conversion to 1x1 keeps needles 6
             // and 12. Markers that are not chosen stay 253 in the result. Front/back transfer
             // drops the code at the run's far end, but the plain first needle and the alternation
             // remain. For interval 19 the run ends at needle 12, so the tuck lies at 12 - 3 = 9.
             Case{"every third needle from the row's phase", "1mmmmmmmmmmmm1..", 1, 3, 0, none,
                  "1mmkmmkmmkmmk1.."},
             Case{"a tuck interval tucks", "1mmmmmmmmmmmm1..", 1, 12, 0, none, "1mmtmmtmmtmmt1.."},
             Case{"1x1 conversion counts every second needle", "1mmmmmmmmmmmm1..", 1, 3, 0,
                  compile::OptionField19, "1mmmmmkmmmmmk1.."},
             // Chosen needles 3, 6 and 9 alternate 4 and 5; the far end takes
             // the end code, the walk's first needle knits plain.
             Case{"the end rule, walking up", ".mmmmmmmmmmm....", 1, 3, 1, none,
                  ".+mkmmKmmkmK...."},
             Case{"the end rule, walking down", ".mmmmmmmmmmm....", 2, 3, 1, none,
                  ".KmkmmKmmkm+...."},
             Case{"no end rule with front/back transfer", ".mmmmmmmmmmm....", 1, 3, 1,
                  compile::OptionFBTransfer, ".+mkmmKmmkmm...."},
             Case{"no tucks", "1mmmmmmmmmmmm1..", 1, 0, 1, none, "1mmmmmmmmmmmm1.."},
             Case{"no tucks past option 19", "1mmmmmmmmmmmm1..", 1, 25, 1, none,
                  "1mmmmmmmmmmmm1.."},
             Case{"one tuck a run", "1mmmmmmmmmmmm1..", 1, 19, 1, none, "1++++++++a+++1.."},
         }) {
        SCOPED_TRACE(c.what);
        MarkerEngine engine;
        engine.Park(Yarn, c.side);
        engine.Option(compile::OptionIntarsiaIn, c.interval);
        engine.Option(compile::OptionIntarsiaInTuckKnit, c.endRule);
        if (c.extra) {
            engine.Option(*c.extra, 1);
        }
        std::vector<std::uint8_t> colours = ColoursOf(c.colours);
        engine.core->Markers().MarkerCodesAll(Yarn, colours);
        EXPECT_EQ(Text(colours), c.result);
    }
}

TEST(MarkerRows, AChosenNeedleWithoutALoopHandsItsTuckOn) {
    MarkerEngine engine;
    engine.Option(compile::OptionIntarsiaIn, 3);
    engine.Option(compile::OptionIntarsiaInTuckKnit, 0);
    // Needle 3 would be the first chosen one. Without a loop it stays a marker and needle 4 tucks
    // instead; the later needles 6, 9 and 12 are not shifted by this.
    engine.Loops(3, false, false);
    std::vector<std::uint8_t> colours = ColoursOf("1mmmmmmmmmmmm1..");
    engine.core->Markers().MarkerCodesAll(Yarn, colours);
    EXPECT_EQ(Text(colours), "1mmmkmkmmkmmk1..");
    // The next row of the run takes the next phase.
    engine.Enter(MarkerRowsRow + 1);
    // The colours are written anew because the first call replaced them in place. Needles 1, 4, 7
    // and 10 are chosen now, so the needle emptied above plays no part.
    colours = ColoursOf("1mmmmmmmmmmmm1..");
    engine.core->Markers().MarkerCodesAll(Yarn, colours);
    EXPECT_EQ(Text(colours), "1kmmkmmkmmkmm1..");
}

TEST(MarkerRows, EdgeTuckMarksOfAnAreaBecomeEdgeTucks) {
    // Colour 252 becomes 244 for mode 1 and 8 for mode 3. Modes 0 and 7 leave it standing.
    for (const auto& [mode, result] :
         {std::pair{1, "1fm11f.f"}, {3, "1tm11t.t"}, {0, "1#m11#.#"}, {7, "1#m11#.#"}}) {
        MarkerEngine engine;
        engine.Option(compile::OptionIntarsiaConnect, mode);
        // With marker tucks switched off, the 253 on needle 2 passes through and the edge marks
        // are the one thing that changes.
        engine.Option(compile::OptionIntarsiaIn, 0);
        std::vector<std::uint8_t> colours = ColoursOf("1#m11#.#########");
        // The bounds include both ends: the mark on needle 7 is converted, while those from needle
        // 8 on must stay 252.
        engine.core->Markers().MarkerCodes(Yarn, colours, 1, 7);
        EXPECT_EQ(Text(colours).substr(0, 8), result) << mode;
        EXPECT_EQ(Text(colours).substr(8), "########");
    }
}

TEST(MarkerRows, TheEdgeTuckOfEachMode) {
    // A result shows the edge tuck together with the plain needles that some modes place around
    // it.
    struct Case {
        const char* what;
        std::int32_t mode;  // compile option 22
        std::uint8_t side;
        std::string colours, result;
    };
    for (const Case& c : {
             // The knitting starts at needle 4, so mode 1 tucks on needle 3. Mode 2 tucks on
             // needle 2 and knits needles 1 and 3 plain. In the case off the bed the edge is
             // needle 1: the tuck would need needle -1 and is dropped, but its plain neighbour on
             // needle 0 is still written. A 252 at the edge becomes the tuck itself, and a 255
             // there prevents one.
             Case{"tuck knit beside the edge", 1, 1, "....111111......", "...f111111......"},
             Case{"one needle further out", 2, 1, "....111111......", ".+f+111111......"},
             Case{"tuck", 3, 1, "....111111......", "...t111111......"},
             Case{"tuck further out", 4, 1, "....111111......", ".+t+111111......"},
             Case{"the other bed", 5, 1, "....111111......", "...T111111......"},
             Case{"yarn on side 2", 1, 2, "....111111......", "....111111f....."},
             Case{"markers are no edge", 1, 1, "..mm111111mm....", "..mf111111mm...."},
             Case{"the mark at the edge tucks itself", 1, 1, "....#11111......",
                  "....f11111......"},
             Case{"255 at the edge", 1, 1, "....x11111......", "....x11111......"},
             Case{"off the bed", 2, 1, ".1111111........", "+1111111........"},
             Case{"no edge tuck", 0, 1, "....111111......", "....111111......"},
         }) {
        SCOPED_TRACE(c.what);
        MarkerEngine engine;
        engine.Park(Yarn, c.side);
        engine.Option(compile::OptionIntarsiaConnect, c.mode);
        std::vector<std::uint8_t> colours = ColoursOf(c.colours);
        engine.core->Markers().EdgeTuck(Yarn, colours);
        EXPECT_EQ(Text(colours), c.result);
    }
    // Option 23 turns the side; 1x1 conversion counts every second needle.
    MarkerEngine turned;
    // The yarn still stands on side 1, yet the tuck lands on needle 10, beyond the other end of
    // the knitting.
    turned.Option(compile::OptionIntarsiaConnect, 1);
    turned.Option(compile::OptionIntarsiaPlace, 1);
    std::vector<std::uint8_t> colours = ColoursOf("....111111......");
    turned.core->Markers().EdgeTuck(Yarn, colours);
    EXPECT_EQ(Text(colours), "....111111f.....");
    MarkerEngine oneByOne;
    oneByOne.Option(compile::OptionIntarsiaConnect, 1);
    oneByOne.Option(compile::OptionField19, 1);
    colours = ColoursOf("...1111111......");
    oneByOne.core->Markers().EdgeTuck(Yarn, colours);
    EXPECT_EQ(Text(colours), "..f1111111......");
    // The split tuck keeps the loop with a single transfer.
    MarkerEngine split;
    split.Option(compile::OptionIntarsiaConnect, 5);
    colours = ColoursOf("....111111......");
    split.core->Markers().EdgeTuck(Yarn, colours);
    // Mode 5 puts code 9 on needle 3 and also notes 110 for the same needle in the extra colours.
    // The stitch step later turns that into a transfer of its own.
    EXPECT_EQ(split.core->Intarsia().ExtraColors()[3], 110);
}

TEST(MarkerRows, FunctionLine14Item4SetsTheEdgeTucksDistance) {
    // EdgeTuckByMode takes the item's value as an argument, so the function line need not be set
    // here.
    struct Case {
        std::uint8_t line14;
        std::int32_t mode;  // compile option 22
        std::string colours, result;
    };
    for (const Case& c : {
             // The edge is needle 6. Value 0 tucks one needle out, on 5; value 12 tucks two out,
             // on 4, and leaves 5 empty. Value 30 puts plain code 16 on needle 4 and no tuck, even
             // when markers lie there. Value 31 with mode 2 tucks on 4 between plain needles 3 and
             // 5 and adds a plain needle at 6 - 6 = 0.
             Case{0, 1, "......1111......", ".....f1111......"},
             Case{12, 1, "......1111......", "....f.1111......"},
             // The needle two steps out knits plain.
             Case{30, 1, "......1111......", "....+.1111......"},
             Case{30, 1, "mmmmmm1111......", "mmmm+m1111......"},
             // The mark at the edge ends the step.
             Case{30, 1, "......#111......", "......f111......"},
             // Even modes: six needles out.
             Case{31, 2, "......1111......", "+..+f+1111......"},
         }) {
        MarkerEngine engine;
        engine.Option(compile::OptionIntarsiaConnect, c.mode);
        std::vector<std::uint8_t> colours = ColoursOf(c.colours);
        engine.core->Markers().EdgeTuckByMode(Yarn, colours, c.line14);
        EXPECT_EQ(Text(colours), c.result) << int{c.line14} << " " << c.mode;
    }
}

TEST(MarkerRows, AnAreasEdgeTuckMovesItsBound) {
    // The method changes two things at once, the colours and the area passed by reference, so each
    // case states both results.
    struct Case {
        const char* what;
        bool fromLeft;
        std::int32_t mode;  // compile option 22
        std::string colours;
        NeedleSpan area;
        std::string result;
        NeedleSpan moved;
    };
    for (const Case& c : {
             // The bound on the chosen side follows the tuck: 4 becomes 3 in mode 1 and 2 in mode
             // 2, and the plain needle 1 stays outside the area. Over knitting, the needles beside
             // a tuck from the left keep colour 1, while from the right needles 10 and 12 are
             // cleared to 0. Leading markers do not count as knitting, so an area starting at 4
             // can shrink to 5.
             Case{"from the left", true, 1, "....111111......", {4, 9}, "...f111111......", {3, 9}},
             Case{"further out", true, 2, "....111111......", {4, 9}, ".+f+111111......", {2, 9}},
             Case{"further out over knitting",
                  true,
                  2,
                  "1111111111......",
                  {4, 9},
                  "11f1111111......",
                  {2, 9}},
             Case{"from the right",
                  false,
                  2,
                  "....1111111111..",
                  {4, 9},
                  "....111111.f.1..",
                  {4, 11}},
             Case{"markers are no edge",
                  true,
                  1,
                  "....mm1111......",
                  {4, 9},
                  "....mf1111......",
                  {5, 9}},
             Case{"255 at the edge",
                  true,
                  1,
                  "....x11111......",
                  {4, 9},
                  "....x11111......",
                  {4, 9}},
             Case{"no edge tuck", true, 0, "....111111......", {4, 9}, "....111111......", {4, 9}},
         }) {
        SCOPED_TRACE(c.what);
        MarkerEngine engine;
        engine.Option(compile::OptionIntarsiaConnect, c.mode);
        std::vector<std::uint8_t> colours = ColoursOf(c.colours);
        // A copy is needed because the case is const and the call moves the bounds.
        NeedleSpan area = c.area;
        engine.core->Markers().ExtendAreaEdgeTuck(c.fromLeft, colours, area);
        EXPECT_EQ(Text(colours), c.result);
        EXPECT_EQ(area.first, c.moved.first);
        EXPECT_EQ(area.last, c.moved.last);
    }
}

TEST(MarkerRows, WeaveMode131KnitsTheMarkerCodesAndEdgeTuckInOneStitchPass) {
    // Options 22 and 24 are both on, so one call must add the edge tuck on needle 3 and the marker
    // tucks on needles 6 and 9. All of it has to fit in the single pattern line counted below.
    MarkerEngine engine;
    engine.Option(compile::OptionIntarsiaConnect, 1);
    engine.Option(compile::OptionIntarsiaIn, 3);
    engine.Option(compile::OptionIntarsiaInTuckKnit, 0);
    engine.SetPass("....1mmmmmmm1...");
    const std::size_t lines = engine.core->Pages().PatLines().size();
    engine.core->Markers().StructureMarkerStitch();
    EXPECT_EQ(engine.PassText(), "...f1mkmmkmm1...");
    EXPECT_EQ(engine.core->Pages().PatLines().size(), lines + 1);
    // Yarn n sets bit n - 1, so yarn 1 alone gives 1. Knitting the pass also carries the yarn
    // across to side 2.
    EXPECT_EQ(engine.Page().GetYarnMask(1), 1U);
    EXPECT_EQ(engine.SideOf(Yarn), 2);
}

TEST(MarkerRows, WeaveMode131AddsTheSingleTransfersOfItsTucks) {
    // One tuck a run: the loop moves in a pass before the stitches.
    MarkerEngine run;
    run.Option(compile::OptionIntarsiaIn, 19);
    run.SetPass("1mmmmmmmmmmmm1..");
    // The count before the step is the index of the first line that it adds.
    const std::size_t lines = run.core->Pages().PatLines().size();
    run.core->Markers().StructureMarkerStitch();
    EXPECT_EQ(compiletest::PlanText(run.core->Pages().PatLines()[lines], MarkerRowsWidth),
              ".........4......");
    // The tuck then finds the loop on the back bed.
    EXPECT_EQ(run.PassText(), "1++++++++b+++1..");
    // The transfer and the stitch pass make two lines.
    EXPECT_EQ(run.core->Pages().PatLines().size(), lines + 2);
    // A split edge tuck keeps the loop in a pass after them.
    MarkerEngine split;
    split.Option(compile::OptionIntarsiaConnect, 5);
    split.SetPass("....111111......");
    split.core->Markers().StructureMarkerStitch();
    EXPECT_EQ(split.PassText(), "...T111111......");
    // The count comes from the other engine; it fits because both constructors leave the same
    // number of lines. This must be an ASSERT, since the line read next has to exist.
    ASSERT_EQ(split.core->Pages().PatLines().size(), lines + 2);
    EXPECT_EQ(compiletest::PlanText(split.core->Pages().PatLines().back(), MarkerRowsWidth),
              "...4............");
}

TEST(MarkerRows, StructureMarkerStepsNeedTheRowsYarns) {
    // Both cases must end in failure 16 with the user row as its argument, whether a yarn has no
    // side or a pair is split between the sides.
    struct Case {
        const char* what;
        std::uint8_t line16;
        std::uint8_t side1, side2;
    };
    for (const Case& c :
         {Case{"yarn out of work", 0, 0, 0}, Case{"a pair on two sides", 2, 1, 2}}) {
        SCOPED_TRACE(c.what);
        // Going through member pointers asks the same failure of the plain stitch step and of the
        // step that also knits transfers.
        for (const auto step :
             {&MarkerRows::StructureMarkerStitch, &MarkerRows::StructureMarkerRow}) {
            MarkerEngine engine;
            engine.Func(MarkerRowsRow, 16, 1, c.line16);
            engine.Enter(MarkerRowsRow);
            engine.Park(1, c.side1);
            engine.Park(2, c.side2);
            engine.SetPass("....1mmmmmmm1...");
            EXPECT_EQ(CompileFailure([&] { (engine.core->Markers().*step)(); }),
                      (Failed{16, {MarkerRowsUserRow}}));
        }
    }
}

TEST(MarkerRows, APairWithoutAFirstYarnWalksFromSide2) {
    MarkerEngine engine;
    engine.Func(MarkerRowsRow, 15, 1, 0);
    engine.Func(MarkerRowsRow, 16, 1, Yarn);
    engine.Enter(MarkerRowsRow);
    engine.Option(compile::OptionIntarsiaIn, 3);
    engine.SetPass(".mmmmmmmmmmm....");
    engine.core->Markers().StructureMarkerStitch();
    EXPECT_EQ(engine.PassText(), ".KmkmmKmmkm+....");
}

TEST(MarkerRows, WeaveMode132KnitsTheRowsTransfersAroundTheMarkerPass) {
    MarkerEngine engine;
    engine.Option(compile::OptionIntarsiaIn, 3);
    engine.Option(compile::OptionIntarsiaInTuckKnit, 0);
    // Colour 100 on needle 0 asks for a transfer apart from the markers, so the two kinds of work
    // can be told from each other in the lines.
    engine.SetPass("A...1mmmmmmm1...");
    const std::size_t lines = engine.core->Pages().PatLines().size();
    engine.core->Markers().StructureMarkerRow();
    const auto& patLines = engine.core->Pages().PatLines();
    // At least the transfer line and the marker pass must be there, and the transfer comes first.
    // The colour on needle 0 survives in the pass colours.
    ASSERT_GE(patLines.size(), lines + 2);
    EXPECT_EQ(compiletest::PlanText(patLines[lines], MarkerRowsWidth).substr(0, 4), "4...");
    EXPECT_EQ(engine.PassText(), "A...1mkmmkmm1...");
}

// Two intarsia areas: yarn 2 on needles 0 to 7, yarn 3 on 8 to 15; both
// stand on side 1 and every needle knits.
class IntarsiaStep : public MarkerEngine {
public:
    static constexpr std::uint8_t Left = 2;
    static constexpr std::uint8_t Right = 3;

    IntarsiaStep() {
        auto& intarsia = pattern.set.parts[compile::IntarsiaImageSlot];
        for (std::uint32_t needle = 0; needle < MarkerRowsWidth; ++needle) {
            intarsia.SetAt(MarkerRowsRow, needle, needle < 8 ? Left : Right);
        }
        pattern.Knit(MarkerRowsRow, std::vector<std::uint8_t>(MarkerRowsWidth, 1));
        // The base constructor gave these rows weave mode 131; they are overwritten before the row
        // is entered a second time at the end.
        for (std::uint32_t row = MarkerRowsRow; row < MarkerRowsRow + 4; ++row) {
            Func(row, 14, 2, 133);
        }
        Park(Left, 1);
        Park(Right, 1);
        SetPass("1111111111111111");
        Enter(MarkerRowsRow);
    }

    // Record `record` of YSY record 1 makes `partner` the partner of `yarn`.
    void Partner(std::size_t record, std::uint8_t yarn, std::uint8_t partner) {
        auto& ysy = pattern.set.parts[compile::YsySlot];
        // The part is allocated on the first call and kept afterwards, so that repeated calls add
        // records instead of wiping earlier ones.
        if (ysy.length == 0) {
            ysy.Alloc(128 + 1024);
        }
        // Records are four bytes apart from byte 128 on: record 0 starts at 128, record 1 at 132.
        // The first two bytes hold yarn and partner as colour numbers, not as yarn numbers.
        const auto entry = static_cast<std::uint32_t>(128 + 4 * record);
        ysy.SetByte(entry, compile::CCompileAssist::Yarn2ColorNo(yarn));
        ysy.SetByte(entry + 1, compile::CCompileAssist::Yarn2ColorNo(partner));
        Func(MarkerRowsRow, 14, 3, 1);
    }

    // Copied into a vector so that it can be compared with a literal list and printed when they
    // differ.
    std::vector<tagIntarsiaTick> Records() const {
        const auto records = core->Markers().CarrierPositions();
        return {records.begin(), records.end()};
    }
};

// Yarns count from 1 but are stored from 0: yarn 2 enters with code 0xC001.
constexpr tagIntarsiaTick MarkerRowsEntry(std::uint8_t yarn, std::uint16_t needle) {
    return {static_cast<std::uint16_t>(0xC000 | (yarn - 1)), needle};
}
// An exit differs from an entry by the missing bit 0x4000: yarn 2 leaves with 0x8001.
constexpr tagIntarsiaTick Exit(std::uint8_t yarn, std::uint16_t needle) {
    return {static_cast<std::uint16_t>(0x8000 | (yarn - 1)), needle};
}

}  // namespace

namespace compile {
// Has to stand in the type's own namespace, outside the unnamed one, so that GoogleTest finds it
// by argument-dependent lookup. An entry of yarn 2 on needle 0 prints as c001@0, and the stream is
// set back to decimal on the way.
inline std::ostream& operator<<(std::ostream& out, const tagIntarsiaTick& tick) {
    return out << std::hex << tick.Code << "@" << std::dec << tick.Needle;
}
}  // namespace compile

namespace {

TEST(MarkerRows, WeaveMode133KnitsEveryAreaInOneYarnPlanPass) {
    IntarsiaStep engine;
    const std::size_t pages = engine.core->Pages().Emitted().size();
    engine.core->Markers().StructureIntarsiaPlan();
    EXPECT_EQ(engine.Records(), (std::vector<tagIntarsiaTick>{MarkerRowsEntry(2, 0), Exit(2, 7),
                                                              MarkerRowsEntry(3, 8), Exit(3, 15)}));
    EXPECT_EQ(engine.core->Pages().Emitted().size(), pages);
    // Bits 1 and 2 stand for yarns 2 and 3. The third record lies at index 2 of the page's first
    // table, so the page holds the same sequence as Records().
    EXPECT_EQ(engine.Page().GetYarnMask(1), 0b110U);
    EXPECT_EQ(engine.Page().GetTick(compile::TickTable::First, 2), MarkerRowsEntry(3, 8));
    EXPECT_EQ(engine.SideOf(IntarsiaStep::Left), 2);
    EXPECT_EQ(engine.SideOf(IntarsiaStep::Right), 2);
}

TEST(MarkerRows, WeaveMode133KnitsFromTheRightWhenTheYarnsStandThere) {
    IntarsiaStep engine;
    engine.Park(IntarsiaStep::Left, 2);
    engine.Park(IntarsiaStep::Right, 2);
    const std::size_t pages = engine.core->Pages().Emitted().size();
    engine.core->Markers().StructureIntarsiaPlan();
    // The odd page starts on the left: the pass waits for the next one.
    EXPECT_EQ(engine.core->Pages().Emitted().size(), pages + 1);
    // From the right the area of yarn 3 comes first. Each area is also crossed downwards, so yarn
    // 3 enters at needle 15 and leaves at 8.
    const std::vector<std::uint8_t> order(engine.core->Intarsia().IntarsiaYarnList().begin(),
                                          engine.core->Intarsia().IntarsiaYarnList().end());
    EXPECT_EQ(order, (std::vector<std::uint8_t>{3, 2}));
    EXPECT_EQ(engine.Records(), (std::vector<tagIntarsiaTick>{MarkerRowsEntry(3, 15), Exit(3, 8),
                                                              MarkerRowsEntry(2, 7), Exit(2, 0)}));
}

TEST(MarkerRows, WeaveMode133CarriesThePartnersWithTheirYarns) {
    IntarsiaStep engine;
    // Yarn 4 must be parked on the same side as yarn 2. Its records cover the same needles as
    // those of yarn 2 and come before those of yarn 3, so a partner stays next to its yarn.
    engine.Partner(0, IntarsiaStep::Left, 4);
    engine.Park(4, 1);
    engine.core->Markers().StructureIntarsiaPlan();
    EXPECT_EQ(engine.Records(), (std::vector<tagIntarsiaTick>{MarkerRowsEntry(2, 0), Exit(2, 7),
                                                              MarkerRowsEntry(4, 0), Exit(4, 7),
                                                              MarkerRowsEntry(3, 8), Exit(3, 15)}));
    EXPECT_EQ(engine.Page().GetYarnMask(1), 0b1110U);
}

TEST(MarkerRows, WeaveMode133GivesTheAreasTheirEdgeTucks) {
    struct Case {
        std::uint8_t line14;
        std::int32_t otherSide;  // compile option 23
        std::string colours;
        std::vector<tagIntarsiaTick> records;
    };
    for (const Case& c : {
             // With option 23 = 0 the tuck on needle 7 belongs to yarn 3, which now enters at 7
             // while yarn 2 still leaves there. With option 23 = 1 the tuck lies on needle 8 and
             // yarn 2 leaves one needle later. In the last case neither the colours nor the bounds
             // change.
             Case{2,
                  0,
                  "1111111f11111111",
                  {MarkerRowsEntry(2, 0), Exit(2, 7), MarkerRowsEntry(3, 7), Exit(3, 15)}},
             Case{2,
                  1,
                  "11111111f1111111",
                  {MarkerRowsEntry(2, 0), Exit(2, 8), MarkerRowsEntry(3, 8), Exit(3, 15)}},
             Case{1,
                  0,
                  "1111111111111111",
                  {MarkerRowsEntry(2, 0), Exit(2, 7), MarkerRowsEntry(3, 8), Exit(3, 15)}},
         }) {
        IntarsiaStep engine;
        engine.Option(compile::OptionIntarsiaConnect, 1);
        engine.Option(compile::OptionIntarsiaPlace, c.otherSide);
        engine.Func(MarkerRowsRow, 14, 4, c.line14);
        engine.Enter(MarkerRowsRow);
        engine.core->Markers().StructureIntarsiaPlan();
        EXPECT_EQ(engine.PassText(), c.colours) << int{c.line14} << " " << c.otherSide;
        EXPECT_EQ(engine.Records(), c.records) << int{c.line14} << " " << c.otherSide;
    }
    // Every area: the first yarn's tuck falls off the bed.
    IntarsiaStep every;
    every.Option(compile::OptionIntarsiaConnect, 1);
    every.SetPass("111111111111111.");
    every.core->Markers().StructureIntarsiaPlan();
    EXPECT_EQ(every.PassText(), "1111111f1111111.");
}

TEST(MarkerRows, WeaveMode133TucksEachAreaInItsOwnYarnsPhase) {
    IntarsiaStep engine;
    engine.Option(compile::OptionIntarsiaIn, 3);
    engine.Option(compile::OptionIntarsiaInTuckKnit, 0);
    // The markers run over both areas without a gap, so the change of phase at needle 8 comes from
    // the yarns and not from the colours. Yarn 3 tucks on needles 10 and 13.
    engine.SetPass("mmmmmmmmmmmmmmmm");
    engine.core->Markers().StructureIntarsiaPlan();
    // Yarn 2 tucks needles 0, 3 and 6; yarn 3 counts one run further on and
    // walks only its own area, from needle 8.
    EXPECT_EQ(engine.PassText(), "kmmkmmkm+mkmmkmm");
}

TEST(MarkerRows, WeaveMode133StartsTwoPagesWhenTheRecordsWouldNotFit) {
    // The step adds an entry and an exit for each of two yarns. With 28 records held, 28 + 4 = 32
    // still fit; with 29 there would be 33. Two new pages are taken because one would start on the
    // other side, away from the yarns.
    for (const auto& [held, pages] : {std::pair{28U, 0U}, {29U, 2U}}) {
        IntarsiaStep engine;
        for (std::uint16_t tick = 0; tick < held; ++tick) {
            // Filler records go to the first table until it is full and then to the second, whose
            // index starts again at 0.
            const bool first = tick < compile::tagCntDataPage::TickTable1Count;
            engine.Page().SetTick(first ? compile::TickTable::First : compile::TickTable::Second,
                                  first ? tick : tick - compile::tagCntDataPage::TickTable1Count,
                                  Exit(9, tick));
        }
        const std::size_t before = engine.core->Pages().Emitted().size();
        engine.core->Markers().StructureIntarsiaPlan();
        EXPECT_EQ(engine.core->Pages().Emitted().size(), before + pages) << held;
    }
}

TEST(MarkerRows, WeaveMode133StopsOnYarnsThatCannotKnit) {
    // Each change is applied after the constructor has set up a row that can knit, so one thing at
    // a time is wrong.
    struct Case {
        const char* what;
        std::function<void(IntarsiaStep&)> change;
        Failed failure;
    };
    for (const Case& c : {
             // A yarn of the row that is out of work fails with 16, but its partner out of work
             // fails with 62, the same code as yarns on different sides. Failure 17 names the
             // colour as well as the row: a 9 in the image is no yarn colour. Yarn 4 needs no Park
             // to be out of work in the partner case.
             Case{"yarn out of work",
                  [](IntarsiaStep& e) { e.Park(IntarsiaStep::Right, 0); },
                  {16, {MarkerRowsUserRow}}},
             Case{"no yarn colour",
                  [](IntarsiaStep& e) {
                      e.pattern.set.parts[compile::IntarsiaImageSlot].SetAt(MarkerRowsRow, 4, 9);
                  },
                  {17, {MarkerRowsUserRow, 9}}},
             Case{"partner out of work",
                  [](IntarsiaStep& e) { e.Partner(0, IntarsiaStep::Right, 4); },
                  {62, {MarkerRowsUserRow}}},
             Case{"yarns on two sides",
                  [](IntarsiaStep& e) { e.Park(IntarsiaStep::Right, 2); },
                  {62, {MarkerRowsUserRow}}},
             Case{"the first yarn's partner on the other side",
                  [](IntarsiaStep& e) {
                      e.Partner(0, IntarsiaStep::Left, 4);
                      e.Park(4, 2);
                  },
                  {62, {MarkerRowsUserRow}}},
         }) {
        SCOPED_TRACE(c.what);
        IntarsiaStep engine;
        c.change(engine);
        EXPECT_EQ(CompileFailure([&] { engine.core->Markers().StructureIntarsiaPlan(); }),
                  c.failure);
    }
}

TEST(MarkerRows, WeaveMode133RefusesMoreCarrierRecordsThanAPageHolds) {
    // Nine yarns of one needle each with a partner: 36 records.
    IntarsiaStep engine;
    auto& intarsia = engine.pattern.set.parts[compile::IntarsiaImageSlot];
    for (std::uint8_t yarn = 1; yarn <= 9; ++yarn) {
        // The image holds colour numbers, so the yarn number is converted first; a plain 9 would
        // stop the step with failure 17 instead.
        intarsia.SetAt(MarkerRowsRow, yarn - 1U, compile::CCompileAssist::Yarn2ColorNo(yarn));
        // Adding 10 gives partners 11 to 19, which cannot meet yarns 1 to 9. Each yarn and each
        // partner is parked on side 1, so the failure can come only from the number of records.
        const auto partner = static_cast<std::uint8_t>(yarn + 10);
        engine.Partner(yarn - 1U, yarn, partner);
        engine.Park(yarn, 1);
        engine.Park(partner, 1);
    }
    EXPECT_EQ(CompileFailure([&] { engine.core->Markers().StructureIntarsiaPlan(); }),
              (Failed{45, {MarkerRowsUserRow}}));
}

TEST(MarkerRows, WeaveMode134KnitsTheRowsTransfersAroundThePlanPass) {
    IntarsiaStep engine;
    engine.Func(MarkerRowsRow, 14, 2, 134);
    engine.Enter(MarkerRowsRow);
    engine.SetPass("A111111111111111");
    const std::size_t lines = engine.core->Pages().PatLines().size();
    engine.core->Markers().StructureIntarsiaRow();
    const auto& patLines = engine.core->Pages().PatLines();
    // As in weave mode 132, the transfer for the 100 on needle 0 has to be the first line added.
    ASSERT_GE(patLines.size(), lines + 2);
    EXPECT_EQ(compiletest::PlanText(patLines[lines], MarkerRowsWidth).substr(0, 2), "4.");
    // Two areas with an entry and an exit each; the transfer adds no carrier record.
    EXPECT_EQ(engine.Records().size(), 4U);
}

}  // namespace
