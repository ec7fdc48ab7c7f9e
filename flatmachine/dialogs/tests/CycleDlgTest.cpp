// The "Cycle" dialog and the zoomable preview view that the craft-bill
// editor borrows.
#include "flatmachine/dialogs/CycleDlg.h"
#include "flatmachine/dialogs/DlgView.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmar::CCycleDlg;
using velmar::CDlgView;

class CycleDialog : public StartedStore {
protected:
    // Boxes recorded by an earlier test would otherwise still be in boxTexts(), which the tests
    // here compare whole.
    CycleDialog() { vektest::presenter().clear(); }
};

// Each case types three values into a new dialog and accepts it. A start row has to be at least 1
// and below the end, the end may not pass the grid's 10 rows, and the times begin at 2.
TEST_F(CycleDialog, OkTakesRowsWithinTheGridAndAtLeastTwoTimes) {
    constexpr unsigned kRows = 10;
    struct Case {
        const char* name;
        unsigned start, end, times;
        QString refusal;  // empty: accepted
        // The edit that must hold the focus after a refusal. It stays null for the accepted case,
        // so the loop has to continue before it calls through it.
        QLineEdit& (CCycleDlg::*focus)() const = nullptr;
    };
    const std::vector<Case> cases{
        {"start at the end", 5, 5, 2, u"please input start rows"_qs, &CCycleDlg::StartEdit},
        {"start above the end", 6, 5, 2, u"please input start rows"_qs, &CCycleDlg::StartEdit},
        {"no start row", 0, 5, 2, u"please input start rows"_qs, &CCycleDlg::StartEdit},
        {"end above the grid", 1, kRows + 1, 2, u"please input end rows"_qs, &CCycleDlg::EndEdit},
        {"one time", 1, kRows, 1, u"please input cycle times"_qs, &CCycleDlg::TimesEdit},
        {"the whole grid twice", 1, kRows, 2, QString()},
    };
    for (const Case& c : cases) {
        vektest::presenter().clear();
        CCycleDlg dialog(kRows);
        dialog.show();
        // hasFocus() is true only inside the active window, so the focus check below depends on
        // this.
        QApplication::setActiveWindow(&dialog);
        dialog.StartEdit().setText(QString::number(c.start));
        dialog.EndEdit().setText(QString::number(c.end));
        dialog.TimesEdit().setText(QString::number(c.times));
        dialog.accept();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
            EXPECT_TRUE(vektest::boxTexts().empty()) << c.name;
            EXPECT_EQ(dialog.StartRows(), c.start) << c.name;
            EXPECT_EQ(dialog.EndRows(), c.end) << c.name;
            EXPECT_EQ(dialog.CycleTimes(), c.times) << c.name;
            continue;
        }
        // A refusal leaves the dialog open with exactly one box shown, ready for the value to be
        // corrected.
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.refusal}) << c.name;
        EXPECT_TRUE((dialog.*c.focus)().hasFocus()) << c.name;
    }
}

TEST_F(CycleDialog, OpensWithThePresetRows) {
    CCycleDlg dialog(20);
    dialog.SetRows(3, 7);
    dialog.show();
    EXPECT_EQ(dialog.StartEdit().text(), u"3"_qs);
    EXPECT_EQ(dialog.EndEdit().text(), u"7"_qs);
    // Nobody set the times: 2 is what the dialog opens with, and also the lowest count it accepts.
    EXPECT_EQ(dialog.TimesEdit().text(), u"2"_qs);
}

// Skipped unless disabled tests are asked for; it checks no pixels, it only writes one picture per
// language.
TEST_F(CycleDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // The manager is started and stopped once per language, and the dialog is built after the
        // switch so that its texts come up in that language.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CCycleDlg dialog(12);
        dialog.SetRows(1, 12);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-cycle.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

QImage Picture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    return picture;
}

// One side grows and the other keeps its length. Cells 10 high and 20 wide turn 40x30 into 40 * 20
// / 10 = 80 by 30; cells 20 high and 10 wide turn it into 40 by 30 * 20 / 10 = 60.
TEST(PreviewView, TheCellsProportionsStretchThePicture) {
    struct Case {
        const char* name;
        int cellHeight, cellWidth;
        QSizeF drawn;
    };
    const std::vector<Case> cases{
        {"twice as wide as high", 10, 20, {80, 30}},
        {"twice as high as wide", 20, 10, {40, 60}},
        {"square", 15, 15, {40, 30}},
    };
    for (const Case& c : cases) {
        CDlgView view;
        view.SetPreview(Picture(40, 30), c.cellHeight, c.cellWidth, 1, 4);
        EXPECT_EQ(view.DrawnSize(), c.drawn) << c.name;
    }
}

TEST(PreviewView, AZoomOutsideItsBoundsChangesNothing) {
    CDlgView view;
    view.SetPreview(Picture(40, 30), 10, 10, 1, 4);
    const QSize first = view.ScrollSize();
    // One value below the lower bound of 1 and one above the upper bound of 4: both are ignored,
    // not clamped. The floats used here are exact in binary, so comparing them with EXPECT_EQ
    // holds.
    for (const float zoom : {0.5F, 4.5F}) {
        view.SetZoom(zoom);
        EXPECT_EQ(view.Zoom(), 1.0F) << zoom;
        EXPECT_EQ(view.ScrollSize(), first) << zoom;
    }
    view.SetZoom(2.0F);
    EXPECT_EQ(view.Zoom(), 2.0F);
    EXPECT_EQ(view.ScrollSize(), QSize(62, 62));
}

TEST(PreviewView, DrawsThePictureZoomedAndScrollsOverIt) {
    CDlgView view;
    view.resize(100, 100);
    view.SetPreview(Picture(40, 30), 10, 20, 1, 4);
    view.SetZoom(3.0F);
    view.show();
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::darkGreen));
    // The cells double the width, then the zoom triples both sides: 40 * 2 * 3 = 240 and 30 * 3 =
    // 90.
    EXPECT_EQ(view.ScrollSize(), QSize(240, 90)) << "the whole stretched picture";
}

}  // namespace
