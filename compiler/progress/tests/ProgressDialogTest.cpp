/*
 * Drives the progress dialog through a recording view, with no view at all, and through a real
 * window. The recorder turns each view call into a string, so one list comparison checks both the
 * values and their order. The other cases read the dialog's own state or the window's widgets, and
 * the expected strings also pin the wording that a message code gives.
 */
#include "compiler/progress/ProgressDlg.h"
#include "compiler/progress/ProgressWindow.h"

#include "language/LanguageHelper.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using compile::CProgressDlg;
using compile::ProgressWindow;

// Keeps what the dialog showed, in order.
struct ProgressDialogShown {
    std::vector<QString> steps;
};

class RecordingView : public compile::ProgressView {
public:
    explicit RecordingView(ProgressDialogShown& shown) : m_shown(shown) {}
    void showRange(int upper) override { m_shown.steps.push_back(u"range %1"_qs.arg(upper)); }
    void showPosition(int position) override {
        m_shown.steps.push_back(u"position %1"_qs.arg(position));
    }
    void showText(const QString& text) override { m_shown.steps.push_back(u"text "_qs + text); }

private:
    // Held by reference because the dialog takes ownership of the view; the record must therefore
    // be declared before the dialog and outlive it.
    ProgressDialogShown& m_shown;
};

TEST(ProgressDialog, OpensAtZeroOfAHundredWithAnEmptyTextAndFollowsTheStages) {
    ProgressDialogShown shown;
    // The constructor sets the range before it shows the text, which gives exactly these two
    // steps.
    CProgressDlg dialog(std::make_unique<RecordingView>(shown));
    EXPECT_EQ(shown.steps, (std::vector<QString>{u"range 100"_qs, u"text "_qs}));

    shown.steps.clear();
    dialog.SetProgress(42, 74);
    dialog.SetRange(500);
    dialog.SetProgress(7, 67);
    EXPECT_EQ(shown.steps,
              (std::vector<QString>{u"position 42"_qs, u"text Converting....42"_qs, u"range 500"_qs,
                                    u"position 7"_qs, u"text Compiling....7"_qs}));

    dialog.SetRange(20);
    EXPECT_EQ(dialog.position(), 0);
    EXPECT_EQ(dialog.text(), u"Compiling....7"_qs) << "a new range keeps the text";
}

TEST(ProgressDialog, TheBarStopsAtItsEndsWhileTheTextCounts) {
    ProgressDialogShown shown;
    CProgressDlg dialog(std::make_unique<RecordingView>(shown));
    // With the initial range of 100, position 150 is clamped to 100 while the message is formatted
    // from the unclamped 150.
    dialog.SetProgress(150, 73);
    EXPECT_EQ(dialog.position(), 100);
    EXPECT_EQ(dialog.text(), u"Row Checking....150"_qs);
    dialog.SetProgress(-3, 76);
    EXPECT_EQ(dialog.position(), 0);
    EXPECT_EQ(dialog.text(), u"Doing....-3"_qs);
    // A negative upper end becomes 0, so the range is 0 to 0 and the position 1 that follows is
    // clamped to 0.
    dialog.SetRange(-5);
    EXPECT_EQ(dialog.range(), 0);
    dialog.SetProgress(1, 75);
    EXPECT_EQ(dialog.position(), 0);
}

TEST(ProgressDialog, TextsAreTranslatedWhenShown) {
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"Chinese"_qs));
    CProgressDlg dialog(nullptr);
    // Without a view this only stores the code and position. The message is formatted inside
    // text(), so it must be read before the language manager stops.
    dialog.SetProgress(42, 74);
    EXPECT_EQ(dialog.text(), u"正在转换....42"_qs);
    CLanguageHelper::StopLanguageManager();
}

TEST(ProgressDialog, WithoutAScreenNoWindowIsMadeButTheProgressIsKept) {
    ASSERT_EQ(QGuiApplication::platformName(), u"offscreen"_qs);
    // Counted before the dialog exists, so that a window made by its constructor would show up as
    // a difference.
    const qsizetype before = QApplication::topLevelWidgets().size();
    CProgressDlg dialog;
    dialog.SetProgress(42, 74);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    EXPECT_EQ(dialog.range(), 100);
    EXPECT_EQ(dialog.position(), 42);
    EXPECT_EQ(dialog.text(), u"Converting....42"_qs);
}

TEST(ProgressWindow, ShowsTheBarAndTextOnTopAndClosesWithTheDialog) {
    auto window = std::make_unique<ProgressWindow>(nullptr);
    ProgressWindow* const shown = window.get();
    // The dialog will own the window, so the raw pointer is valid only inside the block below; the
    // QPointer turns null by itself when the window is destroyed.
    const QPointer<ProgressWindow> alive = shown;
    {
        CProgressDlg dialog(std::move(window));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(shown->isModal());
        EXPECT_EQ(shown->bar()->minimum(), 0);
        EXPECT_EQ(shown->bar()->maximum(), 100);
        EXPECT_TRUE(shown->textLine()->text().isEmpty()) << "the template's text is replaced";
        // The bar's geometry is relative to the window, so it is moved by the window's position
        // before the two are compared.
        EXPECT_TRUE(shown->geometry().contains(shown->bar()->geometry().translated(shown->pos())));

        dialog.SetProgress(42, 74);
        EXPECT_EQ(shown->bar()->value(), 42);
        EXPECT_EQ(shown->textLine()->text(), u"Converting....42"_qs);
        dialog.SetProgress(250, 67);
        EXPECT_EQ(shown->bar()->value(), 100);
        dialog.SetRange(1000);
        EXPECT_EQ(shown->bar()->maximum(), 1000);
        EXPECT_EQ(shown->bar()->value(), 0);
        EXPECT_EQ(shown->textLine()->text(), u"Compiling....250"_qs);
    }
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
