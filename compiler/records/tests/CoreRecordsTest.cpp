#include "compiler/records/CarrierTrack.h"
#include "compiler/records/GlovesConfigurationChain.h"
#include "compiler/records/MarkedPosition.h"
#include "compiler/records/NeedleLoopTable.h"
#include "compiler/records/RangeLength.h"
#include "compiler/records/StitchScopeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

using namespace compile;

namespace {

std::vector<tagStitchScope> usedEntries(const tagStitchScopeBlock& block) {
    std::vector<tagStitchScope> used;
    for (const tagStitchScope& entry : block.entries()) {
        if (!entry.IsFree()) {
            used.push_back(entry);
        }
    }
    return used;
}

}  // namespace

TEST(CoreRecords, StitchScopeLookups) {
    tagStitchScopeBlock block;
    block.Add(2, 10, 20, 4);
    block.Add(1, 1, 5, 7);
    block.Add(2, 30, 40, 0);
    EXPECT_EQ(block.CountUsed(), 3u);
    EXPECT_EQ(block.CountKey(2), 2u);
    EXPECT_EQ(block.GetValue(2), 4);
    EXPECT_EQ(block.GetValue(3), 0);
    EXPECT_EQ(block.GetNth(2, 1), (tagStitchScope{2, 30, 40, 0}));
    EXPECT_FALSE(block.GetNth(2, 2));
    EXPECT_TRUE(block.Contains(2, 10));
    EXPECT_TRUE(block.Contains(2, 40));
    EXPECT_FALSE(block.Contains(2, 25));
    EXPECT_FALSE(block.Contains(1, 10));
    block.Clear();
    EXPECT_EQ(block, tagStitchScopeBlock{});
}

TEST(CoreRecords, StitchScopeAddOnAFullBlockChangesNothing) {
    tagStitchScopeBlock block;
    for (std::uint16_t k = 0; k < tagStitchScopeBlock::Capacity; ++k) {
        block.Add(1, k, k, 1);
    }
    const tagStitchScopeBlock full = block;
    block.Add(2, 1, 2, 3);
    EXPECT_EQ(block, full);

    // A freed entry in the middle is the next one written.
    tagStitchScopeBlock gap;
    gap.Add(1, 1, 1, 1);
    gap.Add(2, 2, 2, 2);
    gap.SwapKeys(1, 0);  // the first entry becomes free
    gap.Add(3, 3, 3, 3);
    EXPECT_EQ(gap.entries()[0], (tagStitchScope{3, 3, 3, 3}));
}

TEST(CoreRecords, StitchScopeSwapKeysStopsAtTheFirstFreeEntry) {
    tagStitchScopeBlock block;
    block.Add(1, 1, 2, 1);
    block.Add(3, 1, 2, 2);
    block.Add(2, 1, 2, 3);
    block.Add(1, 5, 6, 4);
    block.SwapKeys(2, 0);  // frees the third entry
    block.SwapKeys(1, 3);
    EXPECT_EQ(block.entries()[0].system, 3);
    EXPECT_EQ(block.entries()[1].system, 1);
    EXPECT_EQ(block.entries()[3].system, 1);  // behind the free entry
}

TEST(CoreRecords, StitchScopeSortKeepsFreeEntriesLast) {
    tagStitchScopeBlock block;
    block.Add(1, 9, 12, 1);
    block.Add(3, 50, 60, 2);
    block.Add(1, 3, 1, 3);
    block.Add(4, 7, 8, 4);
    block.Add(1, 20, 30, 5);
    block.SwapKeys(4, 0);  // a free entry among used ones

    block.SortKey(1, false);
    EXPECT_EQ(
        usedEntries(block),
        (std::vector<tagStitchScope>{{3, 50, 60, 2}, {1, 3, 1, 3}, {1, 9, 12, 1}, {1, 20, 30, 5}}));
    EXPECT_TRUE(block.entries()[4].IsFree());
    EXPECT_EQ(block.entries()[3], (tagStitchScope{1, 20, 30, 5}));

    block.SortAll(true);
    EXPECT_EQ(block.entries()[1], (tagStitchScope{1, 30, 20, 5}));
    EXPECT_EQ(block.entries()[2], (tagStitchScope{1, 12, 9, 1}));
    EXPECT_EQ(block.entries()[3], (tagStitchScope{1, 3, 1, 3}));
    EXPECT_EQ(block.entries()[0], (tagStitchScope{3, 60, 50, 2}));
    EXPECT_TRUE(block.entries()[4].IsFree());
}

