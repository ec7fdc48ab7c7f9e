// The stitch colour codes of a generated pattern: plain codes by bed, the bed
// mirror, narrowing codes from the craft settings and the tuck codes.
#include "flatmachine/FlatMachineInfo.h"
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using velmar::CraftCxColors;
using velmar::kBackBed;
using velmar::tagCraftCxFields;
using velmar::tagCraftCxSettings;

constexpr int kFrontBed = 0;
constexpr int kRibbingBed = 2;

TEST(StitchColors, PlainCodesFollowTheBed) {
    // Besides the front bed itself, the ribbing bed and even -1 take the front codes; the back
    // codes need kBackBed exactly.
    for (const int front : {kFrontBed, kRibbingBed, -1}) {
        SCOPED_TRACE(front);
        EXPECT_EQ(velmar::GetKnitColor(front, true), 1);
        EXPECT_EQ(velmar::GetKnitColor(front, false), 8);
        EXPECT_EQ(velmar::GetWideningColor(front), 61);
        EXPECT_EQ(velmar::GetWideningEndColor(front, true), 116);
        EXPECT_EQ(velmar::GetWideningEndColor(front, false), 117);
    }
    EXPECT_EQ(velmar::GetKnitColor(kBackBed, true), 2);
    EXPECT_EQ(velmar::GetKnitColor(kBackBed, false), 9);
    EXPECT_EQ(velmar::GetWideningColor(kBackBed), 81);
    EXPECT_EQ(velmar::GetWideningEndColor(kBackBed, true), 118);
    EXPECT_EQ(velmar::GetWideningEndColor(kBackBed, false), 119);
    EXPECT_EQ(velmar::GetFallColor(true), 15);
    EXPECT_EQ(velmar::GetFallColor(false), 17);
}

TEST(StitchColors, TheBackBedSwapsEachPairBothWaysAndKeepsEveryOtherCode) {
    // The swap goes by the exact code and not by its tens: 61 and 81 change places, but 62 stays
    // as it is. Both-bed codes such as 3 and 10 have no partner and stay too.
    const struct {
        int code;
        int mirrored;
    } cases[] = {{1, 2},   {2, 1},   {5, 4},   {9, 8},   {15, 17},  {40, 20},   {21, 41},
                 {51, 31}, {61, 81}, {81, 61}, {70, 90}, {91, 71},  {100, 110}, {110, 100},
                 {62, 62}, {3, 3},   {10, 10}, {0, 0},   {255, 255}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.code);
        EXPECT_EQ(velmar::MirrorColorForBed(kBackBed, static_cast<std::uint8_t>(test.code)),
                  test.mirrored);
    }
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(velmar::MirrorColorForBed(kFrontBed, static_cast<std::uint8_t>(code)), code);
        EXPECT_EQ(velmar::MirrorColorForBed(kRibbingBed, static_cast<std::uint8_t>(code)), code);
    }
}

TEST(StitchColors, OnlyAOneSystemMachineOfTypeOneKnitsNoTucks) {
    velmar::tagFlatMachineInfo machine;
    machine[velmar::tagFlatMachineInfo::KnittingSystems] = 1;
    machine[velmar::tagFlatMachineInfo::MachineKind] = 1;
    EXPECT_TRUE(velmar::IsTuckOffMachine(machine));
    machine[velmar::tagFlatMachineInfo::MachineKind] = 2;
    EXPECT_FALSE(velmar::IsTuckOffMachine(machine));
    machine[velmar::tagFlatMachineInfo::MachineKind] = 1;
    machine[velmar::tagFlatMachineInfo::KnittingSystems] = 2;
    EXPECT_FALSE(velmar::IsTuckOffMachine(machine));
}

TEST(StitchColors, CanvasReadersSeeTheRealLinesAndNothingOffThem) {
    // Width 5: the lines lie 8 bytes apart.
    QImage image = vektest::canvasFromText({"00000", "00290", "20000"});
    const velmar::LockedCanvas canvas = velmar::LockedCanvas::Of(image);
    EXPECT_EQ(canvas.stride, 8);
    // A result of 0 can mean an empty line, a first used cell in column 0 or a line off the
    // canvas; a caller that must tell these apart has to look at the cell itself.
    EXPECT_EQ(velmar::GetFirstUsedColumn(canvas, 0), 0) << "empty line";
    EXPECT_EQ(velmar::GetFirstUsedColumn(canvas, 1), 2);
    EXPECT_EQ(velmar::GetFirstUsedColumn(canvas, 2), 0) << "column 0 used";
    EXPECT_EQ(velmar::GetFirstUsedColumn(canvas, 3), 0) << "no such line";
    EXPECT_TRUE(velmar::IsBackKnitAt(canvas, 1, 2));
    EXPECT_FALSE(velmar::IsBackKnitAt(canvas, 1, 3)) << "9 is ribbing, not knit";
    // Column 5 still lies within the 8 bytes of the line, since QImage pads its lines to a
    // multiple of 4 bytes, so the reader has to check against the width and not the stride.
    EXPECT_EQ(velmar::GetPixel(canvas, 1, 5), 0);
    EXPECT_EQ(velmar::GetPixel(canvas, -1, 2), 0);

    QImage colour(4, 4, QImage::Format_RGB32);
    const velmar::LockedCanvas none = velmar::LockedCanvas::Of(colour);
    EXPECT_FALSE(none.HasLine(0)) << "only 8-bit canvases have cells";
}

