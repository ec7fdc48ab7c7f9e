/*
 * Checks which one-by-one conversion the machine derives from a drawn pattern. Knit takes the rows
 * from top to bottom, so the last list is the lowest row, and function-line entries set beforehand
 * or afterwards change which stitches count.
 */
#include "flatmachine/tests/CompileScansFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class OneByOneKind : public velmartest::CompileScans {
protected:
    void SetUp() override {
        CompileScans::SetUp();
        SetVelmarParameters(Velmar1x1Conversion, 1);
    }

    // (conversion, new conversion); (-1, -1) when the scan fails.
    std::pair<int, int> Kind() {
        int conversion = -1;
        int newConversion = -1;
        if (!m_machine->GetOneByOneConversion(conversion, newConversion)) {
            return {-1, -1};
        }
        return {conversion, newConversion};
    }
};

TEST_F(OneByOneKind, NeighbouringStitchesBelowTheEndMarkAskForTheNewConversion) {
    // The stitches stand in columns 0, 2 and 4, so no two are neighbours. In the next pattern
    // columns 1 and 0 are, though in different rows.
    Knit({{1, 0, 2}, {0, 0, 0, 0, 3}});
    EXPECT_EQ(Kind(), std::pair(1, 0));
    Knit({{0, 2}, {1}});
    EXPECT_EQ(Kind(), std::pair(0, 1));

    SetFuncLine(kEndMarkType, kLastRow - 1, 1);
    // Only column 0 of the lowest row is left. If the top row counted, its column 1 would make a
    // neighbour and the answer (0, 1).
    Knit({{0, 1}, {0, 0, 0, 5}, {1}});  // the marked row and those above do not count
    EXPECT_EQ(Kind(), std::pair(1, 0));
}

TEST_F(OneByOneKind, UserMicroColoursCountInRowsThatNameTheirGroup) {
    Knit({{0, 120}, {1}});
    EXPECT_EQ(Kind(), std::pair(1, 0));
    // kLastRow - 1 is the row that holds colour 120. With a group named there, its column 1 counts
    // next to column 0.
    SetFuncLine(kMicroGroupType, kLastRow - 1, 3);
    EXPECT_EQ(Kind(), std::pair(0, 1));
}

TEST_F(OneByOneKind, OffOrWithoutACanvasNoConversionAndUnreadableBitmapsFail) {
    Knit({{1, 2}});
    SetVelmarParameters(Velmar1x1Conversion, 0);
    EXPECT_EQ(Kind(), std::pair(0, 0));

    SetVelmarParameters(Velmar1x1Conversion, 1);
    QImage& knit = Bitmap(u"VIEW_TYPE_KNIT"_qs);
    knit = knit.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Kind(), std::pair(-1, -1));

    // The knit bitmap is still unreadable here, yet the scan succeeds: the missing canvas is
    // settled first.
    Canvas(stitchbed::kViewTypeFuncLine.toString()).strViewType = u"VIEW_TYPE_NONE"_qs;
    EXPECT_EQ(Kind(), std::pair(0, 0));
}

}  // namespace