TEST(CoreRecords, StitchScopeMergeAddsOnlyRangesOutsideThoseHeld) {
    tagStitchScopeBlock held;
    held.Add(2, 10, 20, 4);
    tagStitchScopeBlock other;
    other.Add(2, 15, 30, 6);  // starts inside
    other.Add(2, 1, 12, 6);   // ends inside
    other.Add(2, 25, 30, 0);  // outside, no value of its own
    other.Add(1, 40, 50, 8);  // another system
    other.Add(2, 26, 28, 9);  // inside the range merged just before
    other.Add(2, 1, 40, 7);   // spans the held range, both ends outside

    held.MergeFrom(other, 2, 3);
    EXPECT_EQ(usedEntries(held),
              (std::vector<tagStitchScope>{{2, 10, 20, 4}, {2, 25, 30, 3}, {2, 1, 40, 7}}));
}

TEST(CoreRecords, NeedleLoopTable) {
    tagNeedleLoopTable table;
    table.Alloc(4);
    table.SetState(1, 1);
    table.SetLoop(2, 1, 10, 11);
    table.SetLoop(2, 2, 10, 11);  // needle 2 holds no loop
    table.SetExtra(1, 5);
    EXPECT_EQ(table.Loop(1), (tagNeedleLoop{2, 10, 11, 1, 0, 11, 5}));
    EXPECT_EQ(table.Loop(2), tagNeedleLoop{});
    EXPECT_TRUE(table.IsNewLoop(1));
    EXPECT_FALSE(table.IsNewLoop(2));
    EXPECT_FALSE(table.IsNewLoop(9));
    EXPECT_EQ(table.GetResult(2, 1), 11);
    EXPECT_EQ(table.GetResult(3, 1), -1);   // another kind
    EXPECT_EQ(table.GetResult(2, 2), -1);   // no loop
    EXPECT_EQ(table.GetResult(2, 99), -1);  // past the end
    EXPECT_EQ(table.GetExtra(1), 5);
    EXPECT_EQ(table.GetExtra(4), 0);

    // Needle 3 holds a loop of age 0: its kind stays.
    table.Put(3, 1, {.kind = 7, .mark = 1, .extra = 2});
    table.NextRow();
    EXPECT_EQ(table.Loop(1), (tagNeedleLoop{0, 10, 11, 2, 0, 11, 0}));
    EXPECT_EQ(table.Loop(3), (tagNeedleLoop{.kind = 7}));
    EXPECT_FALSE(table.IsNewLoop(1));

    // Past the end nothing is written; a new allocation empties every needle.
    table.SetState(4, 1);
    table.SetLoop(1, 4, 1, 1);
    table.SetExtra(4, 1);
    EXPECT_EQ(table.State(4), 0);
    table.Alloc(2);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.State(1), 0);
    EXPECT_EQ(table.Loop(1), tagNeedleLoop{});
}

