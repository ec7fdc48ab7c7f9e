/*
 * Checks the page that a Stoll compile fills: its list of carrier ticks, and its per-system words
 * for pattern lines, densities, yarn masks and racking. Each test builds its own page, changes it
 * through the page setters or the tick functions, and reads it back both through the getters and,
 * in places, as raw words, so the binary layout is pinned as well as the behaviour. The emit and
 * density tests go through StollPages, which owns the current page and the list of emitted ones.
 * Ticks live inside the page, so emitting a page or swapping its systems affects them too.
 */
#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/StollPages.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace compile;
using namespace compile::stoll;

namespace {

// Builds the expected tick code independently of AddTick. The system is 1-based and lands in the
// bits from 8 up as system - 1, while the carrier is passed as its index, not its number: carriers
// 1 and 2 are 0 and 1, 11 and 12 are 8 and 9.
std::uint16_t code(int system, int carrierIndex, TickFlag flag) {
    return static_cast<std::uint16_t>(0x8000 | (system - 1) << 8 |
                                      static_cast<std::uint16_t>(flag) | carrierIndex);
}

// Reads every slot, including those past the end mark, so a test can also see what is left behind
// the list.
std::vector<tagStollTick> stollPageTicksOf(const tagCntDataPage2& page) {
    std::vector<tagStollTick> ticks;
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        ticks.push_back(GetStollTick(page, index));
    }
    return ticks;
}

// Takes a byte offset and halves it to a word index, so the offset should be even.
std::uint16_t byteWord(const tagCntDataPage2& page, std::size_t byte) {
    return page.GetWord(byte / 2);
}

}  // namespace

TEST(StollTicks, AddingWritesTheEntryAndAnEndMark) {
    tagCntDataPage2 page;
    EXPECT_EQ(AddTick(page, 2, 11, TickFlag::Start, 100), 0);
    // 0xC108 is 0x8000, plus 0x4000 from the Start flag, plus 0x100 for system 2, plus index 8 for
    // carrier 11.
    EXPECT_EQ(GetStollTick(page, 0), (tagStollTick{.Code = 0xC108, .Value = 100}));
    EXPECT_EQ(GetStollTick(page, 1), (tagStollTick{.Code = TickEndMark, .Value = 0}));
    EXPECT_EQ(byteWord(page, 170), 0xC108);
    EXPECT_EQ(CountTicks(page), 1);

    // A rejected tick must leave the list untouched, hence the second count below.
    EXPECT_EQ(AddTick(page, 1, 9, TickFlag::Start, 1), -1) << "no carrier 9";
    EXPECT_EQ(AddTick(page, 5, 1, TickFlag::Start, 1), -1) << "no system 5";
    EXPECT_EQ(CountTicks(page), 1);
}

TEST(StollTicks, SixtyFourEntriesFillTheThreeStretches) {
    tagCntDataPage2 page;
    // The value equals the entry's index, so the raw words read below tell which entry sits at an
    // offset.
    for (int k = 0; k < 64; ++k) {
        ASSERT_EQ(AddTick(page, 1 + k % 4, 1 + k % 8, TickFlag::End, static_cast<std::uint16_t>(k)),
                  0)
            << k;
    }
    EXPECT_EQ(CountTicks(page), 64);
    // With all 64 slots taken there is no end mark, so counting and adding must stop at the
    // capacity.
    EXPECT_EQ(AddTick(page, 1, 1, TickFlag::End, 7), -1);
    // Entries 20 and 32 open the second and third stretches.
    EXPECT_EQ(byteWord(page, 292 + 2), 20);
    // An entry takes four bytes, the code and then the value, so the + 2 reads the value. Entries
    // 0 to 19 start at byte 170 and end before 250; entry 20 is at 292, not 250.
    EXPECT_EQ(byteWord(page, 340 + 2), 32);
    EXPECT_EQ(GetStollTick(page, 63).Value, 63);
    // An index past the last slot reads as an empty tick.
    EXPECT_EQ(GetStollTick(page, 64), tagStollTick{});
}