class CraftColors : public StartedStore {
protected:
    // Each call builds a new object from the members as they stand, so a test sets its fields and
    // settings first and calls this afterwards.
    CraftCxColors Colors(bool tuckOff = false) const {
        return CraftCxColors(m_fields, m_settings, tuckOff);
    }

    tagCraftCxFields m_fields;
    tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
};

// The last digit of a narrowing code is the step. The front takes the 70s for left body and right
// neck and the 60s for right body and left neck; the back takes the 90s and 80s in the same way. A
// step of 0, above 7 or beyond the available needles gives the plain knit code of the bed: step 4
// on the front gives 1 with the default of 3 needles, but 74 with 5 valid ones.
TEST_F(CraftColors, NarrowingsTakeTheCodeOfTheirBedPartAndStep) {
    const struct {
        const char* name;
        int bed;
        int valid;
        bool body;
        bool left;
        int step;
        int code;
    } cases[] = {
        {"wider than the default 3 available", kFrontBed, 0, true, true, 4, 1},
        {"within the row's valid needles", kFrontBed, 5, true, true, 4, 74},
        {"front right body", kRibbingBed, 0, true, false, 1, 61},
        {"front left neck", kFrontBed, 0, false, true, 2, 62},
        {"front right neck", kFrontBed, 0, false, false, 3, 73},
        {"back left body", kBackBed, 0, true, true, 1, 91},
        {"back right body", kBackBed, 0, true, false, 2, 82},
        {"back left neck", kBackBed, 0, false, true, 3, 83},
        {"back right neck", kBackBed, 7, false, false, 7, 97},
        {"back beyond step 7", kBackBed, 9, true, true, 8, 2},
        {"front beyond step 7", kFrontBed, 9, true, true, 8, 1},
        {"no step", kFrontBed, 0, true, true, 0, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Colors().GetNarrowingColor(test.bed, test.valid, test.body, test.left, test.step),
                  test.code);
    }

    // The step settings of a part lie one after the other from step 1, so + 1 is step 2. 300 does
    // not fit into a byte and leaves 44.
    m_settings[CraftCxForeLeftBody1 + 1] = 300;
    EXPECT_EQ(Colors().GetNarrowingColor(kFrontBed, 0, true, true, 2), 300 - 256)
        << "a code keeps its setting's low byte";
    // With narrowing colours switched off, a valid step gives the plain knit code too.
    m_settings[CraftCxNarrowingColorEnabled] = 0;
    EXPECT_EQ(Colors().GetNarrowingColor(kFrontBed, 0, true, true, 1), 1);
    EXPECT_EQ(Colors().GetNarrowingColor(kBackBed, 0, true, true, 1), 2);
}

TEST_F(CraftColors, AKeptDoubleSideIntarsiaNarrowsWithItsOwnCodesOnEitherBed) {
    m_fields.KnitKind = tagCraftCxFields::kDoubleSideIntarsia;
    EXPECT_EQ(Colors().GetNarrowingColor(kFrontBed, 0, true, true, 2), 72) << "not kept";
    m_fields.KeepIntarsia = 1;
    // With 7 needles available, step 5 fails for want of a code and not of needles: this set has
    // four steps, 191 to 194 for right body and left neck, 195 to 198 for left body and right
    // neck. Step 2 on the left body is thus 194 + 2 = 196.
    m_settings[CraftCxAvailNeedles] = 7;
    for (const int bed : {kFrontBed, kBackBed}) {
        SCOPED_TRACE(bed);
        const CraftCxColors colors = Colors();
        EXPECT_EQ(colors.GetNarrowingColor(bed, 0, true, true, 2), 196) << "left body";
        EXPECT_EQ(colors.GetNarrowingColor(bed, 0, true, false, 2), 192) << "right body";
        EXPECT_EQ(colors.GetNarrowingColor(bed, 0, false, true, 1), 191) << "left neck";
        EXPECT_EQ(colors.GetNarrowingColor(bed, 0, false, false, 1), 195) << "right neck";
        EXPECT_EQ(colors.GetNarrowingColor(bed, 0, false, false, 4), 198);
        EXPECT_EQ(colors.GetNarrowingColor(bed, 0, true, true, 5), velmar::GetKnitColor(bed, true));
    }
}