// Loops made over a run of needles read as those made needle by needle,
// whatever the run's length and whatever the needles held; the run stops at
// the end of the table.
TEST(CoreRecords, NeedleLoopTableRunOfNewLoops) {
    constexpr std::size_t Needles = 60;
    for (const std::size_t length : {1U, 4U, 8U, 13U, 16U, 31U, 32U, 59U}) {
        tagNeedleLoopTable byRun;
        tagNeedleLoopTable byNeedle;
        byRun.Alloc(Needles);
        byNeedle.Alloc(Needles);
        tagNeedleLoop moved;
        moved.SetLoopRecord(1, 5, 0, 6, 3);
        for (tagNeedleLoopTable* table : {&byRun, &byNeedle}) {
            table->SetExtra(Needles - 1, 3);
            table->Put(Needles - 3, 3, moved);
        }
        const std::size_t from = Needles - length;
        byRun.MakeLoops(from, Needles + 4, 4, 2, 30);
        for (std::size_t needle = from; needle < Needles; ++needle) {
            byNeedle.SetState(needle, 4);
            byNeedle.SetLoop(2, needle, 30, static_cast<std::int32_t>(needle));
        }
        for (std::size_t needle = 0; needle < Needles; ++needle) {
            EXPECT_EQ(byRun.State(needle), byNeedle.State(needle)) << length << " " << needle;
            EXPECT_EQ(byRun.Loop(needle), byNeedle.Loop(needle)) << length << " " << needle;
            EXPECT_EQ(byRun.IsNewLoop(needle), byNeedle.IsNewLoop(needle))
                << length << " " << needle;
        }
    }

    tagNeedleLoopTable byRun;
    byRun.Alloc(5);
    byRun.MakeLoops(1, 9, 4, 2, 30);
    EXPECT_EQ(byRun.State(0), 0);

    // Pages on, a loop has aged once a page, whenever it is next read; a
    // new loop starts afresh.
    byRun.NextRow();
    byRun.NextRow();
    byRun.SetState(2, 0);
    byRun.NextRow();
    byRun.MakeLoops(4, 5, 1, 3, 31);
    EXPECT_EQ(byRun.Loop(1), (tagNeedleLoop{0, 30, 1, 4, 0, 1, 0}));
    EXPECT_EQ(byRun.Loop(2), (tagNeedleLoop{0, 30, 2, 3, 0, 2, 0}));  // emptied after two
    EXPECT_EQ(byRun.Loop(4), (tagNeedleLoop{3, 31, 4, 1, 0, 4, 0}));
}

// A fresh loop is one made or moved in on this page at a needle that holds
// a loop; a page on, none is.
TEST(CoreRecords, NeedleLoopTableMarksFreshLoops) {
    tagNeedleLoopTable table;
    table.Alloc(6);
    table.MakeLoops(0, 2, 1, 1, 0);
    table.NextRow();
    table.SetState(2, 1);
    table.SetLoop(1, 2, 0, 2);
    tagNeedleLoop moved;
    moved.SetLoopRecord(1, 0, 0, 0, 3);
    table.Put(3, 3, moved);
    table.SetLoop(1, 4, 0, 4);  // needle 4 holds no loop
    table.MakeLoops(5, 6, 1, 1, 0);
    table.SetState(5, 0);

    // Needles 0 to 7: the flags in bulk agree with the needle by needle ask.
    const auto freshLoops = [&table] {
        std::vector<bool> fresh;
        for (std::size_t needle = 0; needle < 8; ++needle) {
            const bool held = table.HoldsFreshLoop(needle);
            EXPECT_EQ(held, needle < table.Count() && table.FreshFlags()[needle] != 0 &&
                                table.States()[needle] != 0)
                << needle;
            fresh.push_back(held);
        }
        return fresh;
    };
    EXPECT_EQ(freshLoops(),
              (std::vector<bool>{false, false, true, true, false, false, false, false}));

    table.NextRow();
    EXPECT_EQ(freshLoops(), std::vector<bool>(8, false));
}

