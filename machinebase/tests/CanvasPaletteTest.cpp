/*
 * Pins down how the 256-entry canvas palette is composed from colour items, a block of extra
 * colours and a grey filler, and how function-line colours are collected. A derived type lets a
 * test add items and a function-line canvas before asking. Items have to be in place before the
 * first palette request, because the palette is kept from then on.
 */
#include "machinebase/StitchbedType.h"

#include <gtest/gtest.h>

#include <list>
#include <utility>

namespace {

using namespace stitchbed;

constexpr QRgb kGrey = 0xFF808080;

// A machine type whose colour items the test chooses.
class ItemsType : public CStitchbedType {
public:
    // Items are keyed by palette index, so adding the same index again replaces the earlier item.
    void addItem(std::uint8_t index, QRgb color) {
        auto item = std::make_unique<ColorItemDefineTag>();
        item->byIndex = index;
        item->clrValue = color;
        m_colorItems[index] = std::move(item);
    }

    void addFuncLineCanvas(
        std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> groupItems) {
        auto canvas = std::make_unique<CanvasInfoTag>();
        // The small letters are deliberate input: the canvas has to be found whatever the case of
        // its view type.
        canvas->strViewType = u"view_type_func_line"_qs;
        for (const auto& [typeId, typeIndex] : groupItems) {
            FuncLineItem& item = canvas->funcItems[static_cast<std::size_t>(canvas->nFuncCount++)];
            item.byTypeId = typeId;
            item.byTypeIndex = typeIndex;
        }
        m_canvases.push_back(std::move(canvas));
    }
};

// Puts the index in the blue byte, so each entry from 0 to 255 has a distinct opaque colour and a
// misplaced one shows up at once.
QRgb sparseColor(int index) {
    return 0xFF000000u | static_cast<QRgb>(index);
}

TEST(CanvasPalette, WithTheDefaultItemsTheExtraColoursFollowThemAndTheRestIsGrey) {
    CStitchbedType machine;
    const CanvasPalette* palette = machine.GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Flags, CanvasPalette::kHasAlpha);
    EXPECT_EQ(machine.GetColorItemDefMap({})->size(), 5u);

    // Five items put the 100 extra colours at 5 to 104. The first 20 have a visible colour, ending
    // at 24, and the others are fully transparent; grey starts at 105.
    const struct {
        int index;
        QRgb color;
    } cases[] = {
        {0, 0xFF000000},  {1, 0xFFFF0000},  {2, 0xFF00FF00},  {3, 0xFFFFFF00},  {4, 0xFF0000FF},
        {5, 0xFFFFFF00},  {8, 0xFFF0F000},  {12, 0xFFFF0000}, {14, 0xFF0000FF}, {15, 0xFFFFFF00},
        {18, 0xFF0F0000}, {21, 0xFF000F0F}, {24, 0xFF0000FF}, {25, 0x00000000}, {104, 0x00000000},
        {105, kGrey},     {200, kGrey},     {255, kGrey},
    };
    for (const auto& [index, color] : cases) {
        EXPECT_EQ(palette->Entries[static_cast<std::size_t>(index)], color) << "entry " << index;
    }
    EXPECT_EQ(palette->colorTable().size(), 256);
}

// The extra colours start at the number of items, not after the highest index: 10 + 11 items give
// 21, so they fill 21 to 120. Entries 10 to 20 lie below that start but have no item, hence grey.
TEST(CanvasPalette, EverySparseItemShowsItsOwnColourAlsoAboveTheItemCount) {
    ItemsType machine;
    for (int index = 0; index < 10; ++index) {
        machine.addItem(static_cast<std::uint8_t>(index), sparseColor(index));
    }
    for (int index = 200; index <= 210; ++index) {
        machine.addItem(static_cast<std::uint8_t>(index), sparseColor(index));
    }
    const CanvasPalette& palette = *machine.GetCanvasPalette({});  // 21 items

    const struct {
        int first;
        int last;
        bool ownColor;
        QRgb otherwise;
    } ranges[] = {
        {0, 9, true, 0},           // the items
        {10, 20, false, kGrey},    // below the item count, no item
        {121, 199, false, kGrey},  // past the extra colours
        {200, 210, true, 0},       // group colours keep their own colour
        {211, 255, false, kGrey},
    };
    for (const auto& [first, last, ownColor, otherwise] : ranges) {
        for (int index = first; index <= last; ++index) {
            EXPECT_EQ(palette.Entries[static_cast<std::size_t>(index)],
                      ownColor ? sparseColor(index) : otherwise)
                << "entry " << index;
        }
    }
    EXPECT_EQ(palette.Entries[21], 0xFFFFFF00u);  // extra colour 0
    EXPECT_EQ(palette.Entries[40], 0xFF0000FFu);  // extra colour 19
    EXPECT_EQ(palette.Entries[41], 0x00000000u);
    EXPECT_EQ(palette.Entries[120], 0x00000000u);
}

// Two items start the extra colours at 2, so entry 3 would take extra colour 1. The item wins
// there, and entry 4 still gets extra colour 2: the overlap hides a colour without shifting the
// later ones.
TEST(CanvasPalette, AnItemInsideTheExtraColoursKeepsItsOwnColour) {
    ItemsType machine;
    machine.addItem(0, 0xFF000000);
    machine.addItem(3, 0xFF123456);
    const CanvasPalette& palette = *machine.GetCanvasPalette({});
    EXPECT_EQ(palette.Entries[1], kGrey);
    EXPECT_EQ(palette.Entries[2], 0xFFFFFF00u);  // extra colour 0 at the item count
    EXPECT_EQ(palette.Entries[3], 0xFF123456u);
    EXPECT_EQ(palette.Entries[4], 0xFF00FFFFu);  // extra colour 2
}

TEST(CanvasPalette, IsBuiltOnceAndKeptWhenTheItemsChange) {
    ItemsType machine;
    const CanvasPalette* first = machine.GetCanvasPalette({});
    // Added after the palette exists. A rebuild would show 0xFF010203 at entry 7, and the second
    // request also names another view, yet the same pointer comes back.
    machine.addItem(7, 0xFF010203);
    const CanvasPalette* second = machine.GetCanvasPalette(u"VIEW_TYPE_FUNC_LINE"_qs);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Entries[7], 0xFF00FFFFu);  // extra colour 2 after the five defaults
}

// A group's colour is the item at 200 plus its type id, so group 1 reads item 201. The line with
// type index 2 adds nothing, group 2 is skipped for want of item 202, and the repeated group 1 is
// listed again.
TEST(CanvasPalette, FuncLineColoursAreTheGroupColoursOfEachGroupsFirstLine) {
    ItemsType machine;
    machine.addItem(201, 0xFF0000A1);
    machine.addItem(203, 0xFF0000A3);
    // Groups 1 (two lines), 2 (no colour item), 3, then group 1 again.
    machine.addFuncLineCanvas({{1, 1}, {1, 2}, {2, 1}, {3, 1}, {1, 1}});

    // The value already in the list shows that colours are appended and earlier contents kept.
    std::list<std::uint32_t> colours{0xFFFFFFFF};
    machine.GetFuncLineColor(colours);
    EXPECT_EQ(colours, (std::list<std::uint32_t>{0xFFFFFFFF, 0xFF0000A1, 0xFF0000A3, 0xFF0000A1}));
}

TEST(CanvasPalette, WithoutAFuncLineCanvasNoColoursAreAdded) {
    CStitchbedType machine;
    std::list<std::uint32_t> colours;
    machine.GetFuncLineColor(colours);
    EXPECT_TRUE(colours.empty());
}

}  // namespace
