/*
 * Checks how one PAT line becomes stitch settings on the knitting systems of a page: selector
 * words, action kinds, cam codes, yarn masks and the auxiliary words. The engine parks yarn 1 on
 * the left, and its Generate emits the line and passes it with the colours to
 * GenerateStitchActions. The tests prepare a busy page, a yarn on the wrong side or a fixed
 * system, then look at which system or page took each code. Line numbers count from 1, so the size
 * of PatLines is also the number of the newest line. Pages are emitted with their systems possibly
 * reordered, which matters when an emitted page is read.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::Front;

using compile::tagCntDataPage;
using compile::tagYarnArrayEntry;
using compiletest::CompileFailure;
using compiletest::DumpPage;
using compiletest::Failed;

using compiletest::KnitRow;
using compiletest::KnitUserRow;
using compiletest::KnitWidth;

// Colours of the real colour-action table.
using compiletest::BackKnit;
using compiletest::FrontKnit;
using compiletest::FrontTuck;
constexpr std::uint8_t NoYarnKnit = 15;   // front stitch 1 without yarn
constexpr std::uint8_t NoYarnBack = 17;   // back stitch 1 without yarn
constexpr std::uint8_t NoYarnBoth = 249;  // stitch 1 on both beds without yarn
using compiletest::KnitOverTuck;
constexpr std::uint8_t FrontCam5 = 185;  // front stitch 8: cam 5
constexpr std::uint8_t FrontCam3 = 244;  // front stitch 6: cam 3
using compiletest::NoStitch;

constexpr std::uint32_t YarnOne = 1U << 8;  // yarn 1 as the first yarn of a pair

// A core of `systems` knitting systems compiling row 3 on a fresh odd page,
// with yarn 1 parked on the left, where odd pages start.
class StitchGeneratorStitchEngine : public compiletest::KnitRowCore {
public:
    explicit StitchGeneratorStitchEngine(int systems)
        : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        // The row is started before the yarn is parked and the pairs are set, so these values are
        // the state that Generate meets. The second pair stays empty unless a test sets it.
        StartAt(KnitRow);
        Park(1, 1);
        core->Yarns().SetYarnPairs(YarnOne, 0);
    }

    // Appends `codes` as a PAT line and generates it with `colours`.
    bool Generate(std::string_view codes, const std::vector<std::uint8_t>& colours,
                  const tagYarnArrayEntry* entry = nullptr) {
        const std::vector<std::uint8_t> plan = Plan(codes);
        const std::uint16_t line = Emit(plan);
        // True only if colour 0 is on every needle. One other colour, even one without stitches,
        // makes the pass count as not empty, and the generator treats the two differently.
        const bool empty = std::all_of(colours.begin(), colours.end(),
                                       [](std::uint8_t colour) { return colour == 0; });
        // Three different values, so a test can tell which argument ends up in which auxiliary
        // word: 0x71 in C, 0x72 in D, 0x73 in E.
        return core->Stitching().GenerateStitchActions(empty, colours, plan, line, entry, 0x71,
                                                       0x72, 0x73);
    }

    // System `system` knits an earlier PAT line of row 2 on the front bed.
    std::uint16_t HoldsEarlierRow(int system) {
        // Emitting a real line gives the earlier row its own number, which differs from the line
        // that Generate appends later.
        const std::uint16_t line = Emit(Plan("1111"));
        Page().SetPatLine(system, Front, line);
        Page().SetPatLine(system, Back, line);
        Page().SetSelectWord(system, Front, 1, Bit(1));
        Page().SetActionKind(system, Front, 1);
        // The source row is what ties the system to row 2, so function lines set for that row
        // apply to what the system holds.
        Page().SetSourceRow(system, KnitRow - 1, true);
        return line;
    }

    std::size_t Pages() const { return core->Pages().Emitted().size(); }
    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

private:
    int m_systems;
};

// An empty pass selects no needles but still has to be recorded. It takes the lowest system whose
// front line is free, and when both are taken the page is emitted and system 1 of the next page
// gets the line.
TEST(StitchGenerator, AnEmptyPassPutsItsLineOnTheFirstSystemWithoutAFrontLine) {
    const struct {
        const char* name;
        int busy;  // systems 1 to busy already hold a front PAT line
        int system;
        std::size_t pages;
    } cases[] = {
        {"a free page", 0, 1, 0},
        {"system 1 taken", 1, 2, 0},
        {"every system taken", 2, 1, 1},
    };
    for (const auto& c : cases) {
        StitchGeneratorStitchEngine engine(2);
        for (int system = 1; system <= c.busy; ++system) {
            // Each busy system gets a line of its own, on the front bed only.
            engine.Page().SetPatLine(system, Front, engine.Emit(engine.Plan("1")));
        }
        EXPECT_TRUE(engine.Generate("111", engine.Colours(0))) << c.name;
        // Taken after Generate, when the newest line is the one under test.
        const auto line = static_cast<std::uint16_t>(engine.core->Pages().PatLines().size());
        const tagCntDataPage& page = engine.Page();
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
        EXPECT_EQ(page.GetPatLine(c.system, Front), line) << c.name;
        EXPECT_EQ(page.GetPatLine(c.system, Back), line) << c.name;
        EXPECT_EQ(page.GetRowNo(c.system, true), KnitRow) << c.name;
        EXPECT_EQ(page.GetSourceRow(c.system, true), KnitRow) << c.name;
        EXPECT_TRUE(page.IsSystemSelectEmpty(c.system)) << c.name;
        EXPECT_EQ(page.GetActionKind(c.system, Front), 0) << c.name;
        EXPECT_EQ(page.GetYarnMask(c.system), 0u) << c.name;
        EXPECT_EQ(page.GetSystemAuxC(c.system), 0) << c.name;
        // Words C and G keep 0, although Generate passes 0x71 for C: an empty pass leaves them
        // out.
        EXPECT_EQ(page.GetSystemAuxG(c.system), 0) << c.name << ": not assembled";
        EXPECT_EQ(engine.SideOf(1), 1) << c.name << ": no yarn moves";
    }
}

// The colour of the leftmost needle decides for the whole code. In the second case needles 1 and 2
// would knit, but needle 0 has no stitch, so code 1 is dropped completely.
TEST(StitchGenerator, CodesWithoutStitchesWriteNothing) {
    const struct {
        const char* name;
        const char* codes;
        std::vector<std::uint8_t> colours;
    } cases[] = {
        {"colours without stitches", "111", {NoStitch, NoStitch, NoStitch}},
        {"a code whose leftmost colour has none", "111", {NoStitch, FrontKnit, FrontKnit}},
    };
    for (const auto& c : cases) {
        StitchGeneratorStitchEngine engine(1);
        // A copy and not a reference, since it must keep the state from before the call.
        const tagCntDataPage before = engine.Page();
        std::vector<std::uint8_t> colours = engine.Colours(0);
        std::copy(c.colours.begin(), c.colours.end(), colours.begin());
        EXPECT_TRUE(engine.Generate(c.codes, colours)) << c.name;
        EXPECT_EQ(engine.Page(), before) << c.name << "\n" << engine.Dump();
        EXPECT_EQ(engine.Pages(), 0u) << c.name;
    }
}

// A knit selects its needles through selector 1 and sets an action kind; the cam stitches use
// selector 0 and set a cam code with kind 0. KnitOverTuck does both, kind 3 on the front and cam 4
// on the back, and so has two entries.
TEST(StitchGenerator, EachStitchCodeWritesItsBed) {
    const struct {
        const char* name;
        std::uint8_t colour;
        bool front;
        int selector;
        std::uint16_t kind;
        std::uint16_t cam;
    } beds[] = {
        {"front knit", FrontKnit, Front, 1, 1, 0},
        {"back knit", BackKnit, Back, 1, 1, 0},
        {"front stitch 4", FrontTuck, Front, 0, 0, 1},
        {"front stitch 6", FrontCam3, Front, 0, 0, 3},
        {"front stitch 3", KnitOverTuck, Front, 1, 3, 0},
        {"back stitch 7", KnitOverTuck, Back, 0, 0, 4},
    };
    for (const auto& c : beds) {
        StitchGeneratorStitchEngine engine(2);
        ASSERT_TRUE(engine.Generate("..11", engine.Pass({0, 0, c.colour, c.colour})));
        const tagCntDataPage& page = engine.Page();
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(page.GetSelectWord(1, c.front, c.selector), Bit(1)) << c.name;
        // 1 - selector is the other selector word of the same bed, which must stay clear.
        EXPECT_EQ(page.GetSelectWord(1, c.front, 1 - c.selector), 0) << c.name;
        EXPECT_EQ(page.GetActionKind(1, c.front), c.kind) << c.name;
        EXPECT_EQ(page.GetCamCode(1, c.front), c.cam) << c.name;
        // The line is recorded for both beds, even when the colour stitches on one of them only.
        EXPECT_EQ(page.GetPatLine(1, Front), 1) << c.name;
        EXPECT_EQ(page.GetPatLine(1, Back), 1) << c.name;
        EXPECT_EQ(page.GetYarnMask(1), 1u) << c.name;
        EXPECT_EQ(page.GetRowNo(1, true), KnitRow) << c.name;
        EXPECT_EQ(page.GetSystemAuxC(1), 0x71) << c.name;
        EXPECT_EQ(page.GetSystemAuxD(1), 0x72) << c.name;
        EXPECT_EQ(page.GetSystemAuxE(1), 0x73) << c.name;
        // The word holds the first needle plus one: the codes begin at needle 2, which gives 3.
        EXPECT_EQ(page.GetSystemAuxG(1), 3) << c.name << ": assembled from needle 2";
        // The code fitted on system 1, so system 2 has to be untouched.
        EXPECT_EQ(page.GetPatLine(2, Back), 0) << c.name;
    }
}

// Runs both orders because the result must not depend on which code arrives first: kinds 3 and 1
// on one system give 3, whether the 3 is there already or comes second.
TEST(StitchGenerator, AddedCodesKeepTheLargerKindAndTheStartedYarns) {
    for (const auto& colours : {std::vector<std::uint8_t>{KnitOverTuck, FrontKnit},
                                std::vector<std::uint8_t>{FrontKnit, KnitOverTuck}}) {
        StitchGeneratorStitchEngine engine(1);
        ASSERT_TRUE(engine.Generate("12", engine.Pass({colours[0], colours[1]})));
        const tagCntDataPage& page = engine.Page();
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(page.GetActionKind(1, Front), 3);
        EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(1) | Bit(2));
        EXPECT_EQ(page.GetYarnMask(1), 1u);
        // Side 2 is where a single crossing from the left ends. Adding code 2 to the started
        // system must not move the yarn again.
        EXPECT_EQ(engine.SideOf(1), 2) << "the yarn moved once, when system 1 started";
    }
}

TEST(StitchGenerator, AColourWithoutYarnStartsWithNoCarrierAndSwapsThePairs) {
    StitchGeneratorStitchEngine engine(1);
    // Pair B gets the nonzero value 2, so that both directions of the exchange can be seen.
    engine.core->Yarns().SetYarnPairs(YarnOne, 2);
    ASSERT_TRUE(engine.Generate("1", engine.Pass({NoYarnKnit})));
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(1)) << engine.Dump();
    EXPECT_EQ(engine.Page().GetYarnMask(1), 0u);
    EXPECT_EQ(engine.core->Yarns().GetYarnPairA(), 2u);
    EXPECT_EQ(engine.core->Yarns().GetYarnPairB(), YarnOne);
    EXPECT_EQ(engine.SideOf(1), 1);
}

// Code 1 sets cam 1 on the front bed, and code 2 asks for cam 5 on the same bed. Code 2 begins at
// needle 2 and the message says 3, so needles are reported counting from 1.
TEST(StitchGenerator, ACamConflictNamesTheLeftmostNeedleOfTheCode) {
    StitchGeneratorStitchEngine engine(1);
    EXPECT_EQ(CompileFailure([&] {
                  engine.Generate(".122", engine.Pass({0, FrontTuck, FrontCam5, FrontCam5}));
              }),
              (Failed{20, {KnitUserRow, 3}}));
}

// Whether the racked page can take the pass depends on beds and systems together. With one system
// a front pass fits and a back pass does not; with two systems the back pass fits, but a pass on
// both beds still needs a new page. The colours are yarnless, so yarn sides play no part.
TEST(StitchGenerator, APageRackedForAFollowUpPassTakesOnlyPassesOfOneBed) {
    const struct {
        const char* name;
        int systems;
        std::uint8_t colour;
        std::size_t pages;
    } cases[] = {
        {"one system, front only", 1, NoYarnKnit, 0},
        {"one system, back only", 1, NoYarnBack, 1},
        {"two systems, back only", 2, NoYarnBack, 0},
        {"two systems, both beds", 2, NoYarnBoth, 1},
    };
    for (const auto& c : cases) {
        StitchGeneratorStitchEngine engine(c.systems);
        engine.Page().SetWord(compile::CntWord::FollowUpCode, 3);
        ASSERT_TRUE(engine.Generate("1", engine.Pass({c.colour}))) << c.name;
        EXPECT_EQ(engine.Pages(), c.pages) << c.name << "\n" << engine.Dump();
        // The comparison yields the bed to look at: back for NoYarnBack, front for the other
        // colours.
        EXPECT_NE(engine.Page().GetSelectWord(1, c.colour != NoYarnBack, 1), 0) << c.name;
    }
}

// Yarn 1 waits on the right while the odd page starts from the left. An empty page is emitted to
// turn the direction, and the code is knitted on page 2, after which the yarn is on the left.
TEST(StitchGenerator, YarnsOnTheWrongSideStartTheCodeOnTheNextPage) {
    // An entry names the system that has to take the colour, so the code lands on system 2 even
    // though system 1 is free.
    const tagYarnArrayEntry toSystem2{.system = 2, .colour = 1, .yarn = 1, .secondYarn = 0};
    const struct {
        const char* name;
        const tagYarnArrayEntry* entry;
        int system;
    } cases[] = {
        {"no yarn entry", nullptr, 1},
        {"an entry for system 2", &toSystem2, 2},
    };
    for (const auto& c : cases) {
        StitchGeneratorStitchEngine engine(2);
        engine.Park(1, 2);
        ASSERT_TRUE(engine.Generate("1", engine.Pass({FrontKnit}), c.entry)) << c.name;
        SCOPED_TRACE(engine.Dump());
        ASSERT_EQ(engine.Pages(), 1u) << c.name;
        EXPECT_TRUE(engine.core->Pages().Emitted()[0].IsPageEmpty()) << c.name;
        EXPECT_EQ(engine.core->Pages().PageNo(), 2) << c.name;
        EXPECT_EQ(engine.Page().GetSelectWord(c.system, Front, 1), Bit(1)) << c.name;
        EXPECT_EQ(engine.Page().GetYarnMask(c.system), 1u) << c.name;
        EXPECT_EQ(engine.SideOf(1), 1) << c.name;
    }
}

// Each failure is a number with its message arguments. Only the yarn on neither side carries the
// row; the two system failures, both number 2, have no arguments.
TEST(StitchGenerator, FailuresNameTheRow) {
    const tagYarnArrayEntry toSystem3{.system = 3, .colour = 1, .yarn = 1, .secondYarn = 0};
    const struct {
        const char* name;
        int systems;
        std::uint8_t side;  // of yarn 1
        const tagYarnArrayEntry* entry;
        Failed failure;
    } cases[] = {
        {"a yarn on neither side", 1, 0, nullptr, {4, {KnitUserRow}}},
        {"an entry for a system the page lacks", 2, 2, &toSystem3, {2, {}}},
        {"a machine of five systems", 5, 1, nullptr, {2, {}}},
    };
    for (const auto& c : cases) {
        StitchGeneratorStitchEngine engine(c.systems);
        engine.Park(1, c.side);
        EXPECT_EQ(CompileFailure([&] { engine.Generate("1", engine.Pass({FrontKnit}), c.entry); }),
                  c.failure)
            << c.name;
        EXPECT_EQ(engine.Page().GetPatLine(3, Back), 0) << c.name;
    }
}

// System 2 is free, but the fixed row may not use it. System 1 is held by the earlier row, so the
// page is emitted and the code starts on system 1 of the next page.
TEST(StitchGenerator, ARowWithAFixedSystemIsPlacedOnSystemOneOnly) {
    StitchGeneratorStitchEngine engine(2);
    engine.Func(KnitRow, 15, 7, 2);
    engine.HoldsEarlierRow(1);
    ASSERT_TRUE(engine.Generate("1", engine.Pass({NoYarnKnit})));
    SCOPED_TRACE(engine.Dump());
    ASSERT_EQ(engine.Pages(), 1u);
    const auto line = static_cast<std::uint16_t>(engine.core->Pages().PatLines().size());
    // Looks at both systems because emitting may have swapped them.
    for (int system = 1; system <= 2; ++system) {
        EXPECT_NE(engine.core->Pages().Emitted()[0].GetPatLine(system, Back), line) << system;
    }
    EXPECT_EQ(engine.Page().GetPatLine(1, Back), line);
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(1));
}

// System 1 holds row 2, which asks for function line 8 item 3: a tuck may
// not join it, so the tuck code finds no system after the knit code went
// to system 2.
TEST(StitchGenerator, EverySystemThatTookACodeIsAssembledBeforeThePageIsEmitted) {
    StitchGeneratorStitchEngine engine(2);
    engine.HoldsEarlierRow(1);
    engine.Func(KnitRow - 1, 8, 3, 1);
    // Code 1 on needle 2 goes to system 2. Code 2 on needle 3 then fits neither system, which
    // forces the page out while system 2 is still open; it must be assembled first or its words
    // would be lost with the page.
    ASSERT_TRUE(engine.Generate("..12", engine.Pass({0, 0, FrontKnit, KnitOverTuck})));
    SCOPED_TRACE(engine.Dump());
    ASSERT_EQ(engine.Pages(), 1u);
    // The odd page was emitted with its systems in reverse order.
    const tagCntDataPage& emitted = engine.core->Pages().Emitted()[0];
    const auto line = static_cast<std::uint16_t>(engine.core->Pages().PatLines().size());
    // Confirms that emitted system 1 is the former system 2, since only that one carries the new
    // line. The checks below would otherwise read the earlier row.
    ASSERT_EQ(emitted.GetPatLine(1, Back), line);
    EXPECT_EQ(emitted.GetSelectWord(1, Front, 1), Bit(1));
    EXPECT_EQ(emitted.GetSystemAuxG(1), 3) << "the system was assembled";
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(2));
    // Needle 3 plus one, counted for the new page alone.
    EXPECT_EQ(engine.Page().GetSystemAuxG(1), 4);
    EXPECT_EQ(engine.Page().GetYarnMask(1), 1u);
}

}  // namespace