// A long run of new loops clears the marks and extras it covers, and only
// those, and records each needle as its own.
TEST(CoreRecords, NeedleLoopTableLongRunClearsMarksAndExtras) {
    tagNeedleLoopTable table;
    table.Alloc(100);
    tagNeedleLoop moved;
    moved.SetLoopRecord(1, 0, 0, 0, 3);
    table.Put(10, 3, moved);
    table.SetExtra(70, 3);
    table.MakeLoops(0, 50, 1, 2, 7);
    EXPECT_EQ(table.Loop(10), (tagNeedleLoop{2, 7, 10, 1, 0, 10, 0}));
    EXPECT_EQ(table.GetExtra(70), 3);
    table.MakeLoops(40, 100, 1, 2, 7);
    EXPECT_EQ(table.Loop(70), (tagNeedleLoop{2, 7, 70, 1, 0, 70, 0}));

    // A moved loop's needles are its own again after a long run over it.
    moved.SetLoopRecord(1, 5, 0, 6, 3);
    table.Put(80, 3, moved);
    table.MakeLoops(60, 100, 1, 2, 8);
    EXPECT_EQ(table.Loop(80), (tagNeedleLoop{2, 8, 80, 1, 0, 80, 0}));
}

// Long runs of new loops, over one another and beside one another (more
// of them than the table leaves unwritten), beside short runs, single
// needles and rows of runs, and pages apart, read as the same loops made
// needle by needle.
TEST(CoreRecords, NeedleLoopTableRunsAmongOtherWrites) {
    constexpr std::size_t Needles = 200;
    tagNeedleLoopTable byRun;
    tagNeedleLoopTable byNeedle;
    byRun.Alloc(Needles);
    byNeedle.Alloc(Needles);
    const auto sameLoops = [&](const char* when) {
        for (std::size_t n = 0; n < Needles; ++n) {
            ASSERT_EQ(byRun.State(n), byNeedle.State(n)) << when << " " << n;
            ASSERT_EQ(byRun.Loop(n), byNeedle.Loop(n)) << when << " " << n;
            ASSERT_EQ(byRun.IsNewLoop(n), byNeedle.IsNewLoop(n)) << when << " " << n;
            ASSERT_EQ(byRun.GetExtra(n), byNeedle.GetExtra(n)) << when << " " << n;
        }
    };
    const auto makeLoops = [&](std::size_t from, std::size_t to, std::uint8_t state,
                               std::int32_t kind, std::int32_t valueA) {
        byRun.MakeLoops(from, to, state, kind, valueA);
        for (std::size_t n = from; n < to; ++n) {
            byNeedle.SetState(n, state);
            byNeedle.SetLoop(kind, n, valueA, static_cast<std::int32_t>(n));
        }
    };
    // Six runs side by side, then each again a page on.
    for (const std::int32_t page : {0, 1}) {
        for (std::int32_t run = 0; run < 6; ++run) {
            const auto from = static_cast<std::size_t>(32 * run);
            makeLoops(from, from + 32, 1, run, 10 * page + run);
        }
        sameLoops("side by side");
        byRun.NextRow();
        byNeedle.NextRow();
    }

    std::mt19937 random(7);
    const auto below = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // A row of runs, mostly short, of no loop or of one of two states; or
    // of no loop or of one of two codes that make loops of one state.
    const auto makeRowOfLoops = [&](std::size_t from, std::int32_t kind, std::int32_t valueA) {
        std::vector<std::uint8_t> states;
        while (from + states.size() < Needles) {
            const std::size_t length = below(8) == 0 ? 32 + below(10) : 1 + below(12);
            const std::uint8_t state = std::array<std::uint8_t, 3>{0, 1, 4}[below(3)];
            states.insert(states.end(), std::min(length, Needles - from - states.size()), state);
        }
        const std::uint8_t oneState = below(2) == 0 ? 0 : 3;
        if (oneState == 0) {
            byRun.MakeLoopsWhere(from, states, kind, valueA);
        } else {
            byRun.MakeLoopsWhere(from, states, oneState, kind, valueA);
        }
        for (std::size_t n = from; n < Needles; ++n) {
            if (states[n - from] != 0) {
                byNeedle.SetState(n, oneState == 0 ? states[n - from] : oneState);
                byNeedle.SetLoop(kind, n, valueA, static_cast<std::int32_t>(n));
            }
        }
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::size_t needle = below(Needles);
        const auto kind = static_cast<std::int32_t>(below(4));
        switch (below(7)) {
            case 0:
            case 1: {  // a run, mostly long, often one of six side by side
                const std::size_t from = below(2) == 0 ? needle : 32 * below(6);
                const std::size_t length = below(4) == 0 ? 1 + below(Needles) : 32 + below(4);
                makeLoops(from, std::min(Needles, from + length),
                          static_cast<std::uint8_t>(1 + below(4)), kind, step);
                break;
            }
            case 2:
                for (tagNeedleLoopTable* table : {&byRun, &byNeedle}) {
                    table->SetExtra(needle, kind);
                }
                break;
            case 3: {
                tagNeedleLoop moved;
                moved.SetLoopRecord(kind, 5, step, 6, 3);
                for (tagNeedleLoopTable* table : {&byRun, &byNeedle}) {
                    table->Put(needle, 3, moved);
                }
                break;
            }
            case 4:
                for (tagNeedleLoopTable* table : {&byRun, &byNeedle}) {
                    table->SetState(needle, static_cast<std::uint8_t>(kind));
                }
                break;
            case 5:
                makeRowOfLoops(below(2) == 0 ? 0 : needle, kind, step);
                break;
            default:
                byRun.NextRow();
                byNeedle.NextRow();
                break;
        }
        sameLoops("after a random step");
    }
}

