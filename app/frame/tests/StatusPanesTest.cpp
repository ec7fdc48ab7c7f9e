/*
 * Pins the pane widths, the lookup from command id to pane index, and the texts StatusTexts
 * produces. A StatusTexts object remembers the last colour and selection, so within a test the
 * order of calls decides which ones give a text and which give nullopt.
 */
#include "app/frame/StatusPanes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvex {
namespace {

TEST(StatusPanes, WidthsAreFractionsOfTheWiderOfFrameAndScreen) {
    // Index 3 is missing on purpose: it is the pane of id 0 and gets no width here.
    const std::vector<std::pair<unsigned, int>> at1280{{0, 160}, {1, 42},  {2, 160},
                                                       {4, 51},  {5, 213}, {6, 160}};
    // The larger value is 1280 in both pairs, once as the frame and once as the screen, so both
    // must give the same list; 160 is 1280 / 8.
    for (const auto& [frame, screen] : {std::pair{1280, 1024}, std::pair{800, 1280}}) {
        std::vector<std::pair<unsigned, int>> widths;
        for (const PaneWidth& pane : statusPaneWidths(frame, screen)) {
            widths.emplace_back(pane.index, pane.width);
        }
        EXPECT_EQ(widths, at1280) << frame << " " << screen;
    }
}

TEST(StatusPanes, PaneIndexOfEveryIdAndOfNone) {
    EXPECT_EQ(GetPaneIndex(41003), 0u);
    EXPECT_EQ(GetPaneIndex(0), 3u);
    EXPECT_EQ(GetPaneIndex(41007), 6u);
    EXPECT_EQ(GetPaneIndex(59140), 10u);
    EXPECT_EQ(GetPaneIndex(41004), 11u);  // has a text but no pane
}

TEST(StatusTexts, ZoomIsTruncatedTowardsZero) {
    EXPECT_EQ(StatusTexts::zoomText(2.5F), u"2 X"_qs);
    EXPECT_EQ(StatusTexts::zoomText(0.75F), u"0 X"_qs);
    EXPECT_EQ(StatusTexts::zoomText(16.0F), u"16 X"_qs);
}

TEST(StatusTexts, ColourIsWrittenOnlyWhenItChanges) {
    StatusTexts texts({});
    EXPECT_EQ(texts.colourText(255), std::nullopt);  // the starting value
    EXPECT_EQ(texts.colourText(7), u"Color Number: 7"_qs);
    EXPECT_EQ(texts.colourText(7), std::nullopt);
    EXPECT_EQ(texts.colourText(255), u"Color Number: 255"_qs);
}

TEST(StatusTexts, SelectionInCellsAndCentimetres) {
    StatusTexts texts({});
    EXPECT_EQ(texts.selectionText(0, 0, 5000, 2500), std::nullopt);  // the starting size
    // The size is cells * 1000 / density: 100 * 1000 / 5000 and 50 * 1000 / 2500 both give 20.00.
    EXPECT_EQ(texts.selectionText(100, 50, 5000, 2500), u"(100, 50)(20.00cm, 20.00cm)"_qs);
    EXPECT_EQ(texts.selectionText(100, 50, 5000, 2500), std::nullopt);
    EXPECT_EQ(texts.selectionText(3, 1, 3000, 7000), u"(3, 1)(1.00cm, 0.14cm)"_qs);
    // Without one of the densities the size is shown in cells only.
    EXPECT_EQ(texts.selectionText(100, 50, 0, 2500), u"100, 50"_qs);
    // The height goes from 50 to 51 so that the call counts as a change.
    EXPECT_EQ(texts.selectionText(100, 51, 5000, 0), u"100, 51"_qs);
}

TEST(StatusTexts, TranslatedFormatsFillTheirFieldsInOrder) {
    StatusTexts texts({.canvas = u"画布: %d, %d"_qs,
                       .colour = u"%s%n Color %d %d"_qs,
                       .plain = u"%d"_qs,
                       .selection = u"(%d, %d)(%.2f厘米, %.2f厘米)"_qs});
    EXPECT_EQ(texts.canvasText(300, 400), u"画布: 300, 400"_qs);
    // A format with fields it should not have cannot read past its values.
    EXPECT_EQ(texts.colourText(9), u"%s%n Color 9 %d"_qs);
    EXPECT_EQ(texts.selectionText(100, 50, 5000, 2500), u"(100, 50)(20.00厘米, 20.00厘米)"_qs);
    // Without densities the plain format is used, and its single field drops the 2.
    EXPECT_EQ(texts.selectionText(1, 2, 0, 0), u"1"_qs);
}

}  // namespace
}  // namespace tarvex