TEST_F(CraftColors, MarksAndAvailableNeedlesComeFromTheSettings) {
    m_settings[CraftCxForeLeftMark] = 11;
    m_settings[CraftCxForeRightMark] = 12;
    m_settings[CraftCxBackLeftMark] = 13;
    m_settings[CraftCxBackRightMark] = 14;
    const CraftCxColors colors = Colors();
    EXPECT_EQ(colors.GetMarkColor(kFrontBed, true), 11);
    EXPECT_EQ(colors.GetMarkColor(kFrontBed, false), 12);
    EXPECT_EQ(colors.GetMarkColor(kBackBed, true), 13);
    EXPECT_EQ(colors.GetMarkColor(kBackBed, false), 14);
    // A positive count from the row wins; 0 and negative counts fall back to the setting, which is
    // 3 by default.
    EXPECT_EQ(colors.GetAvailNeedles(5), 5);
    EXPECT_EQ(colors.GetAvailNeedles(0), 3);
    EXPECT_EQ(colors.GetAvailNeedles(-2), 3);
}

TEST_F(CraftColors, TuckCodesStandInForStitchesByMachineAndSetting) {
    const std::array<std::uint8_t, 10> codes{0, 1, 2, 3, 4, 5, 8, 9, 10, 16};
    // The tucks pair with the codes above by index. With the dummy setting 1 and 2 swap, as do 8
    // and 9, while 3 gives 2 and 10 gives 9. That setting takes precedence over a machine without
    // tucks, where otherwise even the empty code 0 becomes 16.
    const struct {
        const char* name;
        bool dummyTuck;
        bool tuckOff;
        std::array<int, 10> tucks;
    } cases[] = {
        {"tucks", false, false, {0, 4, 5, 14, 4, 5, 4, 5, 14, 16}},
        {"no tucks on the machine", false, true, {16, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {"the other bed's knit", true, false, {0, 2, 1, 2, 2, 2, 9, 8, 9, 16}},
        {"the other bed's knit on any machine", true, true, {0, 2, 1, 2, 2, 2, 9, 8, 9, 16}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_settings[CraftCxDummyTuckColor] = test.dummyTuck ? 1 : 0;
        const CraftCxColors colors = Colors(test.tuckOff);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            EXPECT_EQ(colors.TuckColorFromCode(codes[k]), test.tucks[k]) << int{codes[k]};
        }
    }
    // The dummy setting still holds the 1 of the last case, and yet the front gives 4 and the back
    // 5, so these calls do not follow it as TuckColorFromCode does.
    EXPECT_EQ(Colors().GetTuckColor(kFrontBed, true), 4);
    EXPECT_EQ(Colors().GetTuckColor(kBackBed, false), 5);
    EXPECT_EQ(Colors(true).GetTuckColor(kBackBed, false), 5);
    EXPECT_EQ(Colors(true).GetTuckColor(kFrontBed, true), 0);
    EXPECT_TRUE(Colors(true).IsTuckOff());
}

TEST_F(CraftColors, AnEmptyCellTakesTheTuckOfTheNearNeighbourFirstThenTheFar) {
    QImage image = vektest::canvasFromText({"10200aa", "0000000"});
    const velmar::LockedCanvas canvas = velmar::LockedCanvas::Of(image);
    const CraftCxColors colors = Colors();
    const struct {
        const char* name;
        int line;
        int column;
        bool towardsRight;
        int tuck;
    } cases[] = {
        {"the cell itself", 0, 2, false, 5},
        {"towards the right", 0, 1, true, 5},
        {"towards the left", 0, 1, false, 4},
        {"the far side when the near one is empty", 0, 4, false, 14},
        {"off the left edge counts as empty", 0, -1, false, 4},
        {"off the right edge counts as empty", 0, 7, true, 14},
        {"an empty line", 1, 2, true, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(colors.GetTuckColorAt(canvas, test.line, test.column, test.towardsRight),
                  test.tuck);
    }
    // Without tucks the empty code itself maps to 16, so an empty line no longer gives 0.
    EXPECT_EQ(Colors(true).GetTuckColorAt(canvas, 1, 2, true), 16);
}

}  // namespace
