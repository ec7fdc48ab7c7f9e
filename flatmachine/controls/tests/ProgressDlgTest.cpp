/*
 * Checks the progress window as a replay uses it and on its own, and can take pictures of it. The
 * caller sets the range from the number of pages, then LoadKnitData calls back with a page and a
 * text, which go straight to SetProgress. The tests read the result from the bar and the text
 * line.
 */
#include "flatmachine/controls/ProgressDlg.h"
#include "flatmachine/simulation/KnitReplay.h"

#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>

namespace {

TEST(ProgressDlg, AReplayOf300PagesLeavesTheBarFullWithTheLastText) {
    velmar::CProgressDlg progress;
    EXPECT_EQ(progress.bar()->maximum(), velmar::CProgressDlg::kInitialRange);
    EXPECT_TRUE(progress.textLine()->text().isEmpty());

    const std::vector<cntfile::tagPellokCntPage> pages(300);
    QImage pat(8, 1, QImage::Format_Indexed8);
    // A new QImage has undefined pixels, so they are set to index 0 before the replay reads them.
    pat.fill(0);
    progress.SetRange(static_cast<int>(pages.size()));
    velmar::KnitReplay replay({});
    ASSERT_EQ(replay
                  .LoadKnitData({pages, &pat, {}},
                                [&progress](int page, const QString& text) {
                                    progress.SetProgress(page, text);
                                })
                  .status,
              velmar::KnitLoadStatus::Loaded);
    EXPECT_EQ(progress.bar()->value(), 300);
    EXPECT_EQ(progress.bar()->maximum(), 300);
    // The text carries the last page number, so the callback counts up to 300 itself and the full
    // bar does not come from clamping alone.
    EXPECT_EQ(progress.textLine()->text(), u"Doing...300"_qs);
}

TEST(ProgressDlg, TheRangeIsKeptWholeAndThePositionInsideIt) {
    velmar::CProgressDlg progress;
    // More than 16 bits can hold (65535), so a range cut to 16 bits would show up here.
    progress.SetRange(70000);
    EXPECT_EQ(progress.bar()->maximum(), 70000);
    EXPECT_EQ(progress.bar()->value(), 0);
    progress.SetProgress(69999, u"a"_qs);
    EXPECT_EQ(progress.bar()->value(), 69999);
    // A plain QProgressBar ignores a value above its maximum and would stay at 69999; reaching
    // 70000 shows that the dialog limits the position itself. The text is taken even so.
    progress.SetProgress(80000, u"b"_qs);
    EXPECT_EQ(progress.bar()->value(), 70000);
    EXPECT_EQ(progress.textLine()->text(), u"b"_qs);
}

// Not a check: the window half way through a replay, in English and in
// Chinese, as PNG files under /tmp/velmar-progress/ to be looked at; under
// the xcb platform the whole screen too. Run with
// --gtest_also_run_disabled_tests --gtest_filter='ProgressGallery*'.
using ProgressGallery = StartedStore;

TEST_F(ProgressGallery, DISABLED_TheReplaysProgressInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/velmar-progress"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CProgressDlg progress;
        const std::vector<cntfile::tagPellokCntPage> pages(240);
        QImage pat(8, 1, QImage::Format_Indexed8);
        pat.fill(0);
        // Twice the 240 pages, so the bar stands at half when the replay has finished.
        progress.SetRange(480);
        velmar::KnitReplay({}).LoadKnitData(
            {pages, &pat, {}},
            [&progress](int page, const QString& text) { progress.SetProgress(page, text); });
        QCoreApplication::processEvents();
        const QString path = u"/tmp/velmar-progress/%1"_qs.arg(language);
        progress.grab().save(path + u".png"_qs);
        if (qEnvironmentVariable("QT_QPA_PLATFORM") == u"xcb"_qs) {
            // Takes the whole X screen with the ImageMagick tool; execute waits for it to end, so
            // the window still exists while the picture is made.
            QProcess::execute(u"import"_qs, {u"-window"_qs, u"root"_qs, path + u"-screen.png"_qs});
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
