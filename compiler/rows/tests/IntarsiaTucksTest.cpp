/*
 * Checks how IntarsiaRows holds a yarn outside its own area: which code a tuck gets, which needles
 * belong to a yarn, and where float and edge tucks land. TuckEngine looks at a single needle,
 * whose loops, options and nearby colours decide the code. FloatEngine sets up a whole row and
 * shows the work colours as text after the tucks are inserted. Both fill the per-needle buffers
 * first, because the calls read and write them by needle.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using compile::IntarsiaRows;
using compile::TuckKind;

constexpr std::uint32_t IntarsiaTucksWidth = 8;
constexpr std::uint32_t IntarsiaTucksRow = 2;
// The one needle the code tests look at. Colour lists such as {0, 0, 0, BackKnit} have four
// entries so that the last one lands on it.
constexpr std::uint32_t Needle = 3;
// Colour 1 knits the front bed, colour 2 the back bed.
using compiletest::BackKnit;
using compiletest::FrontKnit;

class TuckEngine : public compiletest::KnitRowCore {
public:
    // The extra colours and both needle tables get an entry for each needle before a test sets
    // loops or asks for a code.
    TuckEngine() : KnitRowCore(IntarsiaTucksWidth, 1) {
        core->Intarsia().ExtraColors().assign(IntarsiaTucksWidth, 0);
        core->Pages().FrontNeedleTable().Alloc(IntarsiaTucksWidth);
        core->Pages().BackNeedleTable().Alloc(IntarsiaTucksWidth);
        StartAt(IntarsiaTucksRow);
    }

    // Sets both beds each time, so a second call replaces the loops of the first.
    void Loops(bool front, bool back) {
        core->Pages().FrontNeedleTable().SetState(Needle, front ? 1 : 0);
        core->Pages().BackNeedleTable().SetState(Needle, back ? 1 : 0);
    }

    std::uint8_t Code(TuckKind kind, bool edge) {
        return core->Intarsia().GetTuckCode(Needle, kind, edge);
    }
    std::uint8_t Extra() { return core->Intarsia().ExtraColors()[Needle]; }
};

TEST(IntarsiaTucks, TheBedOfTheLoopChoosesTheCode) {
    struct Case {
        bool front;
        bool back;
        std::uint8_t tuck, tuckKnit, edgeTuckKnit;
    };
    // A back loop gives the front loop's code plus one: 8 and 9, 4 and 5, 244 and 245. Without a
    // loop on either bed the code is 0, so no tuck is made.
    for (const Case& c : {Case{true, false, 8, 4, 244}, Case{false, true, 9, 5, 245},
                          Case{false, false, 0, 0, 0}}) {
        TuckEngine engine;
        engine.Loops(c.front, c.back);
        EXPECT_EQ(engine.Code(TuckKind::Tuck, false), c.tuck);
        EXPECT_EQ(engine.Code(TuckKind::TuckKnit, false), c.tuckKnit);
        EXPECT_EQ(engine.Code(TuckKind::TuckKnit, true), c.edgeTuckKnit);
        EXPECT_EQ(engine.Extra(), 0);
    }
}

TEST(IntarsiaTucks, LoopsOnBothBedsFollowTheColourAtTheNeedle) {
    TuckEngine engine;
    engine.Loops(true, true);
    // No colour from the row up: the front loop decides.
    EXPECT_EQ(engine.Code(TuckKind::Tuck, false), 8);
    // The colour is two rows up with nothing in between, so the change from 8 to 9 shows that the
    // search goes on past an empty row.
    engine.pattern.Knit(IntarsiaTucksRow + 2, {0, 0, 0, BackKnit});
    EXPECT_EQ(engine.Code(TuckKind::Tuck, false), 9);
    // Edge tucks that go the other way search downwards.
    engine.Option(compile::OptionIntarsiaPlace, 1);
    // Row 4 still holds the back colour; 8 comes back only because the search now runs down to row
    // 1.
    engine.pattern.Knit(IntarsiaTucksRow - 1, {0, 0, 0, FrontKnit});
    EXPECT_EQ(engine.Code(TuckKind::Tuck, false), 8);
    // The colour the designer drew comes first.
    auto& original = engine.pattern.set.parts[compile::OriginalKnitSlot];
    original.Create(IntarsiaTucksWidth, compiletest::KnitRowCore::Rows, 0);
    // The downward search would still find the front colour in row 1, so the back code 5 has to
    // come from this image.
    original.SetAt(IntarsiaTucksRow, Needle, BackKnit);
    EXPECT_EQ(engine.Code(TuckKind::TuckKnit, false), 5);
}

TEST(IntarsiaTucks, ASplitEdgeTuckGoesOnTheOtherBed) {
    for (const std::int32_t mode : {5, 6}) {
        TuckEngine engine;
        engine.Option(compile::OptionIntarsiaConnect, mode);
        EXPECT_TRUE(engine.core->Intarsia().IsOption22Split());
        engine.Loops(true, false);
        EXPECT_EQ(engine.Code(TuckKind::Tuck, false), 8) << "only edge tucks split";
        // The loop is on the front bed, yet the tuck gets the back code 9, and the needle's extra
        // colour becomes 110. The opposite case gives 8 and 100.
        EXPECT_EQ(engine.Code(TuckKind::Tuck, true), 9);
        EXPECT_EQ(engine.Extra(), 110);
        engine.Loops(false, true);
        // A tuck knit was asked for, but the split answers with the plain tuck 8, not with 4 or
        // 244.
        EXPECT_EQ(engine.Code(TuckKind::TuckKnit, true), 8);
        EXPECT_EQ(engine.Extra(), 100);
    }
    TuckEngine engine;
    engine.Option(compile::OptionIntarsiaConnect, 4);
    EXPECT_FALSE(engine.core->Intarsia().IsOption22Split());
}

TEST(IntarsiaTucks, PairedTransferColoursStay) {
    // Changed in place, needle by needle: 18 and 39 replace the knit colours 1 and 3. The 2 in the
    // row is no paired transfer, so the 1 above it stays; 29 does not fill an empty needle, and
    // 254 is kept.
    std::vector<std::uint8_t> colours{1, 1, 0, 3, 254};
    const std::vector<std::uint8_t> row{18, 2, 29, 39, 1};
    IntarsiaRows::KeepPairedTransferColors(colours, row);
    EXPECT_EQ(colours, (std::vector<std::uint8_t>{18, 1, 0, 39, 254}));
}

TEST(IntarsiaTucks, TheAreaOfAYarn) {
    compiletest::KnitRowCore engine(IntarsiaTucksWidth, 1);
    auto& intarsia = engine.pattern.set.parts[compile::IntarsiaImageSlot];
    auto& jacquard = engine.pattern.set.parts[compile::JacquardImageSlot];
    intarsia.Create(IntarsiaTucksWidth, compiletest::KnitRowCore::Rows, 0);
    jacquard.Create(IntarsiaTucksWidth, compiletest::KnitRowCore::Rows, 0);
    // Only needles 1 to 5 knit. Colour 11 on needles 0 and 6 therefore adds nothing, and the area
    // of yarn 9 is 2 to 4.
    engine.pattern.Knit(IntarsiaTucksRow, {0, 1, 1, 1, 1, 1, 0, 0});
    // Yarn 9 has colour 11; needle 0 has no knit colour.
    for (const std::uint32_t needle : {0U, 2U, 3U, 4U, 6U}) {
        intarsia.SetAt(IntarsiaTucksRow, needle, 11);
    }
    // A jacquard colour on needle 2 takes it out when only plain jacquard needles count, so the
    // area shrinks to 3 to 4.
    jacquard.SetAt(IntarsiaTucksRow, 2, 1);
    using Span = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    const auto area = [&](std::uint8_t yarn, bool plainJacquardOnly) -> Span {
        const auto span =
            engine.core->Intarsia().GetYarnAreaRange(yarn, IntarsiaTucksRow, plainJacquardOnly);
        return span ? Span{{span->first, span->last}} : Span{};
    };
    EXPECT_EQ(area(9, false), (Span{{2, 4}}));
    EXPECT_EQ(area(9, true), (Span{{3, 4}}));
    // The image holds just 0 and 11 in this row, so yarn 1 has no area and the result is empty.
    EXPECT_EQ(area(1, false), Span{});
}

// Yarn 1 (colour 1), first of the yarn list, knits needles 9 to 11 of a
// 12-needle row; yarn 2 knits the rest. Every needle holds a front loop,
// so a tuck knit is 4, a tuck 8 and an edge tuck knit 244.
class FloatEngine : public compiletest::KnitRowCore {
public:
    static constexpr std::uint32_t Needles = 12;

    // The image names the yarn of each needle, while the work colours start with the area of yarn
    // 1 alone. Needles 0 to 8 are left at 0, which makes each inserted tuck visible.
    FloatEngine() : KnitRowCore(Needles, 1) {
        core->Intarsia().ExtraColors().assign(Needles, 0);
        core->Intarsia().WorkColors().assign(Needles, 0);
        core->Planner().PassColors().assign(Needles, 1);
        core->Pages().FrontNeedleTable().Alloc(Needles);
        core->Pages().BackNeedleTable().Alloc(Needles);
        auto& intarsia = pattern.set.parts[compile::IntarsiaImageSlot];
        intarsia.Create(Needles, Rows, 0);
        for (std::uint32_t needle = 0; needle < Needles; ++needle) {
            core->Pages().FrontNeedleTable().SetState(needle, 1);
            intarsia.SetAt(IntarsiaTucksRow, needle, needle >= 9 ? 1 : 2);
        }
        for (std::uint32_t needle = 9; needle < Needles; ++needle) {
            core->Intarsia().WorkColors()[needle] = 1;
        }
        // The calls take an index into this list, not a yarn number. Yarns 3 and 4 have no needles
        // in the image and only provide further places.
        core->Intarsia().IntarsiaYarns() = {1, 3, 4};
        StartAt(IntarsiaTucksRow);
    }

    // The work colours as text: '.' for 0, '+' plain, '*' the area, 'k'
    // a tuck knit, 't' a tuck, 'K' an edge tuck knit.
    std::string Work() const {
        std::string text;
        for (const std::uint8_t colour : core->Intarsia().WorkColors()) {
            switch (colour) {
                case 0:
                    text += '.';
                    break;
                case 16:
                    text += '+';
                    break;
                case 1:
                    text += '*';
                    break;
                case 4:
                    text += 'k';
                    break;
                case 8:
                    text += 't';
                    break;
                case 244:
                    text += 'K';
                    break;
                default:
                    text += '?';
            }
        }
        return text;
    }
};

TEST(IntarsiaTucks, FloatTucksEveryIntervalShiftedByTheYarnsPlace) {
    struct Case {
        std::int32_t option;
        std::size_t k;
        std::string work;
    };
    // Option 3 tucks on every third needle, beginning at the yarn's place: 0, 3, 6 for place 0 and
    // 1, 4, 7 for place 1. Option 12 keeps that interval but uses plain tucks, here on 2, 5 and 8.
    // Options 0 and 19 insert none.
    for (const Case& c :
         {Case{3, 0, "k..k..k..***"}, Case{3, 1, "+k..k..k.***"}, Case{12, 2, "+.t..t..t***"},
          Case{0, 0, ".........***"}, Case{19, 0, ".........***"}}) {
        FloatEngine engine;
        engine.Option(compile::OptionIntarsiaIn, c.option);
        // Moves yarn 1 to place k, so the yarn being held is still the one that knits needles 9 to
        // 11.
        std::swap(engine.core->Intarsia().IntarsiaYarns()[0],
                  engine.core->Intarsia().IntarsiaYarns()[c.k]);
        engine.core->Intarsia().InsertYarnTucks(c.k, 0, 11, true, true);
        EXPECT_EQ(engine.Work(), c.work) << c.option << " " << c.k;
    }
}

TEST(IntarsiaTucks, FloatTucksKeepToTheCarriersSide) {
    FloatEngine engine;
    engine.Option(compile::OptionIntarsiaIn, 2);
    // An interval of 2 from place 0 falls on needles 0, 2, 4, 6 and 8. With the carrier ending on
    // needle 4, only 4, 6 and 8 are tucked, and needle 0 gets code 16.
    engine.core->Pages().CarrierRecords()[0].endNeedle = 4;
    engine.core->Intarsia().InsertYarnTucks(0, 0, 11, true, true);
    EXPECT_EQ(engine.Work(), "+...k.k.k***");
}

TEST(IntarsiaTucks, AnEdgeTuckBesideTheArea) {
    struct Case {
        std::int32_t mode;
        bool fromLeft;
        std::string work;
    };
    // The area begins at needle 9. Modes 1 and 3 tuck right beside it on needle 8, modes 2 and 4
    // leave one needle free and use 7. Modes 1 and 2 give the edge tuck knit 244, modes 3 and 4
    // the tuck 8.
    for (const Case& c : {Case{1, true, "........K***"}, Case{3, true, "........t***"},
                          Case{2, true, ".......K.***"}, Case{4, true, ".......t.***"},
                          Case{1, false, ".........***"}, Case{0, true, ".........***"}}) {
        FloatEngine engine;
        engine.Option(compile::OptionIntarsiaConnect, c.mode);
        engine.core->Intarsia().InsertEdgeTucks(0, 0, 11, c.fromLeft);
        EXPECT_EQ(engine.Work(), c.work) << c.mode << " " << c.fromLeft;
    }
}

}  // namespace
