// The craft bill's "Check": the report's lines, and the floating windows
// the dialog opens with them where the last one was left.
#include "flatmachine/craft/CheckDataWindow.h"
#include "flatmachine/craft/CraftCxCheckReport.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/dialogs/CheckDataDlg.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/tests/BoxTexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using velmar::CraftCxReportLine;

// Left and right differ in each pair, so a report line shows which side it was read from.
velmar::tagCraftCxCheckFigures Figures() {
    return {.LeftBodyRows = 200,
            .LeftRowsAboveClip = 120,
            .LeftRowsToClip = 80,
            .RightBodyRows = 202,
            .RightRowsAboveClip = 122,
            .RightRowsToClip = 81,
            .LeftArmNeedles = 30,
            .RightArmNeedles = 31,
            .ClipNeedles = 140,
            .TopNeedles = 110,
            .RibbingFits = 1,
            .LeftNeckRows = 40,
            .RightNeckRows = 42,
            .LeftBodyOffset = 10,
            .RightBodyOffset = -9};
}

TEST(CraftCxCheckReport, OneNumberForASymmetricSideAndBothOtherwise) {
    velmar::tagCraftCxFields fields;
    // The two symmetry flags are set against each other and swapped further down. This shows that
    // the body flag governs the three row lines and the neck flag the neck line alone.
    fields.SymmetryBody = 1;
    fields.SymmetryNeck = 0;
    velmar::tagCraftCxCheckFigures figures = Figures();
    // A line carries either numbers or a word. Arm needles and body offsets have a line for each
    // side whatever the symmetry, and the order of the lines is part of the comparison.
    const std::vector<CraftCxReportLine> expected{
        {u"Total Rows:"_qs, {200}, {}},
        {u"Below Clip Rows:"_qs, {80}, {}},
        {u"Above Clip Rows:"_qs, {120}, {}},
        {u"Left Arm Needles:"_qs, {30}, {}},
        {u"Right Arm Needles:"_qs, {31}, {}},
        {u"Clip Needles:"_qs, {140}, {}},
        {u"Top Needles:"_qs, {110}, {}},
        {u"Neck Rows:"_qs, {40, 42}, {}},
        {u"Ribbing and Start Needles:"_qs, {}, u"Yes"_qs},
        {u"Left Body Offsets:"_qs, {10}, {}},
        {u"Right Body Offsets:"_qs, {-9}, {}},
    };
    EXPECT_EQ(velmar::CraftCxCheckReport(figures, fields), expected);

    fields.SymmetryBody = 0;
    fields.SymmetryNeck = 1;
    figures.RibbingFits = 0;
    const std::vector<CraftCxReportLine> report = velmar::CraftCxCheckReport(figures, fields);
    // The checks below index into the report, so a wrong size has to stop the test here.
    ASSERT_EQ(report.size(), expected.size());
    EXPECT_EQ(report[0].numbers, (std::vector<int>{200, 202}));
    EXPECT_EQ(report[1].numbers, (std::vector<int>{80, 81}));
    EXPECT_EQ(report[2].numbers, (std::vector<int>{120, 122}));
    // With a symmetric neck the left figure, 40, stands for both sides.
    EXPECT_EQ(report[7].numbers, std::vector<int>{40});
    EXPECT_EQ(report[8].word, u"No"_qs);
}

class CraftCxCheck : public velmartest::ShapedMachine {
protected:
    CraftCxCheck() : ShapedMachine({12, 400}) {}

    // The windows are children of the dialog although they float as windows of their own. Qt lists
    // children in the order they were added, so the newest is at the back.
    static QList<velmar::CCheckDataWindow*> Windows(const velmar::CCraftCxDlg& dialog) {
        return dialog.findChildren<velmar::CCheckDataWindow*>(Qt::FindDirectChildrenOnly);
    }
};

TEST_F(CraftCxCheck, EachCheckOpensAWindowWithTheFiguresOfTheControls) {
    velmar::CCraftCxDlg dialog(*m_machine);
    dialog.OnNew();  // whatever the last dialog left
    dialog.StartNeedlesEdit().setText(u"121"_qs);
    dialog.RibbingKindCombo().setCurrentIndex(1);  // 1x1 fits no odd start
    dialog.Button(u"Check"_qs).click();
    dialog.Button(u"Check"_qs).click();
    const auto windows = Windows(dialog);
    ASSERT_EQ(windows.size(), 2) << "earlier windows stay";
    velmar::CCheckDataWindow& window = *windows.back();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), u"Message"_qs);
    // No body rows are entered, so the row figures are 0 and all 121 needles remain at clip and
    // top. The odd needle goes to the left arm: 61 + 60 = 121.
    EXPECT_EQ(window.Dialog().Text(),
              u"Total Rows:0\nBelow Clip Rows:0\nAbove Clip Rows:0\nLeft Arm Needles:61\n"
              u"Right Arm Needles:60\nClip Needles:121\nTop Needles:121\nNeck Rows:0\n"
              u"Ribbing and Start Needles:No\nLeft Body Offsets:0\nRight Body Offsets:0"_qs);
    // A ribbing that does not fit shows up as "No" in the report and raises no message box.
    EXPECT_TRUE(vektest::boxTexts().empty()) << "the check judges nothing";
}

TEST_F(CraftCxCheck, AClosedWindowLeavesItsPlaceToTheNext) {
    // -1 means that no place has been stored yet; a place left by another test would spoil the
    // checks below.
    ASSERT_EQ(GetCraftCxParameters(CraftCxCheckPointX), -1);
    velmar::CCraftCxDlg dialog(*m_machine);
    dialog.Button(u"Check"_qs).click();
    QPointer<velmar::CCheckDataWindow> first = Windows(dialog).front();
    first->move(140, 90);
    first->Dialog().OkButton().click();  // OK ends the dialog and closes its window
    // Deferred deletion waits for an event loop, which does not run here, so the event is
    // delivered by hand. Without this the old window would still be the dialog's first child and
    // would be taken for the next one below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a closed window goes";
    EXPECT_EQ(GetCraftCxParameters(CraftCxCheckPointX), 140);
    EXPECT_EQ(GetCraftCxParameters(CraftCxCheckPointY), 90);

    dialog.Button(u"Check"_qs).click();
    velmar::CCheckDataWindow& next = *Windows(dialog).front();
    EXPECT_EQ(next.pos(), QPoint(140, 90));
    next.move(10, 20);
    // Closing the window directly must store its place just as the OK button does.
    next.close();
    // The first dialog is still alive here, so the place has to come from the stored parameters
    // and not from a dialog's own state.
    velmar::CCraftCxDlg later(*m_machine);
    later.Button(u"Check"_qs).click();
    EXPECT_EQ(Windows(later).front()->pos(), QPoint(10, 20)) << "kept for the next dialog";
}

}  // namespace
