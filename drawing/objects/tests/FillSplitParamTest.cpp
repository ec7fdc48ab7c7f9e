/*
 * Checks how FillSplitParam turns the InsertRowCol settings into the stitchbed::SplitParamTag for
 * inserting or deleting rows and columns. Each test writes numbered keys to the settings first,
 * then calls the function with a shape, a clipboard image or null, and a view type, and compares
 * fields of the returned value. The keys are not passed as arguments, so they have to be written
 * before the call. Insertions and deletions share some fields, while others are blanked for the
 * kind of shape they do not concern.
 */
#include "drawing/objects/FillSplitParam.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/RowColumnShapes.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using sketchkit::FillSplitParam;
using Colours = std::vector<std::uint32_t>;

using drawtest::kDeleteColumn;
using drawtest::kDeleteRow;
using drawtest::kInsertBlankColumn;
using drawtest::kInsertRow;
using drawtest::kKnit;

class SplitParam : public StartedStore {
protected:
    // Every InsertRowCol key set apart from its default.
    static void setEveryKey() {
        // Key 0 is the mode. 7 has no fixed pair of numbers, so the insert and pass numbers come
        // from keys 2 and 1.
        SetInsertRowColParameters(0, 7);
        for (int key = 1; key <= 15; ++key) {
            // A different value for each key shows which one a field was read from: 109 can only
            // come from key 9.
            SetInsertRowColParameters(key, 100 + key);
        }
        SetInsertRowColStringParameters(16, u"3,5,,8"_qs);
    }

    // Its pixels are never set, as the tests compare only its address.
    const QImage m_clip{4, 2, QImage::Format_Indexed8};
};

TEST_F(SplitParam, ModeSetsTheInsertAndPassNumbers) {
    SetInsertRowColParameters(2, 5);
    SetInsertRowColParameters(1, 7);
    // Modes 0 to 5 bring their own pair and ignore the keys. Any other mode tried here, -1
    // included, takes 5 from key 2 and 7 from key 1.
    const struct {
        int mode;
        int insert;
        int pass;
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 2, 1}, {3, 2, 2}, {4, 3, 1},
                 {5, 3, 3}, {6, 5, 7}, {9, 5, 7}, {-1, 5, 7}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        SetInsertRowColParameters(0, test.mode);
        for (const int shape : {kInsertRow, kDeleteColumn}) {
            const stitchbed::SplitParamTag param = FillSplitParam(shape, nullptr, kKnit);
            EXPECT_EQ(param.mode, test.mode);
            EXPECT_EQ(param.insertNumber, test.insert);
            EXPECT_EQ(param.passNumber, test.pass);
        }
    }
}

TEST_F(SplitParam, InsertionCarriesItsKeysTheClipboardAndTheViewType) {
    setEveryKey();
    const stitchbed::SplitParamTag param = FillSplitParam(kInsertBlankColumn, &m_clip, kKnit);
    EXPECT_EQ(param.insertNumber, 102);
    EXPECT_EQ(param.passNumber, 101);
    EXPECT_EQ(param.incrementInsert, 103);
    EXPECT_EQ(param.incrementPass, 104);
    // These two come out as 0 for this shape, and the values 105 to 108 appear in none of the
    // fields checked.
    EXPECT_EQ(param.rowFlag, 0);
    EXPECT_EQ(param.blankFlag, 0);
    EXPECT_EQ(param.localSplit, 109);
    EXPECT_EQ(param.splitFuncLine, 110);
    EXPECT_EQ(param.useClip, 111);
    EXPECT_EQ(param.fillAvailable, 112);
    EXPECT_EQ(param.clipBitmap, &m_clip);
    EXPECT_EQ(param.shape, kInsertBlankColumn);
    // Keys 13 and 14 hold 113 and 114 here, but an insertion leaves the deletion fields at 0.
    EXPECT_EQ(param.deleteByColor, 0);
    EXPECT_EQ(param.deleteColor, 0);
    EXPECT_EQ(param.insertByColor, 115);
    EXPECT_EQ(param.viewType, kKnit);
    EXPECT_EQ(param.insertColors, (Colours{3, 5}));
    EXPECT_TRUE(param.positions.empty());
}

TEST_F(SplitParam, InsertColoursAreReadUpToTheFirstEmptyEntry) {
    // An entry is read as far as its leading number goes: 12abc gives 12, and x gives 0 without
    // ending the list. An empty entry ends it, even in first place. -1 wraps to the highest
    // unsigned value, and a number too large for an int stops at 2147483647.
    const struct {
        const char16_t* text;
        Colours colours;
    } cases[] = {{u"3,5,,8", {3, 5}},
                 {u"", {}},
                 {u",4", {}},
                 {u" 12abc,x,7", {12, 0, 7}},
                 {u"9,", {9}},
                 {u"-1", {0xFFFFFFFFu}},
                 {u"99999999999", {2147483647u}}};
    SetInsertRowColParameters(15, 1);
    for (const auto& test : cases) {
        const QString text = QString::fromUtf16(test.text);
        SCOPED_TRACE(text.toStdString());
        SetInsertRowColStringParameters(16, text);
        EXPECT_EQ(FillSplitParam(kInsertRow, nullptr, kKnit).insertColors, test.colours);
    }
    // Without the insert colour switch the list stays empty.
    SetInsertRowColStringParameters(16, u"3,5"_qs);
    SetInsertRowColParameters(15, 0);
    EXPECT_TRUE(FillSplitParam(kInsertRow, nullptr, kKnit).insertColors.empty());
}

TEST_F(SplitParam, DeletionCarriesNoInsertionData) {
    setEveryKey();
    for (const int shape : {kDeleteRow, kDeleteColumn}) {
        SCOPED_TRACE(shape);
        const stitchbed::SplitParamTag param = FillSplitParam(shape, &m_clip, kKnit);
        EXPECT_EQ(param.shape, shape);
        EXPECT_EQ(param.localSplit, 109);
        // Keys 11 and 12 are set and a clipboard image is passed, yet a deletion drops them all.
        // The view type given is likewise replaced by the invalid one.
        EXPECT_EQ(param.useClip, 0);
        EXPECT_EQ(param.fillAvailable, 0);
        EXPECT_EQ(param.clipBitmap, nullptr);
        EXPECT_EQ(param.deleteByColor, 113);
        EXPECT_EQ(param.deleteColor, 114);
        EXPECT_EQ(param.insertByColor, 0);
        EXPECT_EQ(param.viewType, u"VIEW_TYPE_INVALID"_qs);
        EXPECT_TRUE(param.insertColors.empty());
        EXPECT_TRUE(param.positions.empty());
    }
}

TEST_F(SplitParam, DeletingByColourNeverSplitsTheFunctionLine) {
    // Key 10 asks for the split, so a 0 in the result must come from the deletion colour in key
    // 13. Any non-zero colour tried clears it for rows and columns, while an insertion with colour
    // 1 keeps its 1.
    SetInsertRowColParameters(10, 1);
    const struct {
        int shape;
        int deleteColorId;
        int splitFuncLine;
    } cases[] = {{kDeleteRow, 0, 1}, {kDeleteRow, 1, 0}, {kDeleteColumn, 2, 0}, {kInsertRow, 1, 1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.shape << ' ' << test.deleteColorId);
        SetInsertRowColParameters(13, test.deleteColorId);
        EXPECT_EQ(FillSplitParam(test.shape, nullptr, kKnit).splitFuncLine, test.splitFuncLine);
    }
}

}  // namespace
