// The pattern view's commands that are more than a call, without a window.
#include "app/views/LayerComposite.h"
#include "app/views/ViewCommandLogic.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using namespace std::chrono_literals;

// These tests check the arithmetic behind view commands and layer drawing on plain values and
// small images, without opening a window. The count-key tests run on a settings store and a clock
// they move themselves: the entry reads m_now through its callback, so adding to m_now makes time
// pass. Counts then reads back the settings that the typed digits changed, the insert counts first
// and the two delete counts last.
class CountKeys : public StartedStore {
protected:
    CountKeyEntry m_counts{[this] { return m_now; }};
    std::chrono::steady_clock::time_point m_now{1h};

    static std::vector<int> Counts() {
        std::vector<int> counts;
        for (int key = 32; key <= 37; ++key) {
            counts.push_back(GetDrawParameters(key));
        }
        return counts;
    }
};

TEST_F(CountKeys, DigitsWithin800MsMakeOneNumber) {
    SetDrawParameters(DrawInsertEqualDelete, 0);
    SetDrawParameters(DrawDeleteRowNumber, 5);
    SetDrawParameters(DrawDeleteColNumber, 5);
    m_counts.OnCountKey(1);
    // Exactly 800 ms still continues the number, so 1 then 2 gives 1 * 10 + 2 = 12. One
    // millisecond more, below, starts afresh and leaves 2.
    m_now += 800ms;
    m_counts.OnCountKey(2);
    EXPECT_EQ(Counts(), (std::vector{12, 12, 12, 12, 5, 5})) << "the delete counts stay";
    m_now += 801ms;
    m_counts.OnCountKey(2);
    EXPECT_EQ(Counts(), (std::vector{2, 2, 2, 2, 5, 5}));
}

TEST_F(CountKeys, TheDeleteCountsFollowWithDraw55AndZeroWritesNothing) {
    SetDrawParameters(DrawInsertEqualDelete, 1);
    // A zero with no number before it is dropped, as a count of 0 would be. After the 3 it is a
    // digit like the others and makes 30.
    m_counts.OnCountKey(0);
    EXPECT_EQ(GetDrawParameters(DrawInsertRowNumber1), 1) << "the default stays";
    m_counts.OnCountKey(3);
    EXPECT_EQ(Counts(), (std::vector{3, 3, 3, 3, 3, 3}));
    m_now += 100ms;
    m_counts.OnCountKey(0);
    EXPECT_EQ(Counts(), (std::vector{30, 30, 30, 30, 30, 30}));
}

TEST_F(CountKeys, AltDigitsSetThePenOnlyUpToSeven) {
    SetPenBrushStyle(3);
    EXPECT_EQ(GetPenBrushLineParameters(0), 3);
    EXPECT_EQ(GetPenBrushRectParameters(0), 3);
    // Style 8 is past the pen's limit of seven, so the line setting keeps the 3 from the call
    // before.
    SetPenBrushStyle(8);
    EXPECT_EQ(GetPenBrushLineParameters(0), 3) << "only the brush";
    EXPECT_EQ(GetPenBrushRectParameters(0), 8);
}

TEST(ViewCommandLogic, IconScaleTogglesBackToTheViewsOwn) {
    EXPECT_EQ(ToggledIconScale(12, 12), 0);
    EXPECT_EQ(ToggledIconScale(0, 12), 12);
    // With both values zero there is no other scale to switch to, and 16 is used.
    EXPECT_EQ(ToggledIconScale(0, 0), 16);
}

TEST(ViewCommandLogic, MiddleLinesGoThroughTheSelectionsCentre) {
    // The four numbers act as left, top, right and bottom: the middle is (0 + 5) / 2 = 2 across
    // and (4 + 8) / 2 = 6 down. A width of 5 has no single middle line, so the second point adds
    // 3; the even height repeats 6.
    const auto odd = MiddleLinesOf({0, 4, 5, 8}, {-1, -1});
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->first, QPoint(2, 6));
    EXPECT_EQ(odd->second, QPoint(3, 6));
    const auto even = MiddleLinesOf({0, 4, 4, 8}, {-1, -1});
    ASSERT_TRUE(even);
    EXPECT_EQ(even->first, QPoint(2, 6));
    // Both extents are even here, so one point is enough and -1 stands for no second one.
    EXPECT_EQ(even->second, QPoint(-1, -1));
    EXPECT_FALSE(MiddleLinesOf({0, 4, 4, 8}, {2, 6})) << "already there";
}

TEST(ViewCommandLogic, GoToCountsRowsFromTheOrigin) {
    // Rows are typed from 1 but stored from 0 at the top: counted from the bottom, row 1 of 50 is
    // 50 - 1 = 49.
    EXPECT_EQ(GoToCell(7, 1, 50, false), QPoint(7, 49)) << "the bottom row";
    EXPECT_EQ(GoToCell(7, 1, 50, true), QPoint(7, 0));
    EXPECT_EQ(GoToCell(7, 50, 50, false), QPoint(7, 0));
}

TEST(LayerComposite, AMaskShowsTheCodesAndedWhileThePageKeepsThem) {
    QImage page(2, 1, QImage::Format_Indexed8);
    page.setColorCount(256);
    page.scanLine(0)[0] = 0x3A;
    page.scanLine(0)[1] = 0xF7;
    // The mask 15 keeps the low four bits, so 0x3A shows as 0x0A and 0xF7 as 0x07.
    const QImage masked = MaskCanvas(15, page);
    EXPECT_EQ(masked.pixelIndex(0, 0), 0x0A);
    EXPECT_EQ(masked.pixelIndex(1, 0), 0x07);
    EXPECT_EQ(page.pixelIndex(0, 0), 0x3A);
}

TEST(LayerComposite, ALayerShowsAtHalfOpacity) {
    QImage page(1, 1, QImage::Format_Indexed8);
    page.setColorTable({qRgb(0, 0, 0)});
    page.fill(0);
    QImage layer(1, 1, QImage::Format_Indexed8);
    layer.setColorTable({qRgb(200, 100, 0)});
    layer.fill(0);
    QImage composite(1, 1, QImage::Format_RGB32);
    QPainter painter(&composite);
    DrawLayerOver(painter, page, layer);
    painter.end();
    const QRgb shown = composite.pixel(0, 0);
    // Half of 200 over half of black is 100, and half of 100 is 50; the tolerance of 1 allows for
    // rounding in the blend.
    EXPECT_NEAR(qRed(shown), 100, 1);
    EXPECT_NEAR(qGreen(shown), 50, 1);
    EXPECT_EQ(qBlue(shown), 0);
}

}  // namespace
}  // namespace tarvex
