/*
 * Tests how a pair of bed plans becomes the actions of a knitting system on a machine page. The
 * engine appends the plans as PAT lines and hands them to the generator, which enters line
 * numbers, selections, action kinds, cam codes and yarns for one system. Entry, options, yarn
 * sides and page are shared state: a test changes them before it generates, and the generator
 * itself moves yarns and may go on to new pages. The checks read the page that is current at the
 * end and count the pages emitted on the way.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::CompileFailure;
using compiletest::DumpPage;
using compiletest::Failed;
using compiletest::Front;

using compile::tagCntDataPage;
using compile::tagYarnArrayEntry;

using compiletest::KnitRow;
using compiletest::KnitUserRow;
using compiletest::KnitWidth;
constexpr std::uint16_t PassFlags = 3;

// A core of `systems` knitting systems compiling row 3 on a fresh odd page,
// with yarns 1 and 3 parked on the left, where odd pages start.
class ColorPassEngine : public compiletest::KnitRowCore {
public:
    explicit ColorPassEngine(int systems, std::uint32_t width = KnitWidth)
        : KnitRowCore(width, systems), m_systems(systems) {
        StartAt(KnitRow);
        Park(1, 1);
        Park(3, 1);
    }

    // Appends the two plans as PAT lines and generates working copies.
    bool Generate(std::string_view front, std::string_view back) {
        std::vector<std::uint8_t> frontPlan = Plan(front);
        std::vector<std::uint8_t> backPlan = Plan(back);
        // The front line goes first and its number is kept. The back line follows directly, so the
        // tests expect it at line + 1; the generator is given the front number alone.
        line = Emit(frontPlan);
        Emit(backPlan);
        return core->Coloring().GenerateSystemColorActions(entry, frontPlan, backPlan, line,
                                                           PassFlags);
    }
    // The same with the plans merged into one PAT line.
    bool GenerateCombined(std::string_view front, std::string_view back,
                          std::string_view combined) {
        std::vector<std::uint8_t> frontPlan = Plan(front);
        std::vector<std::uint8_t> backPlan = Plan(back);
        const std::vector<std::uint8_t> combinedPlan = Plan(combined);
        // One line serves both beds, so the tests expect its number on the front and on the back.
        // The separate plans are still passed: they tell which bed acts at a needle, while the
        // combined code is what gets selected.
        line = Emit(combinedPlan);
        return core->Coloring().GenerateSystemColorActionsEx(entry, frontPlan, backPlan,
                                                             combinedPlan, line, PassFlags);
    }

    // The page being filled is not counted, so 0 means the pass went onto the page it started on.
    std::size_t Pages() const { return core->Pages().Emitted().size(); }
    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

    // Tests change this before generating, and the generator may rewrite its system when the pass
    // goes to a new page.
    tagYarnArrayEntry entry{.system = 1, .colour = 7, .yarn = 1, .secondYarn = 0};
    std::uint16_t line = 0;

private:
    int m_systems;
};

TEST(ColorPassGenerator, APassWithoutCodesOnlyTakesItsLines) {
    // Blank plans still claim a system: PAT lines and row number are entered, while selection,
    // yarn mask and flags stay empty. A system holding a front PAT line is taken, so the pass goes
    // to system 2, or to system 1 of a new page when both are taken. One new page is enough here,
    // since no yarn has to start from the right side.
    const struct {
        const char* name;
        bool combined;
        int busy;  // systems 1 to busy already hold a front PAT line
        int system;
        std::size_t pages;
    } cases[] = {
        {"two plans on a free page", false, 0, 1, 0},
        {"combined, system 1 taken", true, 1, 2, 0},
        {"every system taken", false, 2, 1, 1},
    };
    for (const auto& c : cases) {
        ColorPassEngine engine(2);
        for (int system = 1; system <= c.busy; ++system) {
            engine.Page().SetPatLine(system, Front, engine.Emit(engine.Plan("1")));
        }
        ASSERT_TRUE(c.combined ? engine.GenerateCombined("", "", "") : engine.Generate("", ""));
        const tagCntDataPage& page = engine.Page();
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
        EXPECT_EQ(page.GetPatLine(c.system, Front), engine.line) << c.name;
        EXPECT_EQ(page.GetPatLine(c.system, Back), engine.line + (c.combined ? 0 : 1)) << c.name;
        EXPECT_EQ(page.GetRowNo(c.system, true), KnitRow) << c.name;
        EXPECT_TRUE(page.IsSystemSelectEmpty(c.system)) << c.name;
        EXPECT_EQ(page.GetYarnMask(c.system), 0u) << c.name;
        EXPECT_EQ(page.GetSystemAuxD(c.system), 0) << c.name;
        EXPECT_EQ(engine.SideOf(1), 1) << c.name << ": no yarn moves";
    }
}

TEST(ColorPassGenerator, EachPlanCodeActsOnItsBed) {
    // Plan digits are hexadecimal, so b, c and f are codes 11, 12 and 15. Knits and the mark
    // select through word 1 with action kind 1 and cam code 0. Tucks and the other stitches select
    // through word 0 with kind 0 and cam codes 1 to 3. The unused word and the other bed have to
    // stay empty.
    const struct {
        const char* name;
        const char* front;
        const char* back;
        bool onFront;
        int code;
        int selector;
        std::uint16_t kind;
        std::uint16_t cam;
    } cases[] = {
        {"front knit", "..1", "", Front, 1, 1, 1, 0},
        {"front tuck", "..4", "", Front, 4, 0, 0, 1},
        {"front stitch 5", "..b", "", Front, 11, 0, 0, 2},
        {"front stitch 6", "..6", "", Front, 6, 0, 0, 3},
        {"back knit", "", "..2", Back, 2, 1, 1, 0},
        {"back tuck", "", "..5", Back, 5, 0, 0, 1},
        {"back stitch 5", "", "..c", Back, 12, 0, 0, 2},
        {"back stitch 6", "", "..7", Back, 7, 0, 0, 3},
        {"knit mark on the back", "", "..f", Back, 15, 1, 1, 0},
        {"knit mark on the front", "..f", "", Front, 15, 1, 1, 0},
    };
    for (const auto& c : cases) {
        ColorPassEngine engine(2);
        // Yarn 1 is the lowest bit of the yarn mask, so yarns 1 and 3 give 0b101. Both are carried
        // from side 1 to side 2 by the pass.
        engine.entry.secondYarn = 3;
        ASSERT_TRUE(engine.Generate(c.front, c.back)) << c.name;
        const tagCntDataPage& page = engine.Page();
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(page.GetSelectWord(1, c.onFront, c.selector), Bit(c.code)) << c.name;
        EXPECT_EQ(page.GetSelectWord(1, c.onFront, 1 - c.selector), 0) << c.name;
        EXPECT_EQ(page.GetActionKind(1, c.onFront), c.kind) << c.name;
        EXPECT_EQ(page.GetCamCode(1, c.onFront), c.cam) << c.name;
        EXPECT_TRUE(page.GetSelectWord(1, !c.onFront, 0) == 0 &&
                    page.GetSelectWord(1, !c.onFront, 1) == 0)
            << c.name;
        EXPECT_EQ(page.GetPatLine(1, Front), engine.line) << c.name;
        EXPECT_EQ(page.GetPatLine(1, Back), engine.line + 1) << c.name;
        EXPECT_EQ(page.GetYarnMask(1), 0b101u) << c.name << ": yarns 1 and 3";
        EXPECT_EQ(page.GetRowNo(1, true), KnitRow) << c.name;
        EXPECT_EQ(page.GetSystemAuxD(1), PassFlags) << c.name;
        // The needle is stored counted from 1: the code stands at index 2 and the page holds 3.
        EXPECT_EQ(page.GetSystemAuxG(1), 3) << c.name << ": assembled from needle 2";
        EXPECT_EQ(engine.SideOf(1), 2) << c.name;
        EXPECT_EQ(engine.SideOf(3), 2) << c.name;
    }
}

// Back-bed codes on the front plan, and front-bed codes on the back plan,
// name no stitch there.
TEST(ColorPassGenerator, ACodeOutsideItsBedsTableDoesNothing) {
    ColorPassEngine engine(1);
    // The whole page is compared with a copy taken before the pass. Unlike blank plans, plans made
    // up of the other bed's codes do not even enter their PAT lines.
    const tagCntDataPage before = engine.Page();
    ASSERT_TRUE(engine.Generate("25c7", "14b6"));
    EXPECT_EQ(engine.Page(), before) << engine.Dump();
    EXPECT_EQ(engine.SideOf(1), 1);
}

TEST(ColorPassGenerator, LaterCodesJoinTheSystemThatStartedThePass) {
    ColorPassEngine engine(2);
    // The front knits at needles 0 and 3 share one bit and the tucks at 2 and 5 another; the back
    // adds its codes at 1, 3 and 5. All of them join system 1, so system 2 stays free.
    ASSERT_TRUE(engine.Generate("1.41.4", ".2.2.5"));
    const tagCntDataPage& page = engine.Page();
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(1)) << "a code of many needles is one bit";
    EXPECT_EQ(page.GetSelectWord(1, Front, 0), Bit(4));
    EXPECT_EQ(page.GetCamCode(1, Front), 1);
    EXPECT_EQ(page.GetSelectWord(1, Back, 1), Bit(2));
    EXPECT_EQ(page.GetSelectWord(1, Back, 0), Bit(5));
    EXPECT_EQ(page.GetPatLine(2, Front), 0);
    EXPECT_EQ(engine.SideOf(1), 2) << "the yarn moved once, when system 1 started";
    EXPECT_EQ(page.GetSystemAuxH(1), 6) << "assembled to needle 5";
}

// Needles two by two: a pair like the one before it on every plan places
// nothing new, one that differs on any plan does.
TEST(ColorPassGenerator, APairNewOnAnyPlanPlacesItsCodes) {
    ColorPassEngine twoPlans(1);
    // The pairs are needles 0-1 and 2-3. The front reads 11 both times and the back goes from
    // blank to 22, so comparing the front alone would lose the back knit.
    ASSERT_TRUE(twoPlans.Generate("1111", "..22"));
    EXPECT_EQ(twoPlans.Page().GetSelectWord(1, Back, 1), Bit(2)) << twoPlans.Dump();

    ColorPassEngine combined(1);
    // Both bed plans repeat here, and the combined plan alone changes, from 33 to 11.
    ASSERT_TRUE(combined.GenerateCombined("1111", "2222", "3311"));
    EXPECT_EQ(combined.Page().GetSelectWord(1, Front, 1), Bit(3) | Bit(1)) << combined.Dump();

    // The same far along a wide row, where pairs are compared many at once.
    constexpr std::uint32_t Wide = 80;
    const std::string knits(Wide, '1');
    ColorPassEngine farOnBack(1, Wide);
    ASSERT_TRUE(farOnBack.Generate(knits, std::string(51, '.') + "5"));
    EXPECT_EQ(farOnBack.Page().GetSelectWord(1, Back, 0), Bit(5)) << farOnBack.Dump();

    ColorPassEngine farOnCombined(1, Wide);
    // Sixty-one 3s put the change inside a pair: needle 60 still has the old code, needle 61 the
    // new one.
    ASSERT_TRUE(farOnCombined.GenerateCombined(knits, std::string(Wide, '2'),
                                               std::string(61, '3') + std::string(19, '1')));
    EXPECT_EQ(farOnCombined.Page().GetSelectWord(1, Front, 1), Bit(3) | Bit(1))
        << farOnCombined.Dump();
}

// A code new to the pass far along a wide row, past blocks of pairs whose
// codes are all placed, is placed: at an even and at an odd needle, on
// either bed, by its combined code alone, and after more codes than the
// pass compares at once.
TEST(ColorPassGenerator, ACodeNewFarAlongIsPlaced) {
    // Pairs are compared sixteen at a time from pair 1 on: the codes below
    // stand within the second and third sixteen.
    constexpr std::size_t Wide = 100;
    // Takes the plan by value, so the string passed in stays unchanged for the next case.
    const auto with = [](std::string plan, std::size_t needle, char code) {
        plan[needle] = code;
        return plan;
    };
    // Needles 0 to 29 of the front alternate a knit and a tuck over 15
    // combined codes: 30 codes placed.
    std::string manyFront(Wide, '1');
    std::string manyCombined(Wide, '3');
    // Each combined code covers a knit and a tuck: needles 0 and 1 get code 0, needles 28 and 29
    // code f. The digit e is left out so that it is still new at needle 70. From needle 30 on, the
    // plain 1 with combined code 3 is already known from needle 6.
    for (std::size_t needle = 0; needle < 30; ++needle) {
        manyFront[needle] = needle % 2 == 0 ? '1' : '4';
        manyCombined[needle] = "0123456789abcdf"[needle / 2];
    }
    const std::string knits(Wide, '1');
    const std::string backKnits(Wide, '2');
    // With pair 0 taken by itself, the blocks of sixteen pairs cover needles 2-33, 34-65 and
    // 66-97. Needles 50, 51 and 62 therefore fall in the second block, 67 and 70 in the third.
    const struct {
        const char* name;
        std::string front;
        std::string back;
        std::string combined;  // none: two PAT lines
        bool onFront;
        int selector;
        std::uint16_t bits;
    } cases[] = {
        {"at an even needle", with(knits, 50, '4'), "", "", Front, 0, Bit(4)},
        {"at an odd needle", with(knits, 51, '4'), "", "", Front, 0, Bit(4)},
        {"on the back", knits, with(backKnits, 67, '5'), "", Back, 0, Bit(5)},
        {"by its combined code", knits, backKnits, with(std::string(Wide, '3'), 62, '1'), Front, 1,
         Bit(1)},
        {"past more codes than compared at once", manyFront, "", with(manyCombined, 70, 'e'), Front,
         1, Bit(14)},
    };
    for (const auto& c : cases) {
        ColorPassEngine engine(1, Wide);
        ASSERT_TRUE(c.combined.empty() ? engine.Generate(c.front, c.back)
                                       : engine.GenerateCombined(c.front, c.back, c.combined))
            << c.name;
        // Masked, because the word can also hold bits of the row's other codes, such as Bit(3)
        // beside Bit(1).
        EXPECT_EQ(engine.Page().GetSelectWord(1, c.onFront, c.selector) & c.bits, c.bits)
            << c.name << "\n"
            << engine.Dump();
    }
}

TEST(ColorPassGenerator, CamCodesOnOneBed) {
    // Codes 4 and 6 alone give cam codes 1 and 3. Together on one bed they end up with 1,
    // whichever comes first.
    for (const char* front : {"46", "64"}) {
        ColorPassEngine engine(1);
        ASSERT_TRUE(engine.Generate(front, ""));
        EXPECT_EQ(engine.Page().GetCamCode(1, Front), 1) << front << "\n" << engine.Dump();
    }
    ColorPassEngine engine(1);
    // Codes 4 and b, cam codes 1 and 2, cannot share a bed. The failure names the user row and
    // then needle 2 counted from 1, hence the 3.
    EXPECT_EQ(CompileFailure([&] { engine.Generate(".4b", ""); }), (Failed{20, {KnitUserRow, 3}}));
}

// Yarns stand on side 1 where odd pages start and on side 2 where even
// pages start.
TEST(ColorPassGenerator, PassesThatFindNoSystemMoveToANewPage) {
    ColorPassEngine engine(2);
    // Side 2 is wrong for the odd first page but right for the even one after it, so a single page
    // change is enough.
    engine.Park(1, 2);
    engine.Page().SetWord(compile::CntWord::FollowUpCode, 3);
    ASSERT_TRUE(engine.Generate("1", ""));
    ASSERT_EQ(engine.Pages(), 1u) << "a page racked for a follow-up pass takes nothing";
    EXPECT_EQ(engine.Page().GetPatLine(1, Front), engine.line);

    // System 2 holds a line, so system 1 may not start; on page 3 the yarn
    // stands wrong once more.
    engine.StartAt(KnitRow);
    engine.Park(1, 2);
    engine.Page().SetPatLine(2, Front, engine.Emit(engine.Plan("1")));
    // The pass passes over page 3 and starts on page 4 from side 2, which leaves the yarn on side
    // 1.
    ASSERT_TRUE(engine.Generate("1", ""));
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.core->Pages().PageNo(), 4);
    EXPECT_EQ(engine.Page().GetPatLine(1, Front), engine.line);
    EXPECT_EQ(engine.SideOf(1), 1);
}

TEST(ColorPassGenerator, TheEntrySystemUnlessAnySystemMayTakeThePass) {
    // A refused pass costs two pages because of the yarn: yarn 1 stands on side 1, where odd pages
    // start, so the even page that comes next cannot take the pass either and it lands on the
    // third.
    const struct {
        const char* name;
        bool anySystem;
        std::uint8_t entrySystem;
        bool system2Busy;
        int system;
        std::size_t pages;
    } cases[] = {
        {"the entry's system", false, 2, false, 2, 0},
        {"any system: the first", true, 2, false, 1, 0},
        {"a new page goes to the entry's system", false, 2, true, 2, 2},
        {"a new page under any system goes to 1", true, 2, true, 1, 2},
    };
    for (const auto& c : cases) {
        ColorPassEngine engine(2);
        engine.Option(compile::OptionJacquardSpeed, c.anySystem ? 1 : 0);
        engine.entry.system = c.entrySystem;
        if (c.system2Busy) {
            engine.Page().SetPatLine(2, Front, engine.Emit(engine.Plan("1")));
            engine.Page().SetActionKind(2, Front, 2);
        }
        ASSERT_TRUE(engine.Generate("1", "")) << c.name;
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
        EXPECT_EQ(engine.Page().GetSelectWord(c.system, Front, 1), Bit(1)) << c.name;
        // A new page writes the system used back into the entry: in the last case 2 becomes 1. On
        // the current page the entry keeps its 2, even where system 1 took the pass.
        EXPECT_EQ(engine.entry.system, c.pages > 0 ? c.system : c.entrySystem) << c.name;
    }
}

// Another system transfers on the page: a pass knitting both beds at one
// needle may not join it unless the rows ask for it with function line 21.
// Either needle of a byte, anywhere along the row, knits both beds.
TEST(ColorPassGenerator, ADoubleBedPassWaitsForTransfersOnOtherSystems) {
    // One code and 44 dots fill needles 0 to 44, so the next character is needle 45, the second
    // half of its byte; one more dot leads to 46, a first half. In the last case 45 acts on the
    // front and 46 on the back, so no needle works both beds.
    const std::string far(44, '.');
    const struct {
        std::string name;
        std::string front;
        std::string back;
        bool line21;
        std::size_t pages;
    } cases[] = {
        {"front only", "1", "", false, 0},
        {"both beds at needle 0", "1", "2", false, 2},
        {"both beds, line 21 set", "1", "2", true, 0},
        {"both beds at needle 45", "1" + far + "4", "." + far + "5", false, 2},
        {"both beds at needle 46", "1" + far + ".1", "." + far + ".2", false, 2},
        {"neighbours on the other bed", "1" + far + "4.", "." + far + ".5", false, 0},
    };
    for (const auto& c : cases) {
        ColorPassEngine engine(2, 64);
        engine.Option(compile::OptionJacquardSpeed, 1);
        if (c.line21) {
            engine.Func(KnitRow, 21, 1, 1);
        }
        // Action kind 2 makes system 1 the transferring one. A pass that may join the page
        // therefore shows up in system 2, and one that has to wait in system 1 of a later page.
        engine.Page().SetActionKind(1, Back, 2);
        ASSERT_TRUE(engine.Generate(c.front, c.back)) << c.name;
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
        EXPECT_EQ(engine.Page().GetSelectWord(c.pages == 0 ? 2 : 1, Front, 1), Bit(1)) << c.name;
    }
}

TEST(ColorPassGenerator, FailuresOnTheNewPagePath) {
    // The page counts tell how far each pass gets. A missing yarn or an unusable system in the
    // entry fails after two pages were emitted, a machine of five systems while the first page is
    // still current. The missing yarn is reported with the user row, the system failures without
    // details.
    const struct {
        const char* name;
        int systems;
        std::uint8_t entrySystem;
        std::uint8_t yarn;
        Failed failure;
        std::size_t pages;
    } cases[] = {
        {"no yarn in the entry", 1, 1, 0, {3, {KnitUserRow}}, 2},
        {"entry system 0", 2, 0, 1, {2, {}}, 2},
        {"an entry for a system the machine lacks", 2, 3, 1, {2, {}}, 2},
        {"a machine of five systems", 5, 1, 1, {2, {}}, 0},
    };
    for (const auto& c : cases) {
        ColorPassEngine engine(c.systems);
        engine.entry.system = c.entrySystem;
        engine.entry.yarn = c.yarn;
        EXPECT_EQ(CompileFailure([&] { engine.Generate("1", ""); }), c.failure) << c.name;
        EXPECT_EQ(engine.Pages(), c.pages) << c.name;
    }
}

TEST(ColorPassGenerator, CombinedPlansSelectTheSumWhereBothBedsAct) {
    ColorPassEngine engine(1);
    // Needle 0 has 1 in front of 2 and is selected as 3 on both beds; needle 2 has 4 in front of 5
    // and is selected as 9. Needle 1 knits on the front alone and keeps its 1, which is why the
    // back word has no Bit(1).
    ASSERT_TRUE(engine.GenerateCombined("114.", "2.5.", "3191"));
    const tagCntDataPage& page = engine.Page();
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(page.GetPatLine(1, Front), engine.line);
    EXPECT_EQ(page.GetPatLine(1, Back), engine.line);
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(3) | Bit(1))
        << "a front knit over a back knit is handled apart from a front knit alone";
    EXPECT_EQ(page.GetSelectWord(1, Back, 1), Bit(3));
    EXPECT_EQ(page.GetSelectWord(1, Front, 0), Bit(9));
    EXPECT_EQ(page.GetSelectWord(1, Back, 0), Bit(9));
    EXPECT_EQ(page.GetCamCode(1, Front), 1);
    EXPECT_EQ(page.GetCamCode(1, Back), 1);
    EXPECT_EQ(page.GetActionKind(1, Back), 1);
}

}  // namespace
