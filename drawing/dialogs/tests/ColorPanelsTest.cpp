// The colour list panels and the grid colour item they show.
#include "drawing/dialogs/ColorListPanels.h"
#include "drawing/dialogs/GridColorItem.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/DrawFixture.h"
#include "settings/tests/StartedStore.h"

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using drawtest::kItemColors;
using Indexes = std::vector<std::uint32_t>;

// The shield panel points into the document's items, so it is declared after the document and
// destroyed before it.
class ColorPanels : public StartedStore {
protected:
    ColorPanels() {
        for (std::size_t index = 0; index < kItemColors.size(); ++index) {
            document.m_items[static_cast<std::uint8_t>(index)]->strName = u"item %1"_qs.arg(index);
        }
    }
    Indexes shieldIndexes() const {
        Indexes indexes;
        shield.GetShieldColorIndex(indexes);
        return indexes;
    }

    drawtest::TestDocument document;
    sketchkit::CShieldColorDlg shield{&document.m_items, nullptr};
};

// The list keeps the order of the clicks, 3 before 1, and is not sorted by number.
TEST_F(ColorPanels, AColourClickedTwiceIsAddedThenRemovedAndUnknownOnesNever) {
    sketchkit::CSelectColorDlg select(&document.m_items, nullptr);
    select.SelectColor(3);
    select.SelectColor(1);
    select.SelectColor(9);
    Indexes indexes;
    select.GetSelectedColorIndex(indexes);
    EXPECT_EQ(indexes, (Indexes{3, 1})) << "9 is no colour item";
    Indexes colours;
    select.GetSelectedColor(colours);
    EXPECT_EQ(colours, (Indexes{kItemColors[3], kItemColors[1]}));
    const sketchkit::ColorListGrid& grid = select.Grid();
    EXPECT_EQ(grid.item(0, sketchkit::ColorListGrid::kNumber)->text(), u"3"_qs);
    EXPECT_EQ(grid.item(0, sketchkit::ColorListGrid::kName)->text(), u"item 3"_qs);
    EXPECT_FALSE(grid.item(0, sketchkit::ColorListGrid::kName)->flags() & Qt::ItemIsEditable);

    select.SelectColor(3);
    // The vector still holds 3 and 1 from the earlier call, so getting just 1 shows that the
    // getter replaces the contents and does not append.
    select.GetSelectedColorIndex(indexes);
    EXPECT_EQ(indexes, (Indexes{1}));
}

// OK only hides the panel, and its list can still be read. Cancel empties the list, and so does
// the clear button.
TEST_F(ColorPanels, CancelEmptiesTheShieldListAndOkKeepsItWhileHidden) {
    shield.show();
    shield.SelectColor(2);
    drawtest::button(shield, u"ok").click();
    EXPECT_FALSE(shield.isVisible());
    EXPECT_EQ(shieldIndexes(), (Indexes{2})) << "a hidden panel still answers";

    shield.show();
    drawtest::button(shield, u"cancel").click();
    EXPECT_EQ(shieldIndexes(), Indexes{});
    shield.SelectColor(4);
    drawtest::button(shield, u"clear").click();
    EXPECT_EQ(shieldIndexes(), Indexes{});
}

// The widths stand in the ratio 1 : 1 : 2 and together fill the viewport. Whole pixels rarely
// divide that evenly, hence the tolerance of 1.
TEST_F(ColorPanels, ColumnsKeepTheirProportionsWhenResized) {
    shield.show();
    shield.resize(600, 300);
    // Lets pending layout and resize events arrive before the widths are read.
    QCoreApplication::processEvents();
    const sketchkit::ColorListGrid& grid = shield.Grid();
    EXPECT_EQ(grid.columnWidth(0), grid.columnWidth(1));
    EXPECT_NEAR(grid.columnWidth(2), 2 * grid.columnWidth(0), 1);
    EXPECT_NEAR(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2),
                grid.viewport()->width(), 1);
}

// Each row of 16 is stored back to front, so position p holds entry (p / 16) * 16 + 15 - p % 16.
// Position 16 gives 16 + 15 - 0 = 31, and position 255 gives 240 + 15 - 15 = 240.
TEST_F(ColorPanels, AFullPaletteMakesSixteenRowsEachReversed) {
    std::vector<QRgb> palette(256);
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        // The red channel carries the entry's own number, so qRed tells below which entry landed
        // in a position.
        palette[entry] = qRgb(static_cast<int>(entry), 0, 0);
    }
    const sketchkit::CGridColorItem item(0, &document.m_items, &palette);
    EXPECT_EQ(item.GetRowCount(), 16);
    const std::vector<QRgb>& colours = item.GetColorList();
    EXPECT_EQ(qRed(colours[0]), 15);
    EXPECT_EQ(qRed(colours[15]), 0);
    EXPECT_EQ(qRed(colours[16]), 31);
    EXPECT_EQ(qRed(colours[255]), 240);
    EXPECT_EQ(item.ColorName(kItemColors[2]), u"2:item 2"_qs);
}

// Twenty colours make one full row and one of four. The short row is reversed over its own length,
// so positions 16 to 19 hold entries 19 down to 16 and no position falls outside the list.
TEST_F(ColorPanels, WithoutAPaletteTheSystemColoursAreOfferedWithinTheirRows) {
    const sketchkit::CGridColorItem item(0, nullptr);
    const std::vector<QRgb>& colours = item.GetColorList();
    ASSERT_EQ(colours.size(), 20u);
    EXPECT_EQ(item.GetRowCount(), 2);
    EXPECT_EQ(colours[0], 0xFFFFFF00u) << "entry 15 leads the first row";
    EXPECT_EQ(colours[16], 0xFFFFFFFFu) << "the short last row is reversed within itself";
    EXPECT_EQ(colours[19], 0xFF0000FFu);
}

// Two items share one colour here, and the lookups differ: FormatItem stops at the first item, 1,
// while in ColorName the later item 7 overwrites the earlier one. The text appears only when the
// cell is disabled and names are switched on.
TEST_F(ColorPanels, AReadOnlyCellWithNamesShowsTheFirstItemOfItsColour) {
    document.addItem(7, kItemColors[1]);
    document.m_items[7]->strName = u"twin"_qs;
    sketchkit::CGridColorItem item(kItemColors[1], &document.m_items);
    EXPECT_EQ(item.FormatItem(), QString()) << "an enabled cell shows its swatch only";
    item.setFlags(Qt::NoItemFlags);
    EXPECT_EQ(item.FormatItem(), QString()) << "names are not shown unless asked for";
    item.SetShowNames(true);
    EXPECT_EQ(item.FormatItem(), u"item 1"_qs);
    EXPECT_EQ(item.ColorName(kItemColors[1]), u"7:twin"_qs) << "the names are registered in turn";
}

}  // namespace
