/*
 * Checks the test that a pattern must pass before it is compiled. PreCheck answers true when
 * nothing is refused or checking does not apply; otherwise it shows one box with the reason and
 * answers false. Knit lists rows from top to bottom, while the messages count from 1 at the
 * bottom, so a clash in the first of two lists is reported as row 2.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/tests/CompileScansFixture.h"

#include <gtest/gtest.h>

namespace {

class PreCheck : public velmartest::CompileScans {
protected:
    void SetUp() override {
        CompileScans::SetUp();
        SetVelmarParameters(VelmarPreCheck, 1);
        SetVelmarParameters(VelmarFBTransfer, 0);
    }

    // The text of the one box shown, which must be a check error.
    QString Refusal() {
        // Reading the box does not remove it. A test that expects a second refusal has to clear
        // the presenter first, or two boxes are counted here.
        const auto& boxes = vektest::presenter().boxes();
        if (boxes.size() != 1) {
            ADD_FAILURE() << boxes.size() << " boxes";
            return {};
        }
        EXPECT_EQ(boxes.front().caption, u"Check Error"_qs);
        EXPECT_EQ(boxes.front().icon, platform::BoxIcon::Information);
        return boxes.front().text;
    }
};

TEST_F(PreCheck, ActionsOneRowCannotCombineAreRefusedOnASimpleOneSystemMachine) {
    // From the lower row to the upper one, column 0 goes from colour 1 to 2 and column 1 from 2 to
    // 1. The refusal names the lower row, and switching VelmarFBTransfer on lifts it.
    Knit({{2, 1},  // the next knitted row: the beds cross in both ways
          {1, 2}});
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"1Row\ncan't use different connect at the same time"_qs);

    vektest::presenter().clear();
    SetVelmarParameters(VelmarFBTransfer, 1);
    EXPECT_TRUE(m_machine->PreCheck());

    // VelmarFBTransfer is still on and does not help here: colours 1 and 4 clash within a single
    // row.
    Knit({{1, 4}, {}});
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"2Row\ncan't use knit and tuck at the same time"_qs);
}

TEST_F(PreCheck, OtherMachinesOnlyCheckColoursAndNeedles) {
    UseMachine(u"MV-52 3S"_qs);
    // The same pair of colours was refused on the simple machine; here it passes, and just the
    // undefined colour 200 is caught.
    Knit({{1, 4}});
    EXPECT_TRUE(m_machine->PreCheck());
    Knit({{1, 200}});
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"1Row\ncan't use undefined color"_qs);
}

TEST_F(PreCheck, StitchesMustLieOnTheMachinesNeedles) {
    Knit({{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}});  // column 9, the last of 10 needles
    EXPECT_TRUE(m_machine->PreCheck());
    // Column 10 is the first one past the 10 needles, which are numbered 0 to 9.
    Knit({{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}});
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"1Row\nout of flat machine's needles"_qs);

    vektest::presenter().clear();
    UseMachine(u"MV-0 1S"_qs);  // a machine without needles takes no stitch
    Knit({});
    EXPECT_TRUE(m_machine->PreCheck());
    Knit({{1}});
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"1Row\nout of flat machine's needles"_qs);
}

TEST_F(PreCheck, RowsAboveTheEndMarkAreNotChecked) {
    // The mark is on row 2, so the clash in row 3 goes unseen. The marked row itself is still
    // checked: the stitch in its column 11 is refused below.
    SetFuncLine(kEndMarkType, kLastRow - 1, 1);
    Knit({{1, 4}, {}, {}});
    EXPECT_TRUE(m_machine->PreCheck());
    Knit({{}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {}});
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"2Row\nout of flat machine's needles"_qs);
}

// User-micro group 1: colours 120 and 121 knit on the front in sub-row 0;
// in sub-row 1 colour 121 tucks.
TEST_F(PreCheck, AUserMicroSubRowIsReportedAsItsPatternRow) {
    std::vector<std::uint8_t>& table = m_machine->UserMicros();
    // Clearing the whole block first means that only the flags set below give a colour an action.
    table.assign(compile::UwdBlockBytes, 0);
    // One byte per colour, UwdRowBytes to a sub-row. Group 1 is the first block of the table, so
    // no block offset is added.
    const auto flag = [&](int row, int colour) -> std::uint8_t& {
        return table[static_cast<std::size_t>(row) * compile::UwdRowBytes +
                     static_cast<std::size_t>(colour - compile::FirstUserMicroColor)];
    };
    // Colour 120 also knits in sub-row 1, which is what the tuck of colour 121 clashes with there.
    flag(0, 120) = flag(0, 121) = flag(1, 120) = 1;
    flag(1, 121) = 4;
    Knit({{120, 121}, {}});
    EXPECT_TRUE(m_machine->PreCheck());  // no group: the colours stitch nothing

    // Names group 1 in the row of the two colours, the second from the bottom. The clash lies in
    // sub-row 1, but the message gives pattern row 2.
    SetFuncLine(kMicroGroupType, kLastRow - 1, 1);
    EXPECT_FALSE(m_machine->PreCheck());
    EXPECT_EQ(Refusal(), u"2Row\ncan't use knit and tuck at the same time"_qs);
}

TEST_F(PreCheck, NothingIsCheckedWhenCheckingIsOffOrTheFunctionLineMissing) {
    // Holds both a clash and an undefined colour, so a check that ran after all would refuse it.
    Knit({{1, 4, 200}});
    SetVelmarParameters(VelmarPreCheck, 0);
    EXPECT_TRUE(m_machine->PreCheck());
    SetVelmarParameters(VelmarPreCheck, 1);
    Canvas(stitchbed::kViewTypeFuncLine.toString()).strViewType = u"VIEW_TYPE_NONE"_qs;
    EXPECT_TRUE(m_machine->PreCheck());
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(PreCheck, UnreadableBitmapsFailWithTheirReasonAndShortFunctionLinesAreReadWithin) {
    Knit({{1}});
    QImage& funcLine = Bitmap(stitchbed::kViewTypeFuncLine.toString());
    // Leaves the function line a single row high, so the knit row at the bottom lies past its end.
    // The check must take that as no entry and not read beyond the image.
    funcLine = funcLine.copy(0, 0, funcLine.width(), 1);
    EXPECT_TRUE(m_machine->PreCheck());
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // An RGB32 image cannot be read as cells. Unlike a missing function line, which passes
    // silently, this fails and shows a box.
    funcLine = funcLine.convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(m_machine->PreCheck());
    // Stops the test when there is no box, since the next line indexes the first one.
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text,
              u"The cells of the knit canvas or of the function-line canvas cannot be read."_qs);
}

}  // namespace
