/*
 * Tests the logic behind the colour bar on plain data, with no window opened. ColorBarPaging gets
 * the bar's ids and a page size from SetBar; turning, stepping, typing digits and choosing all
 * move one selected position, and the tests read back the page and slot it lands on.
 * ChooseColorBar picks the bar for a view type and labels its ids from the colour items, and
 * BuildTipIcons draws one image per id from the same kind of item map.
 */
#include "app/workspace/ColorBarChoice.h"
#include "app/workspace/ColorBarPaging.h"
#include "app/workspace/TipIcons.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tarvex {
namespace {

// Makes each id equal to its position, so a test can compare colours with positions directly. The
// eight-bit ids start again at 0 after 255, so the count must not exceed 256.
std::vector<std::uint8_t> inOrder(int count) {
    std::vector<std::uint8_t> ids(static_cast<std::size_t>(count));
    std::iota(ids.begin(), ids.end(), std::uint8_t{0});
    return ids;
}

std::vector<int> shownPositions(const ColorBarPaging& paging) {
    std::vector<int> positions;
    for (int slot = 0; slot < paging.GetColoursPerPage(); ++slot) {
        positions.push_back(paging.PositionAt(slot));
    }
    return positions;
}

TEST(ColorBarPaging, ColoursPerPageFromWidthCountAndColorNumber) {
    struct Case {
        const char* name;
        int width, cell, count, colorNumber, expected;
    };
    for (const Case& c : {
             // A width of 770 holds 24 cells of 32, of which 20 are left for colours. The page is
             // the smallest of that room, the colour count and a ColorNumber above 0. At 40 pixels
             // not one cell of 44 fits, yet the page still gets one colour.
             Case{"room for 20, 5 colours", 2 + 24 * 32, 32, 5, 0, 5},
             Case{"room for 20, 30 colours", 2 + 24 * 32, 32, 30, 0, 20},
             Case{"ColorNumber caps the page", 2 + 24 * 32, 32, 30, 8, 8},
             Case{"ColorNumber above the room", 2 + 24 * 32, 32, 30, 50, 20},
             Case{"no room gives one", 40, 44, 30, 0, 1},
         }) {
        EXPECT_EQ(ColorBarPaging::ColoursPerPage(c.width, c.cell, c.count, c.colorNumber),
                  c.expected)
            << c.name;
    }
}

TEST(ColorBarPaging, TheLastPageIsFilledUpWithTheFirstColours) {
    ColorBarPaging paging;
    paging.SetBar(inOrder(5), 5);
    EXPECT_EQ(paging.GetPageCount(), 1);
    paging.TurnPage(1);
    EXPECT_EQ(paging.GetCurrentPage(), 0) << "the spinners wrap onto the one page";

    // 30 colours at 12 a page need three pages, the last with only 24 to 29 of its own. Going back
    // from page 0 wraps to page 2, and slot 0 stays the chosen slot.
    paging.SetBar(inOrder(30), 12);
    EXPECT_EQ(paging.GetPageCount(), 3);
    paging.TurnPage(-1);
    EXPECT_EQ(paging.GetCurrentPage(), 2);
    EXPECT_EQ(shownPositions(paging), (std::vector<int>{24, 25, 26, 27, 28, 29, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(paging.GetSelectedPosition(), 24) << "the chosen slot takes the new page's colour";
    paging.TurnPage(1);
    EXPECT_EQ(paging.GetCurrentPage(), 0);
    EXPECT_EQ(paging.GetSelectedPosition(), 0);
}

TEST(ColorBarPaging, ChoosingAPositionTurnsToItsPage) {
    ColorBarPaging paging;
    paging.SetBar(inOrder(30), 12);
    ASSERT_TRUE(paging.SelectPosition(13));
    EXPECT_EQ(paging.GetCurrentPage(), 1);
    EXPECT_EQ(paging.SelectedSlot(), 1);
    // Position 30 is one past the end and 200 is no id of this bar, so both are refused and 13
    // stays chosen.
    EXPECT_FALSE(paging.SelectPosition(30));
    EXPECT_FALSE(paging.SelectColor(200));
    EXPECT_EQ(paging.GetSelectedPosition(), 13);

    // On page 2, slot 8 stands for 24 + 8 = 32, which less the 30 colours is position 2.
    paging.TurnPage(1);
    ASSERT_TRUE(paging.SelectSlot(8));
    EXPECT_EQ(paging.GetSelectedPosition(), 2) << "a wrapped slot chooses the first colours";
    EXPECT_EQ(paging.GetCurrentPage(), 2) << "and the page stays";

    // A new page size works the page out again from the position, so 2 is shown on page 0 and no
    // longer as a wrapped slot.
    paging.SetColoursPerPage(5);
    EXPECT_EQ(paging.GetCurrentPage(), 0);
    EXPECT_EQ(paging.SelectedSlot(), 2);
}

TEST(ColorBarPaging, DigitsWithinTheWindowMakeOneNumber) {
    struct Case {
        const char* name;
        int count;
        std::uint32_t gap;
        int expected;
    };
    // The second digit joins the first up to and including 800 ms, and only when the bar has the
    // joined number. Otherwise it counts alone.
    for (const Case& c : {
             Case{"900 ms apart", 30, 900, 2},
             Case{"500 ms apart", 30, 500, 12},
             Case{"800 ms is still within", 30, 800, 12},
             Case{"12 not in a bar of 10", 10, 500, 2},
         }) {
        ColorBarPaging paging;
        paging.SetBar(inOrder(c.count), 12);
        // This is 296 short of 2^32, so 500 ms later the clock reads 204. Only an unsigned
        // difference of the two times still gives 500.
        constexpr std::uint32_t kStart = 4'294'967'000U;  // the clock wraps between the keys
        paging.TypeDigit(1, kStart);
        paging.TypeDigit(2, kStart + c.gap);
        EXPECT_EQ(paging.GetCurrentColor(), c.expected) << c.name;
    }

    ColorBarPaging paging;
    paging.SetBar(inOrder(30), 12);
    // Colour 1 is chosen without a key here, so the 2 typed next must not join it as 12.
    paging.SelectPosition(1);
    EXPECT_TRUE(paging.TypeDigit(2, 100));
    EXPECT_EQ(paging.GetCurrentColor(), 2) << "the first digit stands alone";

    // The ids are out of order to tell an id from its position. The bar has no 91, so the 1 counts
    // alone, and the 4 typed 100 ms later makes 14.
    paging.SetBar({0, 1, 14, 20, 6}, 12);
    EXPECT_FALSE(paging.TypeDigit(9, 5000)) << "a number the bar lacks chooses nothing";
    EXPECT_TRUE(paging.TypeDigit(1, 5100));
    EXPECT_TRUE(paging.TypeDigit(4, 5200));
    EXPECT_EQ(paging.GetSelectedPosition(), 2) << "colour numbers are the bar's ids";
}

TEST(ColorBarPaging, SteppingWrapsAtBothEnds) {
    ColorBarPaging paging;
    paging.SetBar(inOrder(30), 12);
    ASSERT_TRUE(paging.StepColor(-1));
    EXPECT_EQ(paging.GetSelectedPosition(), 29);
    EXPECT_EQ(paging.GetCurrentPage(), 2);
    // Page 2 shows position 0 at slot 6, after 24 to 29, so this step needs no page turn.
    ASSERT_TRUE(paging.StepColor(1));
    EXPECT_EQ(paging.GetSelectedPosition(), 0);
    EXPECT_EQ(paging.GetCurrentPage(), 2) << "position 0 shows on the last page too";
}

stitchbed::ColorItemMap itemsOf(std::initializer_list<std::pair<int, QRgb>> items) {
    stitchbed::ColorItemMap map;
    for (const auto& [index, colour] : items) {
        auto item = std::make_unique<stitchbed::ColorItemDefineTag>();
        item->byIndex = static_cast<std::uint8_t>(index);
        item->strName = u"item %1"_qs.arg(index);
        item->clrValue = colour;
        item->clrMark = qRgb(64, 64, 64);
        map.emplace(static_cast<std::uint8_t>(index), std::move(item));
    }
    return map;
}

// The copy writes through an iterator and adds no elements, so byColors must already have room for
// all the ids.
std::unique_ptr<stitchbed::ColorBarInfoTag> barOf(const QString& viewType,
                                                  std::vector<std::uint8_t> ids) {
    auto bar = std::make_unique<stitchbed::ColorBarInfoTag>();
    bar->strViewType = viewType;
    bar->nCount = static_cast<int>(ids.size());
    std::copy(ids.begin(), ids.end(), bar->byColors.begin());
    return bar;
}

TEST(ColorBarChoice, TheFirstSuitableBarWinsWithItsLabels) {
    const stitchbed::ColorItemMap items = itemsOf({{0, 0}, {1, 0}, {5, 0}});
    stitchbed::ColorBarList bars;
    // The null entry and the bar of another view type must be passed over. VIEW_TYPE_ALL suits the
    // knit view too and wins over the exact match because it stands earlier.
    bars.push_back(nullptr);
    bars.push_back(barOf(u"VIEW_TYPE_PAT"_qs, {0}));
    bars.push_back(barOf(u"VIEW_TYPE_ALL"_qs, {1, 3, 5}));
    bars.push_back(barOf(u"VIEW_TYPE_KNIT"_qs, {0, 1}));

    const auto choice = ChooseColorBar(bars, u"VIEW_TYPE_KNIT"_qs, items);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->bar->strViewType, u"VIEW_TYPE_ALL"_qs);
    EXPECT_EQ(choice->ids, (std::vector<std::uint8_t>{1, 3, 5}));
    EXPECT_EQ(choice->labels, (QStringList{u"item 1"_qs, u"item 1"_qs, u"item 5"_qs}))
        << "an id without an item repeats the label before it";

    bars.erase(std::next(bars.begin(), 2));
    EXPECT_EQ(ChooseColorBar(bars, u"VIEW_TYPE_KNIT"_qs, items)->ids.size(), 2u);
    EXPECT_FALSE(ChooseColorBar(bars, u"view_type_knit"_qs, items)) << "case counts";
}

TEST(TipIcons, DisplayColourMarkerPixelsOrTheNumber) {
    constexpr int kSize = 20;
    const QRgb red = qRgb(200, 0, 0);
    const QRgb green = qRgb(0, 200, 0);
    const stitchbed::ColorItemMap items = itemsOf({{0, red}, {2, green}});
    // The strip has one 20 by 20 cell for each of the 256 ids, so pixel (43, 4) is pixel (3, 4) of
    // cell 2.
    QImage strip(256 * kSize, kSize, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    strip.setPixel(2 * kSize + 3, 4, qRgba(0, 0, 0, 128));  // black whatever its alpha

    const std::vector<QImage> icons = BuildTipIcons(items, strip, {.iconSize = kSize});
    ASSERT_EQ(icons.size(), 256u);
    EXPECT_EQ(icons[0].size(), QSize(kSize, kSize));
    EXPECT_EQ(icons[0].pixel(10, 10), red) << "index 0 shows no number";
    EXPECT_EQ(icons[1].pixel(0, 0), red) << "a missing item looks like the one before";
    EXPECT_EQ(icons[2].pixel(3, 4), qRgb(64, 64, 64));
    EXPECT_EQ(icons[2].pixel(10, 10), green) << "a marked cell shows no number";
    // Searches the whole icon, since where the digits fall depends on the font.
    const auto hasOtherPixel = [](const QImage& icon, QRgb colour) {
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if (icon.pixel(x, y) != colour) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(hasOtherPixel(icons[3], green)) << "the number 3 is drawn";
    EXPECT_TRUE(BuildTipIcons(items, strip.convertToFormat(QImage::Format_RGB888), {}).empty())
        << "a strip that is not 32 bits a pixel gives no icons";
}

}  // namespace
}  // namespace tarvex
