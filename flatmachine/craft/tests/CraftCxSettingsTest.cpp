// The craft settings record, its page key lists, pairs and the page rules
// that need no window.
#include "flatmachine/craft/CraftCxSettings.h"
#include "platform/archive/Archive.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using velmar::CraftCxPage;
using velmar::tagCraftCxSettings;

using CraftCxSettings = StartedStore;

TEST_F(CraftCxSettings, TheRecordSkipsTheCheckPointsAndTheBlockReadsEveryPage) {
    // These keys lie on both sides of the left-out check points. The record closes the gap, so
    // index and key agree up to 3 and differ by two from key 6 on. Code that indexes values
    // directly must allow for this, while the record's own brackets take the key.
    SetCraftCxParameters(CraftCxDensityMode, 0);
    SetCraftCxParameters(CraftCxAvailNeedles, 5);
    SetCraftCxParameters(CraftCxOtherYarns, 9);
    const tagCraftCxSettings block = velmar::LoadCraftCxSettings();
    EXPECT_EQ(block.values[3], 0);
    EXPECT_EQ(block.values[4], 5) << "index 4 holds key 6";
    EXPECT_EQ(block.values[tagCraftCxSettings::kValues - 1], 9);
    EXPECT_EQ(block[CraftCxYarn8], 7) << "pull board and PullYarn8 are on by default";
    EXPECT_THROW(static_cast<void>(block[CraftCxCheckPointX]), std::out_of_range);

    // The value of Yarn8 that applies while none is stored depends on the pull board: 7 with it
    // and 8 without. The change is read back after startProcess().
    SetVelmarParameters(VelmarPullBoard, 0);
    startProcess();
    EXPECT_EQ(velmar::LoadCraftCxSettings()[CraftCxYarn8], 8);

    // Every key but the check points is on a page; only key 38 is on two.
    std::vector<int> keys;
    for (const CraftCxPage page :
         {CraftCxPage::Fore, CraftCxPage::Back, CraftCxPage::Section, CraftCxPage::Other}) {
        const std::span<const int> own = velmar::CraftCxPageKeys(page);
        keys.insert(keys.end(), own.begin(), own.end());
    }
    std::ranges::sort(keys);
    // The expected list starts as every key from 0 to the last, loses those without a place in the
    // record and gets the shared key a second time next to the first, so it stays sorted. A new
    // key that is put on no page makes the comparison fail.
    std::vector<int> expected(tagCraftCxSettings::kLastKey + 1);
    std::iota(expected.begin(), expected.end(), 0);
    std::erase_if(expected, [](int key) { return !tagCraftCxSettings::HasPlace(key); });
    expected.insert(std::ranges::find(expected, CraftCxNarrowingColorEnabled),
                    CraftCxNarrowingColorEnabled);
    EXPECT_EQ(keys, expected);
}

TEST_F(CraftCxSettings, PairsApplyOnlyChangedValuesOfNamesTheyHold) {
    SetCraftCxParameters(CraftCxNarrowingColorEnabled, 0);
    SetCraftCxParameters(CraftCxForeLeftBody1, 90);
    platform::ArchiveWriter written;
    // The pages are written first and the hand-made pairs after them, so the later
    // NarrowingColorEnabled of 1 stands against the 0 written by the page. NoSuchKey checks that
    // an unknown name does no harm. The end pair closes the list for readValuePairs.
    velmar::WriteCraftCxPairs(written, CraftCxPage::Fore);
    velmar::WriteCraftCxPairs(written, CraftCxPage::Back);
    platform::writeValuePair(written, u"NarrowingColorEnabled", 1);
    platform::writeValuePair(written, u"NoSuchKey", 5);
    platform::writeValuePair(written, u"Yarn8", 7);
    platform::writeEndPair(written);
    platform::ArchiveReader reading(written.data());
    const platform::ValuePairs pairs = platform::readValuePairs(reading);
    EXPECT_EQ(pairs.at(u"ForeLeftBody1"_qs), 90);

    // The stored value moves away from the written 90, so finding 90 again proves that the pair
    // was applied. No Section page was written, and its 5 must outlast the reading.
    SetCraftCxParameters(CraftCxForeLeftBody1, 71);
    SetCraftCxParameters(CraftCxSectionBirdEyes, 5);
    velmar::ReadCraftCxPairs(pairs, CraftCxPage::Fore);
    velmar::ReadCraftCxPairs(pairs, CraftCxPage::Section);
    EXPECT_EQ(GetCraftCxParameters(CraftCxForeLeftBody1), 90);
    EXPECT_EQ(GetCraftCxParameters(CraftCxNarrowingColorEnabled), 1)
        << "the last pair of a repeated name wins";
    EXPECT_EQ(GetCraftCxParameters(CraftCxSectionBirdEyes), 5) << "a missing name changes nothing";

    // Yarn8 read 7 already: the pair wrote nothing, so it follows the pull board.
    SetVelmarParameters(VelmarPullBoard, 0);
    // Had the pair stored its 7, Yarn8 would still read 7 now. Writing only differing values keeps
    // settings that nobody changed on their default.
    startProcess();
    EXPECT_EQ(GetCraftCxParameters(CraftCxYarn8), 8);
}

