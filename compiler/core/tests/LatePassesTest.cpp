#include "compiler/core/PackedPlan.h"
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using compiletest::Front;

using compile::CCompileCore;
using compile::tagCntDataPage;

class LatePasses : public testing::Test, public compiletest::PageCore {
protected:
    LatePasses() : PageCore(20, 2) {}

    // Appends the current page as the emission does and starts a clean one.
    void Append() {
        core->Pages().CheckPackageRockingNeedle(core->Pages().CurPage(), 0, 0, 0);
        compile::PageList::InitPage(core->Pages().CurPage());
    }

    // A fresh page list of one page for each entry, system 1 knitting
    // needles 0 up to the entry on the front with carrier 1.
    void KnitPages(std::initializer_list<std::uint32_t> lastNeedles) {
        Rebind();
        for (const std::uint32_t last : lastNeedles) {
            Work(1, Front, 0, last, 1, 0b0001);
            Append();
        }
    }

    const tagCntDataPage& Page(std::size_t index) const {
        return core->Pages().Emitted().at(index);
    }

    static std::uint32_t Sum(const tagCntDataPage& page) {
        std::uint32_t sum = 0;
        for (std::size_t dword = 0; dword < compile::CntPageDwords; ++dword) {
            sum += page.GetDword(dword);
        }
        return sum;
    }
};

TEST_F(LatePasses, TrimmingDropsAnEvenNumberOfCommonMarginBytes) {
    // 20 needles in 10-byte lines; the lines' common margins are 3 bytes on
    // the left and 2 on the right.
    Work(1, Front, 6, 15, 1, 0b0001);
    Work(2, Front, 8, 13, 1, 0b0010);
    compile::tagCntDataPage& page = core->Pages().CurPage();
    page.SetWord(compile::CntWord::TickFlag, 2);
    page.SetTick(compile::TickTable::First, 0, {0xC000, 10});
    page.SetTick(compile::TickTable::First, 1, {0x8000, 2});
    page.SetTick(compile::TickTable::First, 2, {0x5555, 0x5555});
    page.Carrier(1) = {8, 15, 2, 1};
    Append();
    Work(1, Front, 6, 15, 1, 0b0001);
    core->Pages().CurPage().SetWord(compile::CntWord::PackageWords, 1);
    core->Pages().CurPage().Carrier(1) = {8, 15, 2, 1};
    Append();

    core->TrimNeedleMargins();

    EXPECT_EQ(core->State().m_nPlanBytes, 6);
    EXPECT_EQ(core->State().m_nWidth, 12u);
    EXPECT_EQ(PlainLine(core->Pages().PatLines()[0]), (Bytes{0, 0x11, 0x11, 0x11, 0x11, 0x11}));
    EXPECT_EQ(Page(0).GetTick(compile::TickTable::First, 0).Needle, 6);
    EXPECT_EQ(Page(0).GetTick(compile::TickTable::First, 1).Needle, 0) << "left of the new edge";
    EXPECT_TRUE(Page(0).GetTick(compile::TickTable::First, 2).IsEndMark());
    EXPECT_EQ(Sum(Page(0)), 0u);
    EXPECT_EQ(Page(0).Carrier(1), (compile::tagCarrierPair{4, 11, 2, 1}));
    EXPECT_EQ(Page(0).Carrier(2).startNeedle, compile::tagCarrierPair::NoNeedle);
    EXPECT_EQ(Page(1).Carrier(1), (compile::tagCarrierPair{8, 15, 2, 1})) << "a sub-program page";
}

TEST_F(LatePasses, TrimmingNeedsTwoCommonBytesAndANeedle) {
    for (const std::uint32_t last : {17u, 19u}) {
        SCOPED_TRACE(last);
        Rebind();
        Work(1, Front, 2, last, 1, 0b0001);  // one byte left, one or none right
        core->TrimNeedleMargins();
        EXPECT_EQ(core->State().m_nPlanBytes, last == 17 ? 8 : 10);
    }
    Rebind();
    SetPatLines(core->Pages().PatLines(), {Bytes(10, 0), Bytes(10, 0)});
    core->TrimNeedleMargins();
    EXPECT_EQ(core->State().m_nPlanBytes, 10) << "lines that select nothing stay whole";
}

TEST_F(LatePasses, OptimizingMovesWorkToTheSystemThatTurnsSooner) {
    // Ten needles a unit: the second system sits 45 needles from the first.
    pattern.machine.inch = 10;
    pattern.options[compile::OptionCntAlign] = 3;
    KnitPages({9, 19});
    core->OptimizeSystems();
    EXPECT_TRUE(Page(1).IsSystemEmpty(1));
    EXPECT_EQ(Page(1).GetYarnMask(2), 0b0001u) << "the work moved up one system";
    EXPECT_EQ(Sum(Page(1)), 0u);

    // The page's travel is asked again after each shift: on three systems,
    // one shift leaves it no longer than the page before's, so the work
    // stops at system 2.
    pattern.machine.knittingSystems = 3;
    KnitPages({3, 9, 9});
    core->OptimizeSystems();
    EXPECT_EQ(Page(1).GetYarnMask(2), 0b0001u);
    EXPECT_TRUE(Page(1).IsSystemEmpty(3));

    // A page with a fixed system keeps its order; a machine of one system is
    // never optimised.
    for (const int systems : {2, 1}) {
        pattern.machine.knittingSystems = static_cast<std::uint32_t>(systems);
        Rebind();
        Work(1, Front, 0, 9, 1, 0b0001);
        Append();
        Work(1, Front, 0, 19, 1, 0b0001);
        core->Pages().CurPage().SetWord(compile::CntWord::FixedSystem, systems == 2 ? 1 : 0);
        Append();
        core->OptimizeSystems();
        EXPECT_EQ(Page(1).GetYarnMask(1), 0b0001u) << systems;
    }
}

