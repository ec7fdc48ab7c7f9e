/*
 * Checks how the compile core places a needle plan in two parts when neighbouring needles carry
 * codes, and how the planner answers questions about rack offsets, equal moves and the page a plan
 * will land on. SplitEngine prepares a row on a fresh page, and its Split emits a PAT line and
 * hands plan, colours and line number to the planner. The tests then read the front selector
 * words, where code 4 shows as Bit(4) and code d as Bit(13). The system or page on which a bit
 * appears tells which part was placed first.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::Front;

using compile::PlanKind;
using compile::PlanKindColumn0;
using compile::PlanKindColumn7;
using compile::PlanKindConnect;
using compile::PlanKindMove;
using compile::tagCntDataPage;
using compiletest::CompileFailure;
using compiletest::DumpPage;

using compiletest::KnitWidth;
constexpr std::uint32_t SplitPlanGeneratorRow = 2;

// A core of `systems` knitting systems compiling row 2 on a fresh page, with
// the row's function line 22 item 1 as the split mode.
class SplitEngine : public compiletest::KnitRowCore {
public:
    // Writes the split mode before StartAt, so the row already has its function line when the core
    // starts on it. Mode 1 places two halves; mode 2 places one half and then the whole plan.
    explicit SplitEngine(int systems, std::uint8_t splitMode = 1)
        : KnitRowCore(KnitWidth, systems), m_systems(systems) {
        Func(SplitPlanGeneratorRow, 22, 1, splitMode);
        StartAt(SplitPlanGeneratorRow);
        core->Planner().SetRowWeaveMode();
    }

    // Appends `codes` as a PAT line and splits it over the needle colours
    // `colours` (colour 1 on every needle when empty).
    void Split(PlanKind kind, std::string_view codes, std::vector<std::uint8_t> colours = {}) {
        // The planner receives both the codes per needle and the number of the emitted line, so
        // the two must come from the same plan.
        const std::vector<std::uint8_t> plan = Plan(codes);
        const std::uint16_t line = Emit(plan);
        // Only a vector of size zero gets the default. A pass without colours has to be given as
        // KnitWidth zeros instead.
        if (colours.empty()) {
            colours = Colours(1);
        }
        // A false result is recorded without ending the test, so the page comparisons after Split
        // still run.
        EXPECT_TRUE(core->Planner().GenerateSplitPlanActions(kind, colours, plan, line));
    }

    // The front selector-1 word of system `system` on the current page.
    std::uint16_t FrontSelect(int system) const {
        return core->Pages().CurPage().GetSelectWord(system, Front, 1);
    }
    // The front selector-1 words of every system of emitted page `page`,
    // which the emitter may have put in another order.
    std::uint16_t EmittedFrontSelects(std::size_t page) const {
        std::uint16_t bits = 0;
        // Merging with OR makes the result independent of the system order but hides which system
        // held a bit: Bit(4) means that code 4 was selected somewhere on the page and no other
        // code was. at() throws for a page that was not emitted, so callers check the page count
        // first.
        for (int system = 1; system <= m_systems; ++system) {
            bits |= core->Pages().Emitted().at(page).GetSelectWord(system, Front, 1);
        }
        return bits;
    }

    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

private:
    // Upper bound, inclusive, of the loops over systems, and the number of systems in the dump.
    int m_systems;
};

// The amount is a code and not the distance: amount 14 shifts by one needle, amount 1 by seven.
// The sign holds the direction, negative toward lower needles.
TEST(SplitPlanGenerator, TheRackOffsetOfAColumn7Colour) {
    const struct {
        std::uint8_t colour;
        int offset;
    } cases[] = {
        {230, -7},  // amount 1 toward lower needles
        {109, -1},  // amount 14 toward lower needles
        {88, 1},    // amount 14 toward higher needles
        {239, 7},   // amount 1 toward higher needles
        {60, 0},    // amount 15 and no direction
        {21, 0},    // a move without a second class
        {1, 0},
    };
    SplitEngine engine(1);
    for (const auto& c : cases) {
        // The cast prints the colour as a number; a std::uint8_t would be streamed as a character.
        EXPECT_EQ(engine.core->Planner().GetColumn7RackOffset(c.colour), c.offset) << int(c.colour);
    }
}

// What counts as the same move depends on the plan kind. PlanKindMove compares the bed moved to,
// PlanKindColumn7 the second class of the two colours.
TEST(SplitPlanGenerator, TheSameMoveIsAskedByPlanKind) {
    SplitEngine engine(1);
    const compile::CCompileCore& core = *engine.core;
    EXPECT_TRUE(core.Planner().IsSameMoveForKind(PlanKindMove, 61, 20))
        << "both move to the front bed";
    EXPECT_FALSE(core.Planner().IsSameMoveForKind(PlanKindMove, 30, 20));
    EXPECT_TRUE(core.Planner().IsSameMoveForKind(PlanKindColumn7, 88, 60))
        << "both of second class 2";
    EXPECT_FALSE(core.Planner().IsSameMoveForKind(PlanKindColumn7, 80, 60));
    // These two kinds answer false even when a colour is compared with itself.
    EXPECT_FALSE(core.Planner().IsSameMoveForKind(PlanKindColumn0, 20, 20));
    EXPECT_FALSE(core.Planner().IsSameMoveForKind(PlanKindConnect, 60, 60));
}

TEST(SplitPlanGenerator, ThePageIsForeseenFromTheFrontBedOfTheSystems) {
    const struct {
        const char* name;
        int systems;
        // Second argument of PredictPlanPage. With 0 a later system may take the plan; with 1 the
        // busy system 1 decides, although system 2 is free.
        int requested;
        void (*prepare)(SplitEngine&);
        bool nextPage;
    } cases[] = {
        {"a free system", 1, 0, [](SplitEngine&) {}, false},
        {"the same line", 1, 0, [](SplitEngine& e) { e.Page().SetPatLine(1, Front, 7); }, false},
        {"another line", 1, 0, [](SplitEngine& e) { e.Page().SetPatLine(1, Front, 6); }, true},
        {"another line on the back bed only", 1, 0,
         [](SplitEngine& e) { e.Page().SetPatLine(1, Back, 6); }, false},
        {"a yarn", 1, 0, [](SplitEngine& e) { e.Page().SetYarnMask(1, 1); }, true},
        {"a follow-up pass", 2, 0,
         [](SplitEngine& e) { e.Page().SetWord(compile::CntWord::FollowUpCode, 3); }, true},
        {"one system asked, the other free", 2, 1,
         [](SplitEngine& e) { e.Page().SetYarnMask(1, 1); }, true},
        {"system 2 takes it", 4, 0, [](SplitEngine& e) { e.Page().SetYarnMask(1, 1); }, false},
        {"system 1 knits both beds through one selection", 2, 0,
         [](SplitEngine& e) {
             // Both beds select code 1 here, and the plan goes to the next page although system 2
             // is free. The case after this one differs only in the back bed selecting code 2, and
             // there the plan stays.
             e.Page().SetYarnMask(1, 1);
             for (const bool front : {Front, Back}) {
                 e.Page().SetActionKind(1, front, 1);
                 e.Page().SetSelectWord(1, front, 1, Bit(1));
             }
         },
         true},
        {"both beds of system 1 select apart", 2, 0,
         [](SplitEngine& e) {
             e.Page().SetYarnMask(1, 1);
             e.Page().SetActionKind(1, Front, 1);
             e.Page().SetActionKind(1, Back, 1);
             e.Page().SetSelectWord(1, Front, 1, Bit(1));
             e.Page().SetSelectWord(1, Back, 1, Bit(2));
         },
         false},
        {"a fixed-system row looks at system 1 only", 2, 2,
         [](SplitEngine& e) {
             e.Func(SplitPlanGeneratorRow, 15, 7, 2);
             e.Page().SetYarnMask(1, 1);
         },
         true},
        {"a fixed-system row on system 1", 2, 2,
         [](SplitEngine& e) { e.Func(SplitPlanGeneratorRow, 15, 7, 2); }, false},
    };
    for (const auto& c : cases) {
        SplitEngine engine(c.systems);
        c.prepare(engine);
        // Read after the preparation, so the expectation is relative to the page that is current
        // when the question is asked.
        const int page = engine.core->Pages().PageNo();
        EXPECT_EQ(engine.core->Planner().PredictPlanPage(7, c.requested),
                  c.nextPage ? page + 1 : page)
            << c.name;
    }
}

TEST(SplitPlanGenerator, ThePredictionRefusesAnUnknownSystemCount) {
    // The other tests use one, two or four systems; with five the call ends in compile failure 2.
    SplitEngine engine(5);
    EXPECT_EQ(CompileFailure([&] { engine.core->Planner().PredictPlanPage(1, 0); }).first, 2u);
}

TEST(SplitPlanGenerator, APlanWithoutCodedNeighboursGoesInOnePiece) {
    for (const PlanKind kind : {PlanKindColumn0, PlanKindMove, PlanKindColumn7, PlanKindConnect}) {
        for (const std::uint8_t splitMode : {std::uint8_t{1}, std::uint8_t{2}}) {
            // In 4.4.d.d an empty needle lies between coded ones, so there is nothing to split.
            // Code 4 starts at needle 0 and code d at needle 4, and those two needles get colour
            // 78.
            std::vector<std::uint8_t> colours(KnitWidth,
                                              20);  // a move to the front bed
            colours[0] = 78;                        // special class 1: the front bed
            colours[4] = 78;
            SplitEngine split(1, splitMode);
            split.Split(kind, "4.4.d.d", colours);
            // A second engine gives the unsplit call an equal starting page and the same line
            // number; otherwise the pages could not be compared as a whole.
            SplitEngine whole(1, splitMode);
            const std::vector<std::uint8_t> plan = whole.Plan("4.4.d.d");
            whole.core->Planner().GeneratePlanActions(kind, colours, plan, whole.Emit(plan),
                                                      nullptr);
            EXPECT_EQ(split.Page(), whole.Page()) << int(kind) << "\n" << split.Dump();
            EXPECT_TRUE(split.core->Pages().Emitted().empty());
        }
    }
}

// The half that goes first is the parity of the needle at the starting end. In .4d4d code 4 is on
// needles 1 and 3 and code d on 2 and 4: an odd page starts at needle 1, so 4 is first, and an
// even page at needle 4, so d is first. In d4d4 the rightmost coded needle is 3, which puts 4
// first on an even page.
TEST(SplitPlanGenerator, TheParitySplitStartsAtTheEndTheCarriageMeetsFirst) {
    const struct {
        const char* name;
        bool evenPage;
        const char* codes;
        std::uint16_t first;
        std::uint16_t second;
    } cases[] = {
        {"odd page: the leftmost coded needle", false, ".4d4d", Bit(4), Bit(13)},
        {"even page: the rightmost coded needle", true, ".4d4d", Bit(13), Bit(4)},
        {"even page, the rightmost on an odd needle", true, "d4d4", Bit(4), Bit(13)},
    };
    for (const PlanKind kind : {PlanKindColumn0, PlanKindConnect}) {
        for (const auto& c : cases) {
            SplitEngine engine(2);
            if (c.evenPage) {
                // Emitting the untouched first page makes page 2 current, which reverses the
                // direction.
                engine.core->EmitPage(false);
            }
            std::vector<std::uint8_t> colours(KnitWidth,
                                              78);  // the front bed by column 0
            engine.Split(kind, c.codes, colours);
            SCOPED_TRACE(engine.Dump());
            EXPECT_EQ(engine.FrontSelect(1), c.first) << c.name;
            EXPECT_EQ(engine.FrontSelect(2), c.second) << c.name << ": the next system";
        }
    }
}

// In mode 2 the second placement is not the remaining half: system 2 selects code 4 again together
// with code d.
TEST(SplitPlanGenerator, SplitMode2PlacesTheWholePlanAgain) {
    SplitEngine engine(2, 2);
    engine.Split(PlanKindConnect, "4d4d");
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.FrontSelect(1), Bit(4));
    EXPECT_EQ(engine.FrontSelect(2), Bit(4) | Bit(13));
}

// With a fixed system the second half may not use system 2, so both cases behave alike: code 4
// leaves with the emitted page and code d opens system 1 of the new page.
TEST(SplitPlanGenerator, OneSystemOrAFixedSystemFlushesBetweenTheHalves) {
    const struct {
        const char* name;
        int systems;
        bool fixed;
    } cases[] = {
        {"one system", 1, false},
        {"a row on fixed system 2", 2, true},
    };
    for (const auto& c : cases) {
        SplitEngine engine(c.systems);
        if (c.fixed) {
            engine.Func(SplitPlanGeneratorRow, 15, 7, 2);
        }
        engine.Split(PlanKindConnect, "4d4d");
        // Has to stop the test on a wrong count, because the next check reads emitted page 0.
        ASSERT_EQ(engine.core->Pages().Emitted().size(), 1u) << c.name;
        EXPECT_EQ(engine.EmittedFrontSelects(0), Bit(4)) << c.name;
        EXPECT_EQ(engine.FrontSelect(1), Bit(13)) << c.name << "\n" << engine.Dump();
    }
}

// The page is odd in each case, so the differing order comes from the direction of the colour and
// not from the carriage. Needles 1 to 4 form one group: colour 71 starts at needle 1 with code 4,
// colour 61 at needle 4 with code d.
TEST(SplitPlanGenerator, TheGroupSplitPutsFirstTheCodeOfTheGroupsFirstMember) {
    const struct {
        const char* name;
        std::uint8_t colour;
        std::uint16_t first;
        std::uint16_t second;
    } cases[] = {
        {"a move toward higher needles: the leftmost member", 71, Bit(4), Bit(13)},
        {"a move toward lower needles: the rightmost member", 61, Bit(13), Bit(4)},
        {"a move without direction: the leftmost member", 20, Bit(4), Bit(13)},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> colours(KnitWidth, 0);
        std::fill(colours.begin() + 1, colours.begin() + 5, c.colour);
        SplitEngine engine(2);
        engine.Split(PlanKindMove, ".4d4d", colours);
        SCOPED_TRACE(engine.Dump());
        EXPECT_EQ(engine.FrontSelect(1), c.first) << c.name;
        EXPECT_EQ(engine.FrontSelect(2), c.second) << c.name;
    }
}

TEST(SplitPlanGenerator, ColumnSevenGroupsFollowTheRackingOfTheirColours) {
    // Colour 88 acts one needle to its right: needles 0 to 2 act on 1 to 3.
    std::vector<std::uint8_t> colours(KnitWidth, 0);
    std::fill(colours.begin(), colours.begin() + 3, 88);
    colours[3] = 230;  // acts seven needles to its left, off the needles: passed over
    SplitEngine engine(2);
    // Colour 230 on needle 3 would act on needle 3 - 7 = -4. The group of colour 88 covers codes
    // 4, d and 4 on needles 1 to 3, which leaves needle 5 outside it.
    engine.Split(PlanKindColumn7, ".4d4.4", colours);
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.FrontSelect(1), Bit(4));
    // Code d comes from needle 2, the other half of the group, and code 4 appears again for needle
    // 5.
    EXPECT_EQ(engine.FrontSelect(2), Bit(4) | Bit(13)) << "the needles no group served";
}

TEST(SplitPlanGenerator, WithOption18TheSecondHalfIsNotHeldToSystemOne) {
    // System 1 carries yarn, so the first half goes to system 2 and the
    // second half would be asked onto system 1, the one after it.
    for (const bool option18 : {false, true}) {
        SplitEngine engine(2);
        // With the option set, the second half joins the first on system 2 and no page is emitted.
        // Without it, the yarn on system 1 blocks the second half, which then lands on system 1 of
        // the next page.
        engine.Option(compile::OptionFBTransfer, option18 ? 1 : 0);
        engine.Page().SetYarnMask(1, 1);
        std::vector<std::uint8_t> colours(KnitWidth, 20);
        engine.Split(PlanKindMove, "4d4d", colours);
        SCOPED_TRACE(engine.Dump());
        if (option18) {
            EXPECT_TRUE(engine.core->Pages().Emitted().empty());
            EXPECT_EQ(engine.FrontSelect(2), Bit(4) | Bit(13));
        } else {
            ASSERT_EQ(engine.core->Pages().Emitted().size(), 1u);
            EXPECT_EQ(engine.EmittedFrontSelects(0), Bit(4));
            EXPECT_EQ(engine.FrontSelect(1), Bit(13));
        }
    }
}

}  // namespace
