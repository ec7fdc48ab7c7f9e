/*
 * Checks how a cell tip's words are composed and when the tip window accepts them. The first test
 * compares ComposeCellTip with expected pairs of text and description and needs no window. The
 * second drives one CCellToolTip through a sequence of Show and Pop calls, where each step depends
 * on the state the step before left behind.
 */
#include "app/views/CellTipText.h"
#include "app/views/CellToolTip.h"

#include <gtest/gtest.h>

namespace {

using tarvex::CellDensity;
using tarvex::CellTipText;
using tarvex::ComposeCellTip;

// The cursor text is cut at its first line feed: the part before it becomes the text, the rest the
// description. The item name, with the code 7 passed below in front, is used just when there is no
// second line.
TEST(CellTipText, TheFirstLineWithTheRangeIsTheTextAndTheSecondOrTheItemDescribesIt) {
    struct Case {
        const char* name;
        QString cursorText;
        QSize range;
        CellDensity density;
        QString itemName;
        CellTipText tip;
    };
    // Sizes come out as cells * 1000 / density: 12 cells at 400 give 30.00 cm and 10 cells at 500
    // give 20.00 cm. A density of 0 would divide by zero, so such a tip lists the cells without
    // centimetres.
    const CellDensity both{.horizontal = 400, .vertical = 500};
    const CellDensity none{.horizontal = 0, .vertical = 0};
    const QSize noRange(0, 0);
    const QString noName;
    for (const Case& c : {
             Case{.name = "one line, an item",
            .cursorText = u"(4, 3)"_qs,
            .range = noRange,
            .density = both,
            .itemName = u"Front knit"_qs,
            .tip = {.text = u"(4, 3)"_qs, .description = u"7: Front knit"_qs}},
             {.name = "one line, no item name",
             .cursorText = u"(4, 3)"_qs,
             .range = noRange,
             .density = both,
             .itemName = noName,
             .tip = {.text = u"(4, 3)"_qs, .description = {}}},
             {.name = "two lines: the second describes, never the item",
             .cursorText = u"(4, 3)\n7: Knit"_qs,
             .range = noRange,
             .density = both,
             .itemName = u"Front knit"_qs,
             .tip = {.text = u"(4, 3)"_qs, .description = u"7: Knit"_qs}},
             {.name = "only the first line feed cuts",
             .cursorText = u"a\nb\nc"_qs,
             .range = noRange,
             .density = none,
             .itemName = noName,
             .tip = {.text = u"a"_qs, .description = u"b\nc"_qs}},
             {.name = "a range with both densities",
             .cursorText = u"(4, 3)\nx"_qs,
             .range = {12, 10},
             .density = both,
             .itemName = noName,
             .tip = {.text = u"(4, 3)(12,10)(30.00cm,20.00cm)"_qs, .description = u"x"_qs}},
             {.name = "centimetres are not cut to whole numbers",
             .cursorText = u"t"_qs,
             .range = {1, 3},
             .density = {.horizontal = 300, .vertical = 400},
             .itemName = noName,
             .tip = {.text = u"t(1,3)(3.33cm,7.50cm)"_qs, .description = {}}},
             {.name = "a zero density gives cells only",
             .cursorText = u"t"_qs,
             .range = {12, 10},
             .density = {.horizontal = 0, .vertical = 500},
             .itemName = noName,
             .tip = {.text = u"t(12,10)"_qs, .description = {}}},
             {.name = "a range of zero width adds nothing",
             .cursorText = u"t"_qs,
             .range = {0, 10},
             .density = both,
             .itemName = noName,
             .tip = {.text = u"t"_qs, .description = {}}},
             {.name = "a range of zero height adds nothing",
             .cursorText = u"t"_qs,
             .range = {12, 0},
             .density = both,
             .itemName = noName,
             .tip = {.text = u"t"_qs, .description = {}}},
         }) {
        EXPECT_EQ(ComposeCellTip(c.cursorText, c.range, c.density, 7, c.itemName), c.tip)
            << c.name << ": "
            << ComposeCellTip(c.cursorText, c.range, c.density, 7, c.itemName).text.toStdString();
    }
}

// Show answers whether it changed something, so a repeated call with equal content returns false.
// Pop makes the tip forget that, and the same content is accepted again.
TEST(CellToolTip, ShowsATipOnceUntilItChangesOrWasPopped) {
    QWidget owner;
    tarvex::CCellToolTip tip(&owner);
    const tarvex::CellTip shown{.words = {.text = u"(4, 3)"_qs, .description = u"7: Knit"_qs},
                                .icon = 7,
                                .cell = {3, 2},
                                .range = {0, 0}};
    EXPECT_TRUE(tip.Show(shown));
    EXPECT_TRUE(tip.IsActive());
    EXPECT_FALSE(tip.Show(shown)) << "nothing changed";

    // Words, icon and cell stay equal here, so the range alone must count as a change.
    tarvex::CellTip otherRange = shown;
    otherRange.range = {2, 1};
    EXPECT_TRUE(tip.Show(otherRange));
    EXPECT_EQ(tip.GetRange(), QSize(2, 1));

    tip.Pop();
    EXPECT_FALSE(tip.IsActive());
    EXPECT_TRUE(tip.Show(otherRange)) << "a popped tip shows again";

    // Hiding an active tip is a change as well, hence true although no tip is left on screen.
    EXPECT_TRUE(tip.Show({.words = {}, .icon = 7, .cell = {3, 2}, .range = {2, 1}}));
    EXPECT_FALSE(tip.IsActive()) << "an empty text hides the tip";
    EXPECT_FALSE(tip.isVisible());
}

}  // namespace