TEST_F(LatePasses, SimpleActionsClearIdleKindsAndWarnOnceOfAKindWithACam) {
    vektest::presenter().clear();
    pattern.options[compile::OptionFBTransfer] = 1;
    Rebind();
    for (int page = 0; page < 3; ++page) {
        Work(1, Front, 0, 19, 1, 0b0001);
        core->Pages().CurPage().SetCamCode(1, Front, 2);
        if (page == 0) {
            core->Pages().CurPage().SetSelectWord(1, Front, 1, 0x8000);
        }
        Append();
    }
    core->CheckSimpleActions();
    EXPECT_EQ(Page(0).GetActionKind(1, Front), 0);
    EXPECT_EQ(Page(1).GetActionKind(1, Front), 1);
    EXPECT_EQ(Sum(Page(0)), 0u);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, u"Warning: 2 row simple action err."_qs)
        << "named by the PAT line of the first such system";
}

TEST_F(LatePasses, CamCode3BecomesOneOnlyWhenAsked) {
    for (const int option : {0, 1}) {
        pattern.options[compile::OptionDisableTuck2] = option;
        Rebind();
        Work(1, Front, 0, 19, 1, 0b0001);
        core->Pages().CurPage().SetCamCode(1, Front, 3);
        Append();
        core->ConvertCamCode3To1();
        EXPECT_EQ(Page(0).GetCamCode(1, Front), option == 1 ? 1 : 3);
        EXPECT_EQ(Sum(Page(0)), 0u);
    }
}

// The carriage's run past the fabric counts a page's free needles from
// either end up to the first needle that either bed's select words pick.
TEST(LeadingFreeNeedles, CountFromEitherEndToTheFirstPickedNeedle) {
    constexpr std::uint32_t kWidth = 37;  // an odd width: the last byte holds one needle
    using Codes = std::vector<std::pair<std::uint32_t, std::uint8_t>>;
    struct Case {
        const char* what;
        Codes front;
        Codes back;
        std::int32_t fromLeft;
        std::int32_t fromRight;
    };
    // Select words pick codes 1 (selector 1) and 2 (selector 0).
    const std::vector<Case> cases{
        {"one needle past empty bytes", {{20, 1}}, {}, 20, 16},
        {"a code no select word picks", {{3, 5}, {20, 2}}, {}, 20, 16},
        {"the nearer bed counts", {{30, 1}}, {{7, 2}}, 7, 6},
        {"odd needles", {{1, 1}}, {{35, 1}}, 1, 1},
        {"the last needle", {}, {{36, 2}}, 36, 0},
        {"no needle picked", {{10, 3}}, {{11, 4}}, 37, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        compiletest::PageCore pages(kWidth, 1);
        compile::tagCntDataPage& page = pages.core->Pages().CurPage();
        for (const bool front : {true, false}) {
            std::vector<std::uint8_t> line((kWidth + 1) / 2, 0);
            for (const auto& [needle, code] : front ? c.front : c.back) {
                compile::SetNeedleCode(line, needle, code);
            }
            page.SetPatLine(1, front, AppendPatLine(pages.core->Pages().PatLines(), line));
            page.SetSelectWord(1, front, 1, 0b0010);
            page.SetSelectWord(1, front, 0, 0b0100);
        }
        pages.core->Pages().CheckPackageRockingNeedle(page, 0, 0, 0);
        EXPECT_EQ(pages.core->Closing().GetLeadingFreeNeedles(0, 1, 1), c.fromLeft);
        EXPECT_EQ(pages.core->Closing().GetLeadingFreeNeedles(0, 1, 0), c.fromRight);
    }
}

TEST(KnitTimes, OnePageRunsTheFabricAndBothRunOutsAtEachSpeed) {
    struct Case {
        std::uint32_t inch;
        std::uint32_t slowEnds;  // machine value 8: shorter slow zones, less overhead
        std::array<std::uint32_t, 3> seconds;
    };
    // 4320 needles and two run-outs of 90 are 4500 needles, 1143 cm at ten
    // needles a unit, 10 cm of them slow.
    for (const Case& c :
         {Case{10, 0, {15, 19, 25}}, Case{10, 1, {13, 17, 23}}, Case{0, 0, {125, 160, 223}}}) {
        SCOPED_TRACE(c.inch);
        compiletest::PageCore pages(4320, 1);
        pages.pattern.machine.inch = c.inch;
        pages.pattern.machine.machineValue8 = c.slowEnds;
        pages.Rebind();
        pages.Work(1, true, 0, 4319, 1, 0b0001);
        pages.core->Pages().CheckPackageRockingNeedle(pages.core->Pages().CurPage(), 0, 0, 0);
        std::array<std::uint32_t, 3> seconds{};
        pages.core->EstimateKnitTimes(seconds[0], seconds[1], seconds[2]);
        EXPECT_EQ(seconds, c.seconds);
    }
}

TEST(KnitTimes, APageInNestedEconomyBlocksRepeatsByTheirProduct) {
    compiletest::PageCore pages(20, 2);
    pages.core->Economy().PrmList() = {{.StartPage = 1, .EndPage = 10, .Value = 3},
                                       {.StartPage = 5, .EndPage = 6, .Value = 4}};
    EXPECT_EQ(pages.core->Closing().GetPageRepeat(2), 3u);
    EXPECT_EQ(pages.core->Closing().GetPageRepeat(5), 12u);
    EXPECT_EQ(pages.core->Closing().GetPageRepeat(11), 1u);
}

}  // namespace