TEST(StollTicks, FindsBySystemCarrierAndFlag) {
    tagCntDataPage2 page;
    AddTick(page, 2, 3, TickFlag::End, 40);
    AddTick(page, 1, 3, TickFlag::Start, 10);
    AddTick(page, 1, 3, TickFlag::End, 30);

    std::uint16_t value = 0;
    // Entry 0 has the right carrier and flag but system 2, and entry 1 has the wrong flag, so the
    // match is entry 2.
    EXPECT_EQ(FindTick(page, 1, 3, TickFlag::End, &value), 2);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(FindTick(page, 2, 3, TickFlag::Start, nullptr), -1);
    EXPECT_EQ(FindTick(page, 3, 3, TickFlag::End, nullptr), -1);
    // Without a system the first match in list order wins: entry 0 with 40, not entry 2 with 30.
    EXPECT_EQ(FindTickAnySystem(page, 3, TickFlag::End, &value), 0);
    EXPECT_EQ(value, 40);
    EXPECT_EQ(FindTickAnySystem(page, 4, TickFlag::End, nullptr), -1);
}

TEST(StollTicks, RewritesOnlyValidEntries) {
    tagCntDataPage2 page;
    AddTick(page, 1, 1, TickFlag::Start, 5);
    EXPECT_EQ(SetTickAt(page, 0, 3, TickFlag::End, 8000, 12), 0);
    EXPECT_EQ(GetStollTick(page, 0),
              (tagStollTick{.Code = code(3, 9, TickFlag::End), .Value = 8000}));
    // Slot 1 holds the end mark; overwriting it would leave the list without its terminator, so
    // only AddTick may extend the list.
    EXPECT_EQ(SetTickAt(page, 1, 1, TickFlag::End, 1, 1), -1) << "the end mark";
    EXPECT_EQ(SetTickAt(page, 64, 1, TickFlag::End, 1, 1), -1);
}

TEST(StollTicks, RemovingPacksTheOthers) {
    tagCntDataPage2 page;
    AddTick(page, 1, 1, TickFlag::Start, 1);
    AddTick(page, 2, 1, TickFlag::Start, 2);
    AddTick(page, 1, 1, TickFlag::End, 3);
    AddTick(page, 1, 2, TickFlag::End, 4);

    // The last argument is a carrier index, so 0 means carrier 1 and not any carrier. The first
    // and third ticks go; the second stays for its system and the fourth for its carrier.
    EXPECT_EQ(RemoveTicks(page, 1, 0), 2);
    const std::vector<tagStollTick> ticks = stollPageTicksOf(page);
    EXPECT_EQ(ticks[0], (tagStollTick{.Code = code(2, 0, TickFlag::Start), .Value = 2}));
    EXPECT_EQ(ticks[1], (tagStollTick{.Code = code(1, 1, TickFlag::End), .Value = 4}));
    EXPECT_EQ(ticks[2].Code, TickEndMark);
    // The list shrinks from four to two, and the slots behind the new end mark are cleared rather
    // than left with old codes.
    EXPECT_EQ(ticks[3], tagStollTick{});
    EXPECT_EQ(RemoveTicks(page, 4, 0), 0);
}

