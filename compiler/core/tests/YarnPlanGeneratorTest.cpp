/*
 * Checks how a finished plan of action codes is written onto a knit page: which system takes it,
 * which yarns cross, and which area ticks are copied for them. YarnPlanEngine parks the yarns,
 * emits the plan as a PAT line and passes that line's number on to the generator; VNeckCase does
 * the same for a pair of yarns. The results are read from the current page, so a test that makes
 * the pass wait for a later page sees that later page. Page parity links the cases: an odd page
 * takes yarns from side 1 and leaves them on side 2, an even page the reverse.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::CompileFailure;
using compiletest::DumpPage;
using compiletest::Failed;
using compiletest::Front;

using compile::tagCntDataPage;
using compile::tagIntarsiaTick;
using compile::TickTable;
namespace CntWord = compile::CntWord;

using compiletest::KnitRow;
using compiletest::KnitUserRow;
using compiletest::KnitWidth;

using compiletest::FrontKnit;
using compiletest::NoStitch;

// The high bits of a tick's code tell a start from an end; the low bits hold the yarn number less
// one.
constexpr std::uint16_t Start = 0xC000;
constexpr std::uint16_t End = 0x8000;

// The start and end ticks of yarn `yarn` over needles first to last.
std::vector<tagIntarsiaTick> Area(std::uint8_t yarn, std::uint16_t first, std::uint16_t last) {
    // Yarn 3 over needles 0 to 3 gives {0xC002, 0} and {0x8002, 3}.
    const auto code = [&](std::uint16_t kind) {
        return static_cast<std::uint16_t>(kind | (yarn - 1U));
    };
    return {{code(Start), first}, {code(End), last}};
}

// Closes a tick list with the end mark, which fills both fields. The direct calls of
// CheckIntarsiaTick further down pass lists without it.
std::vector<tagIntarsiaTick> Ended(std::vector<tagIntarsiaTick> ticks) {
    ticks.push_back({tagIntarsiaTick::EndMark, tagIntarsiaTick::EndMark});
    return ticks;
}

// A core compiling row 3 on a fresh odd page, yarns 3, 5 and 6 on the left
// where odd pages start.
class YarnPlanEngine : public compiletest::KnitRowCore {
public:
    explicit YarnPlanEngine(int systems = 2) : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        StartAt(KnitRow);
        for (const std::uint8_t yarn : {std::uint8_t{3}, std::uint8_t{5}, std::uint8_t{6}}) {
            Park(yarn, 1);
        }
        // The table is indexed by yarn less one and a zero entry means no partner, so yarn 3
        // brings yarn 6 along while yarn 5 comes alone.
        partners[3 - 1] = 6;
    }

    // `codes` holds one plan character per needle, and `colours` gives the colour behind each code
    // on the same needle. The plan has to be emitted first, because the generator is handed the
    // number of its PAT line. An empty partner span makes the yarns travel without partners.
    bool Generate(std::string_view codes, const std::vector<std::uint8_t>& colours,
                  const std::vector<tagIntarsiaTick>& ticks, const std::vector<std::uint8_t>& yarns,
                  bool withPartners = true) {
        const std::vector<std::uint8_t> plan = Plan(codes);
        line = Emit(plan);
        return core->Coloring().GenerateYarnPlanActions(
            colours, {plan, 0, KnitWidth}, ticks, yarns, line,
            withPartners ? std::span<const std::uint8_t>(partners)
                         : std::span<const std::uint8_t>());
    }

    std::size_t Pages() const { return core->Pages().Emitted().size(); }
    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

    std::array<std::uint8_t, 256> partners{};
    std::uint16_t line = 0;

private:
    int m_systems;
};

TEST(YarnPlanGenerator, APassWithoutStitchesOnlyTakesItsLine) {
    YarnPlanEngine engine;
    // The plan has codes, but both colours are NoStitch, so the line number is stored while the
    // system gets no yarn, no ticks and no crossing.
    ASSERT_TRUE(
        engine.Generate("11", engine.Pass({NoStitch, NoStitch}), Ended(Area(3, 0, 1)), {3}));
    const tagCntDataPage& page = engine.Page();
    EXPECT_EQ(page.GetPatLine(1, Back), engine.line);
    EXPECT_EQ(page.GetYarnMask(1), 0u);
    EXPECT_EQ(page.GetWord(CntWord::TickFlag), 0);
    EXPECT_EQ(engine.core->Coloring().CountLoopEntries(), 0u);
    EXPECT_EQ(engine.SideOf(3), 1);
}

TEST(YarnPlanGenerator, OneSystemCarriesEveryYarnAndTheirTicks) {
    YarnPlanEngine engine;
    // The areas are listed in the order 3, 5, 6, 7, but the page takes them yarn by yarn as the
    // carrier list names them, with a partner straight after its yarn.
    std::vector<tagIntarsiaTick> ticks = Area(3, 0, 3);
    for (const auto& area : {Area(5, 6, 9), Area(6, 0, 3), Area(7, 10, 11)}) {
        ticks.insert(ticks.end(), area.begin(), area.end());
    }
    // The zero in the yarn list is an empty place and is skipped.
    ASSERT_TRUE(engine.Generate("1111..2222", engine.Pass({1, 1, 1, 1, 0, 0, 4, 4, 4, 4}),
                                Ended(ticks), {3, 0, 5}));
    const tagCntDataPage& page = engine.Page();
    SCOPED_TRACE(engine.Dump());
    // Yarn n owns bit n - 1: bits 2, 4 and 5 give 0x04 + 0x10 + 0x20 = 0x34.
    EXPECT_EQ(page.GetYarnMask(1), 0x34u) << "yarns 3, 5 and 3's partner 6";
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(1));
    EXPECT_EQ(page.GetSelectWord(1, Front, 0), Bit(2));
    EXPECT_EQ(page.GetWord(CntWord::TickFlag), 2);
    ASSERT_EQ(engine.core->Coloring().CountLoopEntries(), 6u) << "yarn 7 is not carried";
    // Yarn 3, its partner 6, then yarn 5, each marked with system 1.
    const std::array<tagIntarsiaTick, 7> expected{{{0xC002, 0},
                                                   {0x8002, 3},
                                                   {0xC005, 0},
                                                   {0x8005, 3},
                                                   {0xC004, 6},
                                                   {0x8004, 9},
                                                   {0x5555, 0x5555}}};
    // Six records are counted and the seventh place holds the end mark, which the count leaves
    // out.
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(page.GetTick(TickTable::First, index), expected[index]) << index;
    }
    for (const std::uint8_t yarn : {std::uint8_t{3}, std::uint8_t{5}, std::uint8_t{6}}) {
        EXPECT_EQ(engine.SideOf(yarn), 2) << int{yarn};
    }
}

TEST(YarnPlanGenerator, AYarnNamedTwiceCrossesOnce) {
    YarnPlanEngine engine;
    std::vector<tagIntarsiaTick> ticks = Area(3, 0, 3);
    const std::vector<tagIntarsiaTick> partner = Area(6, 4, 5);
    ticks.insert(ticks.end(), partner.begin(), partner.end());
    // Yarn 6 comes in twice, as the partner of 3 and under its own name. Four ticks therefore
    // become six records: two for yarn 3 and two for each mention of yarn 6.
    ASSERT_TRUE(engine.Generate("1", engine.Pass({FrontKnit}), Ended(ticks), {3, 6}));
    EXPECT_EQ(engine.core->Coloring().CountLoopEntries(), 6u) << "yarn 6's ticks copied twice";
    EXPECT_EQ(engine.SideOf(6), 2);
}

// Page 2 is even, so yarns on side 1 wait for page 3.
TEST(YarnPlanGenerator, APassThatFindsNoSystemStartsWhereItsFirstYarnStands) {
    for (const std::uint8_t side : {std::uint8_t{1}, std::uint8_t{2}}) {
        YarnPlanEngine engine(1);
        // Partners are left out of this pass because yarn 6 stays on side 1 while yarn 3 is tried
        // on both sides.
        engine.Park(3, side);
        // With a single system, this code leaves page 1 without room for the pass, so page 1 goes
        // out first.
        engine.Page().SetWord(CntWord::FollowUpCode, 3);
        ASSERT_TRUE(
            engine.Generate("1", engine.Pass({FrontKnit}), Ended(Area(3, 0, 0)), {3}, false));
        // From side 2 the pass fits page 2, with one page emitted; from side 1 page 2 has to go
        // out as well.
        EXPECT_EQ(engine.Pages(), side == 2 ? 1u : 2u) << int{side};
        EXPECT_EQ(engine.Page().GetPatLine(1, Back), engine.line);
    }
}

TEST(YarnPlanGenerator, AYarnOnNeitherSideIsRefused) {
    YarnPlanEngine engine;
    // Yarn 6 is not in the yarn list and is reached as the partner of 3. The refusal has to come
    // before any crossing, so yarn 3 is still on side 1 afterwards.
    engine.Park(6, 0);
    EXPECT_EQ(CompileFailure([&] {
                  engine.Generate("1", engine.Pass({FrontKnit}), Ended(Area(3, 0, 0)), {3});
              }),
              (Failed{16, {KnitUserRow}}));
    EXPECT_EQ(engine.SideOf(3), 1);
}

// The page's records fill the first table, then the second; 32 in all.
TEST(YarnPlanGenerator, TickRecordsFillBothTablesOfThePage) {
    // The first table holds 20 records and the second 12. With 19 records the end mark takes the
    // last place of the first table, with 20 it opens the second, and with 31 it lands in the very
    // last place.
    const struct {
        std::size_t records;
        TickTable endTable;
        std::size_t endIndex;
    } cases[] = {
        {19, TickTable::First, 19},
        {20, TickTable::Second, 0},
        {31, TickTable::Second, 11},
    };
    for (const auto& c : cases) {
        YarnPlanEngine engine;
        // CheckIntarsiaTick is called here without the generator, so the test itself enters yarn 3
        // in the system's mask.
        engine.Page().SetYarnMask(2, 1U << 2);
        const std::vector<tagIntarsiaTick> ticks(c.records, {0xC002, 7});
        const std::vector<std::uint8_t> yarns{3};
        engine.core->Coloring().CheckIntarsiaTick(ticks, 2, yarns, {});
        const tagCntDataPage& page = engine.Page();
        EXPECT_EQ(engine.core->Coloring().CountLoopEntries(), c.records);
        // The system less one is added above the yarn bits: system 2 turns 0xC002 into 0xC102,
        // whereas system 1 leaves the code as it is.
        EXPECT_EQ(page.GetTick(TickTable::First, 0), (tagIntarsiaTick{0xC102, 7}));
        EXPECT_TRUE(page.GetTick(c.endTable, c.endIndex).IsEndMark()) << c.records;
    }

    YarnPlanEngine full;
    full.Page().SetYarnMask(1, 1U << 2);
    const std::vector<std::uint8_t> yarns{3};
    const std::vector<tagIntarsiaTick> ticks(32, {0xC002, 7});
    full.core->Coloring().CheckIntarsiaTick(ticks, 1, yarns, {});
    EXPECT_EQ(full.core->Coloring().CountLoopEntries(), 32u);
    // A full page has no place left for an end mark, so the last place holds a real record.
    EXPECT_FALSE(full.Page().GetTick(TickTable::Second, 11).IsEndMark());
    full.Page().SetRowNo(1, KnitRow, true);
    // The page already holds 32 records, so further ones are refused.
    EXPECT_EQ(CompileFailure([&] { full.core->Coloring().CheckIntarsiaTick(ticks, 1, yarns, {}); }),
              (Failed{45, {KnitUserRow}}));
    // Systems count from one; system 0 is refused with a different code and without a row.
    EXPECT_EQ(CompileFailure([&] { full.core->Coloring().CheckIntarsiaTick(ticks, 0, yarns, {}); }),
              (Failed{2, {}}));
}

}  // namespace

namespace {

// V-neck passes of the pair 3 and 5 (or `yarnB`).
struct VNeckCase {
    YarnPlanEngine engine{1};

    // The ticks are those of yarns 3 and 5 whatever pair is asked for, so a yarn outside the pair
    // must not add records.
    bool Generate(std::uint8_t yarnA, std::uint8_t yarnB) {
        std::vector<tagIntarsiaTick> ticks = Area(3, 0, 3);
        const std::vector<tagIntarsiaTick> second = Area(5, 6, 9);
        ticks.insert(ticks.end(), second.begin(), second.end());
        const std::vector<std::uint8_t> plan = engine.Plan("1");
        engine.line = engine.Emit(plan);
        return engine.core->Coloring().GenerateVNeckActions(engine.Pass({FrontKnit}),
                                                            {plan, 0, KnitWidth}, Ended(ticks),
                                                            yarnA, yarnB, engine.line);
    }
};

TEST(VNeckGenerator, ThePairCrossesWhenItOpensTheSystem) {
    VNeckCase pass;
    // Both yarns stand on side 1, which an even page cannot take, so page 2 goes out too and the
    // pass lands on page 3.
    pass.engine.core->EmitPage(false);  // page 2 starts from the right
    ASSERT_TRUE(pass.Generate(3, 5));
    const tagCntDataPage& page = pass.engine.Page();
    SCOPED_TRACE(pass.engine.Dump());
    EXPECT_EQ(pass.engine.Pages(), 2u) << "the pass waited for page 3";
    EXPECT_EQ(page.GetPatLine(1, Back), pass.engine.line);
    EXPECT_EQ(page.GetYarnMask(1), 0x14u);
    EXPECT_EQ(page.GetWord(CntWord::TickFlag), 2);
    EXPECT_EQ(pass.engine.core->Coloring().CountLoopEntries(), 4u) << "the ticks of 3, then of 5";
    // Records 0 and 1 are yarn 3's start and end, so yarn 5's start comes at index 2.
    EXPECT_EQ(page.GetTick(TickTable::First, 2), (tagIntarsiaTick{0xC004, 6}));
    EXPECT_EQ(pass.engine.SideOf(3), 2);
    EXPECT_EQ(pass.engine.SideOf(5), 2);

    VNeckCase same;
    ASSERT_TRUE(same.Generate(3, 3));
    EXPECT_EQ(same.engine.core->Coloring().CountLoopEntries(), 2u) << "yarn B = A is copied once";
    EXPECT_EQ(same.engine.SideOf(3), 2) << "and crosses once";
}

TEST(VNeckGenerator, APairThatFitsNeitherPageFails) {
    // A pair without yarns fails in the same way as a split one, so both kinds run through the
    // same checks.
    for (const std::uint8_t yarnA : {std::uint8_t{0}, std::uint8_t{3}}) {
        VNeckCase pass;
        // With 3 on side 1 and 5 on side 2, a page of either parity finds one of them on the wrong
        // side. Two pages go out before the pass gives up.
        pass.engine.Park(5, 2);
        const std::uint8_t yarnB = yarnA == 0 ? 0 : 5;
        EXPECT_EQ(CompileFailure([&] { pass.Generate(yarnA, yarnB); }), (Failed{5, {KnitUserRow}}))
            << int{yarnA};
        EXPECT_EQ(pass.engine.Pages(), 2u);
    }
}

}  // namespace