TEST(CoreRecords, LoopRecordOfAMovedLoop) {
    tagNeedleLoop loop;
    loop.extra = 9;
    loop.SetLoopRecord(1, 2, 3, 4, 5);
    EXPECT_EQ(
        loop,
        (tagNeedleLoop{
            .kind = 1, .valueA = 3, .valueB = 4, .age = 5, .mark = 1, .result = 2, .extra = 0}));
}

TEST(CoreRecords, GlovesConfigurationChain) {
    tagGlovesConfigurationChainStep step;
    EXPECT_EQ(step.CountUsed(), 0u);

    step.actions[3].parts[2].SetExpression2(QStringLiteral("[INCH]*2"));
    step.actions[7].parts[0].SetFlag(1, true);
    step.actions[9].parts[1].bytes[0] = 4;
    EXPECT_EQ(step.CountUsed(), 3u);
    EXPECT_EQ(step.actions[3].parts[2].GetExpression2(), QStringLiteral("[INCH]*2"));
    EXPECT_EQ(step.actions[7].parts[0].bytes[1], 0b10);

    step.actions[7].parts[0].SetFlag(1, false);
    EXPECT_TRUE(step.actions[7].IsEmpty());
    step.actions[3].parts[2].Reset();
    step.actions[9].Reset();
    EXPECT_EQ(step, tagGlovesConfigurationChainStep{});
}

TEST(CoreRecords, MarkedPosition) {
    tagMarkedPosition hook;
    EXPECT_TRUE(hook.IsReset());
    EXPECT_TRUE(hook.IsMarker());
    hook.position = 12;
    hook.state = 3;
    EXPECT_FALSE(hook.IsMarker());
    hook.SetMarker40();
    EXPECT_TRUE(hook.IsMarker40());
    EXPECT_TRUE(hook.IsMarker());
    hook.SetMarker70();
    EXPECT_TRUE(hook.IsMarker70());
    EXPECT_FALSE(hook.IsMarker40());
    EXPECT_EQ(hook.state, 3);
    hook.Reset();
    EXPECT_EQ(hook, (tagMarkedPosition{.position = -100, .state = 0}));
}

TEST(CoreRecords, CarrierTrackAndRangeLength) {
    const tagCarrierTrack track;
    EXPECT_EQ(track.page, -1);
    EXPECT_EQ(track.needles.back(), 0xFFFF);
    EXPECT_EQ(track.sideNeedles[0], 0xFFFF);
    EXPECT_EQ(track.counts[2], 0);

    EXPECT_EQ(GetRangeLength(3, 10), 7);
    EXPECT_EQ(GetRangeLength(0xFFFF, 0), 0xFFFF);
}