TEST(StollPage, EmittingKeepsWhatCarriesOver) {
    StollPages pages;
    tagCntDataPage2& page = pages.CurPage();
    page.SetSystemPatLine(1, 7);
    page.SetSystemPatLine(2, 9);
    // Only the front slot of system 1 gets an action, so it alone counts as knitting when the page
    // is emitted.
    page.SetActionKind(1, true, 1);
    page.SetSelectWord(1, true, 1, 2);
    page.SetDensityNo(1, true, 13);
    page.SetYarnMask(1, 0x4);
    page.SetRowNo(1, 20, false);
    page.SetBedWord(2, false, 5);
    page.SetWord(StollWord::Racking, RackingLeft | RackingQuarter);
    page.SetWord(StollWord::RackingPitches, 3);
    page.SetWord(StollWord::MsecValue, 450);
    page.SetWord(StollWord::WmValue, 250);
    page.SetWord(StollWord::MarkWord, 0x55);
    page.SetDword(StollWord::YarnOutDword, 0x4);
    page.SetDword(StollWord::IYarnDword, 0x4);
    page.AddYarnToSystem(1, 3, true);
    page.MovePageFlag = 1;
    AddTick(page, 1, 3, TickFlag::Start, 10);

    pages.EmitPage();

    // Fatal on purpose: front() on an empty list would be undefined.
    ASSERT_EQ(pages.Pages().size(), 1u);
    const tagCntDataPage2& emitted = pages.Pages().front();
    EXPECT_EQ(emitted.GetWord(StollWord::EmitWord), EmittedPageMark);
    EXPECT_EQ(emitted.GetPatLine(1, true), 7) << "a slot that knits";
    EXPECT_EQ(emitted.GetPatLine(1, false), 0) << "an idle slot";
    EXPECT_EQ(emitted.GetPatLine(2, true), 0);
    EXPECT_EQ(CountTicks(emitted), 1);
    EXPECT_EQ(emitted.MovePageFlag, 1);

    const tagCntDataPage2& current = pages.CurPage();
    // The current page keeps the line even for the slot that was zeroed in the emitted copy.
    EXPECT_EQ(current.GetPatLine(1, false), 7);
    EXPECT_EQ(current.GetPatLine(2, true), 9);
    EXPECT_EQ(current.GetDensityNo(1, true), 13);
    // The direction and the pitches carry over, but the quarter bit is dropped.
    EXPECT_EQ(current.GetWord(StollWord::Racking), RackingLeft);
    EXPECT_EQ(current.GetWord(StollWord::RackingPitches), 3);
    EXPECT_EQ(current.GetWord(StollWord::MsecValue), 450);
    EXPECT_EQ(current.GetWord(StollWord::WmValue), 250);
    EXPECT_EQ(current.GetWord(StollWord::EmitWord), 0) << "set only in the emitted copy";
    EXPECT_TRUE(current.IsPageEmpty());
    EXPECT_EQ(current.GetRowNo(1, false), 0);
    EXPECT_EQ(current.GetBedWord(2, false), 0);
    EXPECT_EQ(current.GetWord(StollWord::MarkWord), 0);
    EXPECT_EQ(current.GetWord(StollWord::YarnFlags1), 0);
    EXPECT_EQ(current.GetDword(StollWord::YarnOutDword), 0u);
    EXPECT_EQ(current.GetDword(StollWord::IYarnDword), 0u);
    EXPECT_EQ(current.MovePageFlag, 0);
    EXPECT_EQ(CountTicks(current), 0);
    EXPECT_EQ(GetStollTick(current, 1), tagStollTick{}) << "the end mark goes too";
}

TEST(StollPage, SavedDensitiesGoToAnotherSystem) {
    StollPages pages;
    tagCntDataPage2 page;
    page.SetDensityNo(1, true, 11);
    page.SetDensityNo(1, false, 12);
    pages.SaveDensity(1, page);
    // The densities come from the store in StollPages, front to front and back to back.
    pages.RestoreDensity(2, page);
    EXPECT_EQ(page.GetDensityNo(2, true), 11);
    EXPECT_EQ(page.GetDensityNo(2, false), 12);
}

TEST(StollPage, RackingWord) {
    struct Case {
        const char* name;
        std::uint16_t word;
        std::uint16_t pitches;
        std::uint16_t mirroredWord;
        std::uint16_t mirroredPitches;
    };
    // Left is 0xC0, right is 0x80, and bit 0 is the quarter. Right turns to left only when there
    // are pitches, and a right quarter loses one: 0x81 with 3 becomes 0xC1 with 2. Other words
    // pass through unchanged.
    const Case cases[] = {
        {.name = "left", .word = 0xC0, .pitches = 0, .mirroredWord = 0x80, .mirroredPitches = 0},
        {.name = "left quarter",
         .word = 0xC1,
         .pitches = 2,
         .mirroredWord = 0x81,
         .mirroredPitches = 2},
        {.name = "right without pitches",
         .word = 0x80,
         .pitches = 0,
         .mirroredWord = 0x80,
         .mirroredPitches = 0},
        {.name = "right", .word = 0x80, .pitches = 1, .mirroredWord = 0xC0, .mirroredPitches = 1},
        {.name = "right quarter",
         .word = 0x81,
         .pitches = 3,
         .mirroredWord = 0xC1,
         .mirroredPitches = 2},
        {.name = "right quarter without pitches",
         .word = 0x81,
         .pitches = 0,
         .mirroredWord = 0x81,
         .mirroredPitches = 0},
        {.name = "other", .word = 0x00, .pitches = 5, .mirroredWord = 0x00, .mirroredPitches = 5},
    };
    for (const Case& c : cases) {
        tagCntDataPage2 page;
        page.SetWord(StollWord::Racking, c.word);
        page.SetWord(StollWord::RackingPitches, c.pitches);
        page.MirrorRacking();
        EXPECT_EQ(page.GetWord(StollWord::Racking), c.mirroredWord) << c.name;
        EXPECT_EQ(page.GetWord(StollWord::RackingPitches), c.mirroredPitches) << c.name;
    }

    tagCntDataPage2 page;
    page.SetWord(StollWord::Racking, 0x80);
    // Direction 1 sets left and 2 sets right; quarter 4 sets the bit and 0 clears it.
    page.SetRackingDirection(1);
    page.SetRackingQuarter(4);
    EXPECT_EQ(page.GetWord(StollWord::Racking), 0xC1);
    page.SetRackingDirection(3);
    page.SetRackingQuarter(2);
    EXPECT_EQ(page.GetWord(StollWord::Racking), 0xC1) << "other values leave it";
    page.SetRackingDirection(2);
    page.SetRackingQuarter(0);
    EXPECT_EQ(page.GetWord(StollWord::Racking), 0x80);
}