TEST_F(CraftCxSettings, ToggleColorSwapsEachStepWithItsAlternative) {
    tagCraftCxSettings record = velmar::LoadCraftCxSettings();
    // The toggle knows two colours for each step, such as 61 and 101 for step 1. Step 2 holding 61
    // matches neither of its own two, so it must stay 61 while its neighbours change.
    record[CraftCxForeRightBody1 + 1] = 61;  // step 2 holds step 1's colour
    velmar::ToggleNarrowingColors(record, CraftCxPage::Fore);
    // The alternatives do not run on evenly: after 104 comes 228, and 105 is the first alternative
    // of the Back page. They cannot be worked out by adding a fixed distance.
    const std::array<int, 7> toggled{101, 102, 103, 104, 228, 229, 230};
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step + 1);
        const int expected = step == 1 ? 61 : toggled[static_cast<std::size_t>(step)];
        EXPECT_EQ(record[CraftCxForeRightBody1 + step], expected);
        EXPECT_EQ(record[CraftCxForeLeftNeck1 + step], toggled[static_cast<std::size_t>(step)]);
        EXPECT_EQ(record[CraftCxForeLeftBody1 + step], 71 + step) << "never toggled";
    }
    velmar::ToggleNarrowingColors(record, CraftCxPage::Fore);
    EXPECT_EQ(record[CraftCxForeRightBody1], 61);
    EXPECT_EQ(record[CraftCxForeLeftNeck1 + 6], 67);

    // On the Back page the sides are exchanged: the left body and the right neck are toggled and
    // the right body keeps its colours, where the Fore page leaves the left body alone.
    velmar::ToggleNarrowingColors(record, CraftCxPage::Back);
    EXPECT_EQ(record[CraftCxBackLeftBody1 + 4], 237);
    EXPECT_EQ(record[CraftCxBackRightNeck1], 105);
    EXPECT_EQ(record[CraftCxBackRightBody1], 81);
}

TEST_F(CraftCxSettings, TheOtherPageRefusesAvailNeedlesFirstThenPositiveOddCottons) {
    using Check = velmar::CraftCxOtherCheck;
    // The limits lie next to each other in the table: 7 available needles pass and 8 do not. The
    // pair 8 and 9 breaks both rules and must report AvailNeedles, which fixes the order of the
    // checks. Zero and the odd -3 pass as cotton counts, because only positive odd numbers are
    // refused.
    const struct {
        int availNeedles;
        int cottons;
        Check check;
    } cases[] = {{7, 10, Check::Passed}, {8, 9, Check::AvailNeedles}, {3, 9, Check::Cottons},
                 {3, 0, Check::Passed},  {3, -3, Check::Passed},      {-1, 1, Check::Cottons}};
    tagCraftCxSettings record;
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.availNeedles) + " " + std::to_string(test.cottons));
        record[CraftCxAvailNeedles] = test.availNeedles;
        record[CraftCxCottons] = test.cottons;
        EXPECT_EQ(velmar::CheckCraftCxOther(record), test.check);
    }
}

TEST_F(CraftCxSettings, TheOtherYarnBoxesAreTheLowBitsOfTheMask) {
    // 0x105 has bits 0, 2 and 8 set, which ticks the first and third box; bit 8 has no box. Going
    // back, the boxes for bits 1 and 7 give 0x82, bits 0 and 2 are cleared, and the kept 0x100
    // makes it 0x182.
    EXPECT_EQ(velmar::OtherYarnsOfMask(0x105), (velmar::OtherYarnBoxes{1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(velmar::MaskOfOtherYarns(0x105, {0, 1, 0, 0, 0, 0, 0, 1}), 0x182) << "bit 8 stays";
}

}  // namespace
