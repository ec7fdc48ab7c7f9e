/*
 * Checks how an intarsia pass, knitting with a main yarn and a partner, claims a system on the
 * current page or emits pages until one can take it. Each test parks the yarns on the left, may
 * fill part of the page, and then runs the pass over a freshly appended PAT line. Such preparation
 * has to come first, because the pass picks its system by what the page already holds. The
 * assertions read the page that is current afterwards, and the count of emitted pages tells how
 * many were passed over.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::CompileFailure;
using compiletest::DumpPage;
using compiletest::Failed;
using compiletest::Front;

namespace CntWord = compile::CntWord;
using compile::tagCntDataPage;

using compiletest::KnitRow;
using compiletest::KnitUserRow;
using compiletest::KnitWidth;
// A pass with stitches leaves this value in the system's AuxE; one without stitches leaves 0
// there.
constexpr std::uint16_t SideMark = 2;

// Colours of the real colour-action table.
using compiletest::BothKnit;
using compiletest::FrontKnit;
constexpr std::uint8_t KnitAndTuck = 6;  // front stitch 1, back stitch 4: cam 1
using compiletest::KnitOverTuck;
using compiletest::NoStitch;

// A core of `systems` knitting systems compiling row 3 on a fresh odd page,
// with yarns 3 and 5 parked on the left, where odd pages start.
class IntarsiaEngine : public compiletest::KnitRowCore {
public:
    explicit IntarsiaEngine(int systems) : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        StartAt(KnitRow);
        Park(3, 1);
        Park(5, 1);
    }

    // The line number is stored before the pass runs, so tests can compare it with the lines the
    // systems hold. The span from 0 to KnitWidth offers the pass the whole row.
    bool Generate(std::string_view codes, const std::vector<std::uint8_t>& colours,
                  std::uint8_t yarn = 3, std::uint8_t partner = 5) {
        const std::vector<std::uint8_t> plan = Plan(codes);
        line = Emit(plan);
        return core->Coloring().GenerateIntarsiaActions(yarn, partner, colours,
                                                        {plan, 0, KnitWidth}, line, SideMark);
    }

    std::size_t Pages() const { return core->Pages().Emitted().size(); }
    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

    std::uint16_t line = 0;

private:
    int m_systems;
};

// With 0 or 1 systems busy, the pass takes the next free one. With 2 the page is emitted and
// system 1 of the new page takes the line; as no yarn is needed, one new page is enough and yarn 3
// stays on side 1.
TEST(IntarsiaGenerator, APassWithoutStitchesOnlyTakesItsLine) {
    for (const int busy : {0, 1, 2}) {
        IntarsiaEngine engine(2);
        for (int system = 1; system <= busy; ++system) {
            // A front PAT line alone, without a kind or select word, already makes the system
            // count as taken.
            engine.Page().SetPatLine(system, Front, engine.Emit(engine.Plan("1")));
        }
        ASSERT_TRUE(engine.Generate("11", engine.Pass({NoStitch, NoStitch})));
        const int system = busy == 2 ? 1 : busy + 1;
        const tagCntDataPage& page = engine.Page();
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), busy == 2 ? 1u : 0u);
        EXPECT_EQ(page.GetPatLine(system, Back), engine.line);
        EXPECT_EQ(page.GetRowNo(system, true), KnitRow);
        EXPECT_TRUE(page.IsSystemSelectEmpty(system));
        EXPECT_EQ(page.GetYarnMask(system), 0u);
        EXPECT_EQ(page.GetSystemAuxE(system), 0);
        EXPECT_EQ(page.GetWord(CntWord::TickFlag), 0);
        EXPECT_EQ(engine.SideOf(3), 1);
    }
}

TEST(IntarsiaGenerator, ThePassOpensOneSystemWithBothYarns) {
    IntarsiaEngine engine(2);
    ASSERT_TRUE(engine.Generate("1.2", engine.Pass({FrontKnit, 0, KnitAndTuck})));
    const tagCntDataPage& page = engine.Page();
    SCOPED_TRACE(engine.Dump());
    // Code 1 knits on the front only and code 2 works both beds, so the front word holds both bits
    // and the back word of selector 0 holds code 2 alone.
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(1) | Bit(2));
    EXPECT_EQ(page.GetActionKind(1, Front), 1);
    EXPECT_EQ(page.GetSelectWord(1, Back, 0), Bit(2));
    EXPECT_EQ(page.GetCamCode(1, Back), 1);
    EXPECT_EQ(page.GetPatLine(1, Front), engine.line);
    EXPECT_EQ(page.GetPatLine(1, Back), engine.line);
    // Yarn n is bit n - 1: yarn 3 gives 0x04 and yarn 5 gives 0x10, together 0x14.
    EXPECT_EQ(page.GetYarnMask(1), 0x14u);
    EXPECT_EQ(page.GetSystemAuxE(1), SideMark);
    EXPECT_EQ(page.GetWord(CntWord::TickFlag), 1);
    EXPECT_EQ(page.GetSystemAuxH(1), 3) << "assembled to needle 2";
    EXPECT_EQ(page.GetPatLine(2, Back), 0);
    EXPECT_EQ(engine.SideOf(3), 2);
    EXPECT_EQ(engine.SideOf(5), 2);
}

TEST(IntarsiaGenerator, AJoinedCodeKeepsTheLargerKind) {
    IntarsiaEngine engine(1);
    // The larger kind comes first, so letting the last code overwrite it would leave 1 instead of
    // 3.
    ASSERT_TRUE(engine.Generate("12", engine.Pass({KnitOverTuck, FrontKnit})));
    EXPECT_EQ(engine.Page().GetActionKind(1, Front), 3) << engine.Dump();
}

// The yarns stand where odd pages start, so a pass refused on page 1 opens
// system 1 of page 3.
TEST(IntarsiaGenerator, PassesThatFindNoSystemOpenSystemOneOfANewPage) {
    // A refusal costs 2 pages because page 2 starts on the side where the yarns are not and is
    // emitted as well; 0 means that page 1 took the pass.
    const struct {
        const char* name;
        int systems;
        std::uint8_t colour;
        bool followUp;
        bool fixedRow;
        std::size_t pages;
    } cases[] = {
        {"a page racked for a follow-up pass", 1, FrontKnit, true, false, 2},
        {"plain knit beside another system's transfers", 3, BothKnit, false, false, 2},
        {"front knit beside them", 3, FrontKnit, false, false, 0},
        {"a fixed row that system 1 refuses", 2, FrontKnit, false, true, 2},
    };
    for (const auto& c : cases) {
        IntarsiaEngine engine(c.systems);
        if (c.followUp) {
            engine.Page().SetWord(CntWord::FollowUpCode, 3);
        }
        if (c.fixedRow) {
            engine.Func(KnitRow, 15, 7, 2);
            // System 2 is still free, but a fixed row does not move on to it.
            engine.Page().SetActionKind(1, Front, 2);
        } else if (c.systems == 3) {
            engine.Page().SetActionKind(3, Back, 2);
        }
        ASSERT_TRUE(engine.Generate("1", engine.Pass({c.colour}))) << c.name;
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
        EXPECT_EQ(engine.Page().GetPatLine(1, Back), engine.line) << c.name;
        EXPECT_EQ(engine.Page().GetYarnMask(1), 0x14u) << c.name;
    }

    IntarsiaEngine asked(3);
    // The page is that of the refused plain knit case above, so the different result comes from
    // the function line alone.
    asked.Func(KnitRow, 21, 1, 1);
    asked.Page().SetActionKind(3, Back, 2);
    ASSERT_TRUE(asked.Generate("1", asked.Pass({BothKnit})));
    EXPECT_EQ(asked.Pages(), 0u) << "function line 21 lets plain knit beside transfers";
}

// Failure 5 comes after two emitted pages, one for each starting side, neither of which offers a
// usable pair of yarns. Failure 17 is raised before a page goes out and carries the yarn number.
TEST(IntarsiaGenerator, Failures) {
    const struct {
        const char* name;
        std::uint8_t yarn;
        std::uint8_t partner;
        Failed failure;
        std::size_t pages;
    } cases[] = {
        {"the partner on the other side", 3, 6, {5, {KnitUserRow}}, 2},
        {"no yarns", 0, 0, {5, {KnitUserRow}}, 2},
        {"a yarn above 32", 33, 0, {17, {KnitUserRow, 33}}, 0},
    };
    for (const auto& c : cases) {
        IntarsiaEngine engine(1);
        engine.Park(6, 2);
        EXPECT_EQ(CompileFailure(
                      [&] { engine.Generate("1", engine.Pass({FrontKnit}), c.yarn, c.partner); }),
                  c.failure)
            << c.name;
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
    }
}

}  // namespace