TEST(StollPage, CarriersJoinASystem) {
    tagCntDataPage2 page;
    page.AddYarnToSystem(2, 3, false);
    page.AddYarnToSystem(1, 12, true);
    page.AddYarnToSystem(1, 9, true);
    EXPECT_EQ(page.GetYarnMask(2), 0x4u);
    // Carrier 12 has index 9, so its bit is 0x200; carrier 9 does not exist and adds nothing.
    EXPECT_EQ(page.GetYarnMask(1), 0x200u);
    // The union of both systems' masks, 0x200 and 0x4.
    EXPECT_EQ(page.GetDword(StollWord::YarnOutDword), 0x204u);
    EXPECT_EQ(page.GetWord(StollWord::YarnFlags1), 0x10);
    EXPECT_EQ(page.GetWord(StollWord::YarnFlags2), 0x4);
    // A further carrier adds its flag bits, 0x4 and 0x2, to those already set.
    page.AddYarnToSystem(1, 1, true);
    EXPECT_EQ(page.GetWord(StollWord::YarnFlags1), 0x14);
    EXPECT_EQ(page.GetWord(StollWord::YarnFlags2), 0x6);
}

TEST(StollPage, SwappingSystemsOneAndTwo) {
    tagCntDataPage2 page;
    for (int s = 1; s <= 3; ++s) {
        for (const bool front : {false, true}) {
            // Each system and bed gets its own value, 1 to 3 on the back and 11 to 13 on the
            // front, so a mix-up of beds or systems shows.
            const auto value = static_cast<std::uint16_t>(s + (front ? 10 : 0));
            page.SetPatLine(s, front, value);
            page.SetActionKind(s, front, value);
            page.SetCamCode(s, front, value);
            page.SetDensityNo(s, front, value);
            page.SetBedWord(s, front, value);
            page.SetSelectWord(s, front, 1, value);
            page.SetSelectWord(s, front, 0, static_cast<std::uint16_t>(value + 100));
        }
        page.SetYarnMask(s, 1U << s);
        page.SetRowNo(s, static_cast<std::uint16_t>(s), false);
    }
    page.SetCamCode(1, true, 1);
    page.SetCamCode(2, true, 3);
    AddTick(page, 1, 1, TickFlag::Start, 1);
    AddTick(page, 2, 2, TickFlag::End, 2);
    AddTick(page, 3, 3, TickFlag::End, 3);

    page.SwapSystems12();

    for (const bool front : {false, true}) {
        const std::uint16_t f = front ? 10 : 0;
        EXPECT_EQ(page.GetPatLine(1, front), 2 + f);
        EXPECT_EQ(page.GetActionKind(2, front), 1 + f);
        EXPECT_EQ(page.GetDensityNo(1, front), 2 + f);
        EXPECT_EQ(page.GetBedWord(2, front), 1 + f);
        EXPECT_EQ(page.GetSelectWord(1, front, 1), 2 + f);
        EXPECT_EQ(page.GetSelectWord(2, front, 0), 1 + f + 100);
        EXPECT_EQ(page.GetPatLine(3, front), 3 + f);
    }
    EXPECT_EQ(page.GetCamCode(1, true), 3);
    EXPECT_EQ(page.GetCamCode(2, true), 1);
    EXPECT_EQ(page.GetYarnMask(1), 1u << 2);
    EXPECT_EQ(page.GetYarnMask(2), 1u << 1);
    EXPECT_EQ(page.GetRowNo(1, false), 1) << "row numbers stay";
    // Ticks keep their place in the list; only the system within the code changes, and system 3 is
    // left alone.
    EXPECT_EQ(GetStollTick(page, 0).System(), 2);
    EXPECT_EQ(GetStollTick(page, 1).System(), 1);
    EXPECT_EQ(GetStollTick(page, 2).System(), 3);
}
