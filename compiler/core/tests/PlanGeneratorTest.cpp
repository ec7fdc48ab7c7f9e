/*
 * Checks how the planner places the codes of a PAT line on the systems and beds of the current
 * page, and when it sends that page out and goes on with the next. PlanEngine sets a core to row 3
 * on an empty page; its helpers bring the page into a state, and Generate then appends a PAT line
 * and has it placed. The outcome shows in the returned system, the current page and the list of
 * emitted pages. PAT lines are numbered from 1 as they are appended, so a helper that adds an
 * earlier line shifts the numbers after it.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <set>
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
using compiletest::Failed;

// A plan string has one character per needle, a dot for no code and a hex digit for a code, so a
// full plan here is 16 characters long.
constexpr std::uint32_t PlanGeneratorWidth = 16;
using compiletest::KnitRow;

// A core of `systems` knitting systems compiling row 3 on a fresh page.
class PlanEngine : public compiletest::KnitRowCore {
public:
    // Takes system counts outside 1 to 4 as well; the planner refuses those only when a code needs
    // a system.
    explicit PlanEngine(int systems)
        : KnitRowCore(PlanGeneratorWidth, systems), m_systems(systems) {
        StartAt(KnitRow);
    }

    // Appends `codes` as a PAT line and places it with pass colours
    // `colours` (every needle colour 1 when empty).
    int Generate(PlanKind kind, std::string_view codes, int* system = nullptr,
                 std::vector<std::uint8_t> colours = {}) {
        // Returns the system that took the last placed code, or 0 if none was placed. `system`
        // works both ways: 2 on entry asks for system 2 alone, while 0 or a null pointer leaves
        // the choice open. After a placement it holds the system used.
        const std::vector<std::uint8_t> plan = Plan(codes);
        // The line is appended even if none of its codes is placed, so each call uses up a line
        // number.
        const std::uint16_t line = Emit(plan);
        // Colour 1 asks for no bed move, so a PlanKindMove plan with these colours places nothing.
        if (colours.empty()) {
            colours = Colours(1);
        }
        return core->Planner().GeneratePlanActions(kind, colours, plan, line, system);
    }

    // A PAT line of an earlier pass.
    std::uint16_t EarlierLine() { return Emit(Plan("1111")); }

    // System `system` carries yarn for the earlier row 2.
    void HoldsEarlierRow(int system) {
        // The yarn alone keeps a transfer off this system. The source row matters for the systems
        // above it, because the planner looks at the row a lower system holds.
        Page().SetSourceRow(system, KnitRow - 1, true);
        Page().SetYarnMask(system, 1);
    }
    // The same for a row 2 racked `amount` in direction `direction`.
    void HoldsRackedRow(int system, std::uint8_t direction, std::uint8_t amount) {
        // The racking is stored with row 2 of the pattern, not on the page; the source row set by
        // HoldsEarlierRow leads the planner to it. An amount of 3 bars the systems above, while
        // 100 counts as no racking.
        Func(KnitRow - 1, 8, 1, direction);
        Func(KnitRow - 1, 8, 2, amount);
        HoldsEarlierRow(system);
    }

    // System `system` knits the front bed, or both, of an earlier PAT line
    // with code 1.
    void Knits(int system, bool bothBeds = false) {
        // Both beds get the line even if only the front knits, so `bothBeds` changes just the
        // select bits and the action kind of the back bed.
        const std::uint16_t line = EarlierLine();
        Page().SetPatLine(system, Front, line);
        Page().SetPatLine(system, Back, line);
        const auto knit = [&](bool front) {
            Page().SetSelectWord(system, front, 1, Bit(1));
            Page().SetActionKind(system, front, 1);
        };
        knit(Front);
        if (bothBeds) {
            knit(Back);
        }
    }

    std::string Dump() const { return DumpPage(core->Pages().CurPage(), m_systems); }

private:
    int m_systems;
};

// The column-7 kind takes codes 4, 5, d and e, so the second plan has only codes it passes over.
// The move kind goes by the colours, which are all 1 here. `system` starts at 3 to show that it is
// not written when nothing is placed.
TEST(PlanGenerator, APlanWithoutAPlacedCodeLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        PlanKind kind;
        const char* codes;
    } cases[] = {
        {"no code", PlanKindColumn7, "................"},
        {"codes of no bed", PlanKindColumn7, "1236789abcf....."},
        {"colours of no bed", PlanKindMove, "1111222233334444"},
        {"an unknown kind", static_cast<PlanKind>(3), "4444555"},
    };
    for (const auto& c : cases) {
        PlanEngine engine(5);  // not asked for: nothing branches on the systems
        const tagCntDataPage before = engine.Page();
        int system = 3;
        EXPECT_EQ(engine.Generate(c.kind, c.codes, &system), 0) << c.name;
        EXPECT_EQ(system, 3) << c.name;
        EXPECT_EQ(engine.Page(), before) << c.name << ": nothing assembled\n" << engine.Dump();
        EXPECT_TRUE(engine.core->Pages().Emitted().empty()) << c.name;
    }
}

// Bit(4) stands for code 4, not for a needle, so three needles with that code set a single bit.
// The needle span is kept apart and counts from 1: needles 2 to 4 give 3 and 5. Only the front bed
// has a code and an action, yet both beds get the PAT line.
TEST(PlanGenerator, ACodeGoesToItsBedOnSystemOneWithThePlanOnBothBeds) {
    PlanEngine engine(2);
    int system = 0;
    ASSERT_EQ(engine.Generate(PlanKindColumn7, "..444", &system), 1);
    EXPECT_EQ(system, 1);

    const tagCntDataPage& page = engine.Page();
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(page.GetSelectWord(1, Front, 1), Bit(4));
    EXPECT_EQ(page.GetSelectWord(1, Front, 0), 0);
    EXPECT_EQ(page.GetPatLine(1, Front), 1);
    EXPECT_EQ(page.GetPatLine(1, Back), 1);
    EXPECT_EQ(page.GetActionKind(1, Front), 2);
    EXPECT_EQ(page.GetActionKind(1, Back), 0);
    EXPECT_EQ(page.GetCamCode(1, Front), 0);
    EXPECT_EQ(page.GetYarnMask(1), 0u);
    EXPECT_EQ(page.GetRowNo(1, true), KnitRow);
    EXPECT_EQ(page.GetSourceRow(1, true), KnitRow);
    EXPECT_EQ(page.GetSystemAuxB(1), 0);
    EXPECT_EQ(page.GetSystemAuxG(1), 3) << "assembled: the span starts at needle 2";
    EXPECT_EQ(page.GetSystemAuxH(1), 5);
    EXPECT_EQ(page.GetPatLine(2, Front), 0);
}

// For bed moves the first needle of a code decides. In "112.3" code 1 goes to the front by colour
// 20 of needle 0, and colour 30 of needle 1 is not looked at. Code 2 goes to the back by colour
// 30, and code 3 has colour 1 and is dropped.
TEST(PlanGenerator, TheKindGivesEachCodeItsBed) {
    std::vector<std::uint8_t> colours(PlanGeneratorWidth, 1);
    colours[0] = 20;  // bed move to the front
    colours[1] = 30;  // the same code, a bed move to the back: not asked
    colours[2] = 30;
    colours[4] = 1;   // no bed move: skipped
    colours[6] = 78;  // special class 1
    colours[8] = 70;  // special class 2
    // The special-class case drops code 1, whose colour 20 is in neither class. In the last two
    // cases the code itself names the bed: 4 and d go to the front, 5 and e to the back. The
    // digits d and e are 13 and 14, hence Bit(13) and Bit(14).
    const struct {
        const char* name;
        PlanKind kind;
        const char* codes;
        std::uint16_t front;
        std::uint16_t back;
        std::uint16_t connect;
    } cases[] = {
        {"bed moves", PlanKindMove, "112.3", Bit(1), Bit(2), 0},
        {"special classes", PlanKindColumn0, "1.....2.3", Bit(2), Bit(3), 0},
        {"codes of the column-7 pass", PlanKindColumn7, "45de16", Bit(4) | Bit(13),
         Bit(5) | Bit(14), 0},
        {"codes of the connect pass", PlanKindConnect, "4.5", Bit(4), Bit(5), 1},
    };
    for (const auto& c : cases) {
        // With one system the front and back codes have to share system 1, so the result is 1 in
        // each case.
        PlanEngine engine(1);
        EXPECT_EQ(engine.Generate(c.kind, c.codes, nullptr, colours), 1) << c.name;
        const tagCntDataPage& page = engine.Page();
        EXPECT_EQ(page.GetSelectWord(1, Front, 1), c.front) << c.name << "\n" << engine.Dump();
        EXPECT_EQ(page.GetSelectWord(1, Back, 1), c.back) << c.name << "\n" << engine.Dump();
        EXPECT_EQ(page.GetActionKind(1, Back), 2) << c.name;
        EXPECT_EQ(page.GetSystemAuxB(1), c.connect) << c.name;
    }
}

TEST(PlanGenerator, EachNewLineTakesTheNextFreeSystemUntilThePageIsEmitted) {
    PlanEngine engine(4);
    for (int line = 1; line <= 4; ++line) {
        EXPECT_EQ(engine.Generate(PlanKindColumn7, "4"), line) << engine.Dump();
    }
    EXPECT_TRUE(engine.core->Pages().Emitted().empty());

    EXPECT_EQ(engine.Generate(PlanKindColumn7, "4"), 1);
    ASSERT_EQ(engine.core->Pages().Emitted().size(), 1u);
    // The set shows that the four lines went out on this page and leaves open which system carries
    // which.
    std::set<std::uint16_t> emitted;
    for (int system = 1; system <= 4; ++system) {
        emitted.insert(engine.core->Pages().Emitted()[0].GetPatLine(system, Front));
    }
    EXPECT_EQ(emitted, (std::set<std::uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(engine.Page().GetPatLine(1, Front), 5) << engine.Dump();
    EXPECT_EQ(engine.Page().GetPatLine(2, Front), 0);
}

// With this option codes 4 and 5 cannot share a system, so one call uses two and returns the last.
// The span starts, 3 for needle 2 and 6 for needle 5, show that the first system was finished too.
TEST(PlanGenerator, EverySystemThatTookACodeIsAssembled) {
    PlanEngine engine(2);
    engine.Option(compile::OptionFBTransfer, 1);  // a transfer bars the other bed of its system
    ASSERT_EQ(engine.Generate(PlanKindColumn7, "..4..5"), 2);
    SCOPED_TRACE(engine.Dump());
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(4));
    EXPECT_EQ(engine.Page().GetSelectWord(2, Back, 1), Bit(5));
    EXPECT_EQ(engine.Page().GetSystemAuxG(1), 3);
    EXPECT_EQ(engine.Page().GetSystemAuxG(2), 6);
}

// Code 4 needs a front bed. A system may be taken, passed over for the next one, or bar the rest
// so that the page goes out. The bed matters: a line on the front of system 3 bars the lower
// systems, while a line on its back leaves system 1 open.
TEST(PlanGenerator, SystemsAreRefusedByTheirPage) {
    const struct {
        const char* name;
        void (*prepare)(PlanEngine&);
        int system;  // 0: the page is emitted and the code starts system 1 of the next
    } cases[] = {
        {"a follow-up pass",
         [](PlanEngine& e) { e.Page().SetWord(compile::CntWord::FollowUpCode, 3); }, 0},
        {"a carrier on system 1", [](PlanEngine& e) { e.Page().SetYarnMask(1, 1); }, 2},
        {"carriers on all three",
         [](PlanEngine& e) {
             // The systems get the carrier bits 2, 4 and 8. With all three busy there is nothing
             // left to try on this page.
             for (int system = 1; system <= 3; ++system) {
                 e.Page().SetYarnMask(system, 1U << system);
             }
         },
         0},
        {"another line on system 1's other bed",
         [](PlanEngine& e) { e.Page().SetPatLine(1, Back, e.EarlierLine()); }, 1},
        {"another line on system 1",
         [](PlanEngine& e) { e.Page().SetPatLine(1, Front, e.EarlierLine()); }, 2},
        {"a line on the bed of a higher system",
         [](PlanEngine& e) { e.Page().SetPatLine(3, Front, e.EarlierLine()); }, 0},
        {"a line on the other bed of a higher system",
         [](PlanEngine& e) { e.Page().SetPatLine(3, Back, e.EarlierLine()); }, 1},
        {"a lower system holds a row of a fixed system",
         [](PlanEngine& e) {
             // Makes row 2 a fixed-system row. Yarn on system 1 alone would send the code to
             // system 2, but this row bars the systems above it too.
             e.Func(KnitRow - 1, 15, 7, 2);
             e.HoldsEarlierRow(1);
         },
         0},
        {"a lower system holds a racked row", [](PlanEngine& e) { e.HoldsRackedRow(1, 0, 3); }, 0},
        {"a lower system holds a row racked 100, which is none",
         [](PlanEngine& e) { e.HoldsRackedRow(1, 0, 100); }, 2},
        {"system 1 knits needles on both beds", [](PlanEngine& e) { e.Knits(1, true); }, 0},
        {"system 1 knits needles on both beds of a line-21 row",
         [](PlanEngine& e) {
             // The same page as in the case before, but the row being compiled now has its line-21
             // entry set. That lifts the bar, and the code goes to system 2.
             e.Knits(1, true);
             e.Func(KnitRow, 21, 1, 1);
         },
         2},
        {"system 1 knits another line",
         [](PlanEngine& e) {
             e.Knits(1);
             e.Option(compile::OptionMergeKnitTransfer, 0);
         },
         0},
        {"system 1 knits, option 38",
         [](PlanEngine& e) {
             // With the option at 1 the transfer may follow another line's knitting on the same
             // page, so system 2 takes it; at 0 the page goes out.
             e.Knits(1);
             e.Option(compile::OptionMergeKnitTransfer, 1);
         },
         2},
    };
    for (const auto& c : cases) {
        PlanEngine engine(3);
        c.prepare(engine);
        const int expected = c.system == 0 ? 1 : c.system;
        EXPECT_EQ(engine.Generate(PlanKindColumn7, "4"), expected) << c.name << "\n"
                                                                   << engine.Dump();
        // System 1 can be the expected one on the old page or on the next, and the number of
        // emitted pages tells the two apart.
        EXPECT_EQ(engine.core->Pages().Emitted().size(), c.system == 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(engine.Page().GetSelectWord(expected, Front, 1), Bit(4)) << c.name;
    }
}

// The row on system 1 has direction 1 and amount 0. The column-7 kind sees no racking in that and
// takes system 2. The connect kind refuses because of the direction alone, so the page goes out
// and system 1 of the next page takes the code.
TEST(PlanGenerator, AConnectPassKeepsOffSystemsAboveARowWithARackingDirection) {
    for (const PlanKind kind : {PlanKindColumn7, PlanKindConnect}) {
        PlanEngine engine(2);
        engine.HoldsRackedRow(1, 1, 0);
        const bool connect = kind == PlanKindConnect;
        EXPECT_EQ(engine.Generate(kind, "4"), connect ? 1 : 2) << engine.Dump();
        EXPECT_EQ(engine.core->Pages().Emitted().size(), connect ? 1u : 0u);
    }
}

// The follow-up code stays with the old page. The next one starts without it, so code 5 joins code
// 4 on system 1 and no second page goes out.
TEST(PlanGenerator, AFlushedPageHandsTheRestOfThePlanToTheNextPage) {
    PlanEngine engine(2);
    engine.Page().SetWord(compile::CntWord::FollowUpCode, 3);
    EXPECT_EQ(engine.Generate(PlanKindColumn7, "4.5"), 1);
    EXPECT_EQ(engine.core->Pages().Emitted().size(), 1u)
        << "the first code flushes, the second follows it";
    EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), Bit(4)) << engine.Dump();
    EXPECT_EQ(engine.Page().GetSelectWord(1, Back, 1), Bit(5));
}

// Each case asks for system 2. In the busy case system 3 is free and still not tried. A one-system
// machine has no system 2, and the request also holds for the second code, so each of the two
// codes sends a page out.
TEST(PlanGenerator, ARequestedSystemIsTheOnlyOneTried) {
    const struct {
        const char* name;
        int systems;
        bool busy;  // the requested system carries yarn
        const char* codes;
        int placed;
        std::size_t pages;
    } cases[] = {
        {"free", 3, false, "4.5", 2, 0},
        {"busy: the next page's system 1 takes it", 3, true, "4", 1, 1},
        {"on one system every code starts a page", 1, false, "4.5", 1, 2},
    };
    for (const auto& c : cases) {
        PlanEngine engine(c.systems);
        if (c.busy) {
            engine.Page().SetYarnMask(2, 1);
        }
        int system = 2;
        EXPECT_EQ(engine.Generate(PlanKindColumn7, c.codes, &system), c.placed) << c.name;
        EXPECT_EQ(system, c.placed) << c.name;
        EXPECT_EQ(engine.core->Pages().Emitted().size(), c.pages) << c.name << "\n"
                                                                  << engine.Dump();
    }
}

// The first call asks for system 2 and gets system 1 with no page going out. The second brings a
// new line, which can neither join system 1 nor go to system 2, so it sends the page out: one
// emitted page after two calls.
TEST(PlanGenerator, AFixedSystemRowIsPlacedOnSystemOneOnly) {
    PlanEngine engine(2);
    engine.Func(KnitRow, 15, 7, 2);
    ASSERT_TRUE(engine.core->Planner().IsSystemInRange());
    int system = 2;
    EXPECT_EQ(engine.Generate(PlanKindColumn7, "4", &system), 1) << "system 1 stands for 2";
    EXPECT_EQ(engine.Generate(PlanKindColumn7, "4"), 1) << "a new line cannot go to system 2";
    EXPECT_EQ(engine.core->Pages().Emitted().size(), 1u) << engine.Dump();
}

// The cases in range lie between 2 and the number of systems. On two systems 2 passes and 3 is too
// high; on four systems 4 passes while 0 and 5 fail. System 1 on a one-system machine fails as
// well.
TEST(PlanGenerator, AFixedSystemIsInRangeOnlyOnAMachineThatHasIt) {
    const struct {
        int systems;
        std::uint8_t fixed;
        bool inRange;
    } cases[] = {{1, 1, false}, {2, 2, true},  {2, 3, false}, {3, 3, true},
                 {4, 4, true},  {4, 0, false}, {4, 5, false}};
    for (const auto& c : cases) {
        PlanEngine engine(c.systems);
        engine.Func(KnitRow, 15, 7, c.fixed);
        // The braces turn the value into an int, since a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(engine.core->Planner().IsSystemInRange(), c.inRange)
            << c.systems << "/" << int{c.fixed};
    }
}

// The plan must hold a code that has a bed, because the refusal comes only when a system is
// needed. A five-system core with nothing to place returns 0 instead.
TEST(PlanGenerator, AMachineOfOtherThanOneToFourSystemsIsRefused) {
    for (const int systems : {0, 5}) {
        PlanEngine engine(systems);
        const Failed failure = CompileFailure([&] { engine.Generate(PlanKindColumn7, "4"); });
        EXPECT_EQ(failure.first, 2u) << systems;
        EXPECT_TRUE(failure.second.empty()) << systems;
    }
}

// Five needles leave the low half of the third byte unused. Code 4 there would get the front bed
// if the search ran over whole bytes, so the result 0 shows that it stops at the pattern width.
TEST(PlanGenerator, NeedlesPastThePatternCarryNoCode) {
    // Uses KnitRowCore directly, because PlanEngine is fixed at 16 needles, an even width that
    // leaves no half byte over.
    compiletest::KnitRowCore narrow(5, 1);
    std::vector<std::uint8_t> plan = narrow.Plan("");
    compile::SetNeedleCode(plan, 5, 4);  // the free nibble of an odd width
    const std::uint16_t line = narrow.Emit(plan);
    EXPECT_EQ(narrow.core->Planner().GeneratePlanActions(PlanKindColumn7, narrow.Colours(1), plan,
                                                         line, nullptr),
              0);
}

}  // namespace
