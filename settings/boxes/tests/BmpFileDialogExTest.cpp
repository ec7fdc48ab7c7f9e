/*
 * Checks the open dialog with its picture preview: the four lines of description, the area the
 * picture fills, the switch that turns previews off, and the route from presentFileDialog() to the
 * dialog. The fixture hands the dialog a faked preview source that records each path it is asked
 * for, so a test can tell a preview that was not read from one that was merely not shown. The
 * switch is static and outlives a dialog, so the fixture sets it back after each test.
 */
#include "settings/boxes/BmpFileDialogEx.h"

#include "platform/support/ChineseFonts.h"
#include "settings/boxes/WidgetPresenter.h"
#include "settings/tests/ShippedDictionary.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file of `bytes` bytes in the scratch folder.
QString FileOf(const QString& name, int bytes) {
    const QString path = QDir(vektest::scratchFolder()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are no picture; their count is what matters, because the previews are faked. The
    // QFile flushes and closes on return, before a dialog looks at the size.
    file.write(QByteArray(bytes, 'x'));
    return path;
}

// Previews every path with an 8-bit picture of 4 x 2 pixels and counts the
// paths asked for.
class PreviewDialog : public testing::Test {
protected:
    // A test that leaves the switch off would otherwise blank the previews of the tests after it.
    ~PreviewDialog() override { prefsmith::CBmpFileDialogEx::SetShowsPreview(true); }

    // A null picture is replaced by the default one while the other fields of `shown` stay as
    // given. The returned function writes to the fixture's `asked`, so it must not be called after
    // the fixture is gone; the dialogs that hold it are locals of the test bodies.
    prefsmith::CBmpFileDialogEx::Preview Preview(platform::FilePreview shown = {}) {
        if (shown.picture.isNull()) {
            shown.picture = QImage(4, 2, QImage::Format_Indexed8);
            shown.picture.fill(0);
        }
        return [this, shown](const QString& path) {
            asked << path;
            return shown;
        };
    }

    // Paths in the order asked for. Tests clear it before a step that must ask for nothing.
    QStringList asked;
};

// Without stated numbers the lines come from the picture itself: 8 bits per pixel are 256 colours,
// and 2048 bytes are 2 Kb.
TEST_F(PreviewDialog, TheLinesDescribeThePictureAndTheSelectedFile) {
    prefsmith::CBmpFileDialogEx dialog(nullptr, {}, {}, Preview());
    const QString path = FileOf(u"sized.vek"_qs, 2048);
    dialog.OnSelChange(path);
    EXPECT_EQ(dialog.GetLines(), (QStringList{u"Width: 4 pixels"_qs, u"Height: 2 pixels"_qs,
                                              u"Color: 256colors"_qs, u"Size: 2 Kb"_qs}));
    EXPECT_EQ(dialog.GetPreviewPicture().size(), QSize(4, 2));

    // A thumbnail that stands for a larger picture: the stated 40 x 20 and 16 colours must win
    // over the 4 x 2 pixels and 32 bits of the image itself.
    QImage picture(4, 2, QImage::Format_RGB32);
    prefsmith::CBmpFileDialogEx thumbnail(
        nullptr, {}, {}, Preview({.picture = picture, .width = 40, .height = 20, .colours = 16}));
    thumbnail.OnSelChange(path);
    EXPECT_EQ(thumbnail.GetLines(), (QStringList{u"Width: 40 pixels"_qs, u"Height: 20 pixels"_qs,
                                                 u"Color: 16colors"_qs, u"Size: 2 Kb"_qs}));

    // Both dialogs above have recorded a path by now. The short name must also blank the four
    // lines instead of leaving the last file's.
    asked.clear();
    dialog.OnSelChange(u"a.bm"_qs);
    EXPECT_TRUE(asked.isEmpty()) << "four characters are no file to preview";
    EXPECT_EQ(dialog.GetLines(), QStringList(4));
}

// One bit makes 2 colours, 24 bits are named by their depth, and a depth of 2 gives an empty line.
// 1025 bytes show as 2 Kb, so a begun kilobyte counts as a whole one; a missing file gives an
// empty line and not a size of zero.
TEST_F(PreviewDialog, ColourAndSizeLinesFollowTheDepthAndTheFile) {
    EXPECT_EQ(prefsmith::CBmpFileDialogEx::ColourLine(1, 0), u"Color: 2colors"_qs);
    EXPECT_EQ(prefsmith::CBmpFileDialogEx::ColourLine(24, 0), u"Color: 24bits"_qs);
    EXPECT_EQ(prefsmith::CBmpFileDialogEx::ColourLine(2, 0), QString());
    EXPECT_EQ(prefsmith::CBmpFileDialogEx::SizeLine(FileOf(u"one.bmp"_qs, 1025)), u"Size: 2 Kb"_qs);
    EXPECT_EQ(prefsmith::CBmpFileDialogEx::SizeLine(u"/nonexistent/file.bmp"_qs), QString());
}

TEST_F(PreviewDialog, ShowPreviewIsRememberedForTheNextDialog) {
    const QString path = FileOf(u"shown.bmp"_qs, 10);
    {
        // This dialog is destroyed before the next is built, so the later one can learn of the
        // setting only from the static switch.
        prefsmith::CBmpFileDialogEx dialog(nullptr, {}, {}, Preview());
        dialog.OnSelChange(path);
        dialog.OnShowPreview(false);
        EXPECT_TRUE(dialog.GetPreviewPicture().isNull());
        EXPECT_EQ(dialog.GetLines(), QStringList(4));
    }
    prefsmith::CBmpFileDialogEx later(nullptr, {}, {}, Preview());
    EXPECT_FALSE(prefsmith::CBmpFileDialogEx::ShowsPreview());
    asked.clear();
    later.OnSelChange(path);
    EXPECT_TRUE(asked.isEmpty()) << "nothing is read while the preview is off";
    // No new selection is made here, so the dialog must have kept the path it was given while the
    // preview was off.
    later.OnShowPreview(true);
    EXPECT_EQ(asked.value(0), path) << "the current selection at once";
    EXPECT_FALSE(later.GetPreviewPicture().isNull());
}

// 300 x 100 in a square of 200 becomes 200 wide and 200 * 100 / 300 = 66 high, truncated; the
// spare 134 pixels are halved, so it starts at 67. A smaller picture is enlarged to fill the area.
TEST(PreviewArea, PicturesSpanTheLongerSideAndAreCentredAcross) {
    const QRect area(0, 0, 200, 200);
    EXPECT_EQ(prefsmith::PreviewArea::PictureRect({300, 100}, area), QRect(0, 67, 200, 66));
    EXPECT_EQ(prefsmith::PreviewArea::PictureRect({100, 300}, area), QRect(67, 0, 66, 200));
    EXPECT_EQ(prefsmith::PreviewArea::PictureRect({50, 50}, area), area);
}

TEST(PreviewFileDialog, AnOpenRequestWithAPreviewShowsThePanel) {
    // Installing a presenter hands back the one before it, which is kept here and put back at the
    // end so that later tests record their boxes again.
    auto recording =
        platform::installMessagePresenter(std::make_unique<prefsmith::WidgetPresenter>());
    const QString path = FileOf(u"chosen.bmp"_qs, 10);
    platform::FileRequest request;
    request.folder = vektest::scratchFolder();
    request.filter = u"Knit Bitmap Files (*.bmp)"_qs;
    request.preview = [](const QString&) { return platform::FilePreview{}; };
    // Registered before the request is made, because presentFileDialog() returns only after the
    // dialog has been closed.
    vektest::whenModal<prefsmith::CBmpFileDialogEx>([&path](prefsmith::CBmpFileDialogEx& shown) {
        shown.selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog&>(shown).accept();
    });
    EXPECT_EQ(platform::presentFileDialog(request), path);
    platform::installMessagePresenter(std::move(recording));
}

// Not a check: renders the dialog in English and in Chinese as PNG files under
// /tmp/preview-shots/ to be looked at. Run with --gtest_also_run_disabled_tests
// --gtest_filter='PreviewDialog.DISABLED_*'.
TEST_F(PreviewDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/preview-shots"_qs;
    QDir().mkpath(folder);
    QImage picture(300, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Each channel stays within 0 to 255: x wraps at 256, and y ends at 119, which gives
            // 238.
            picture.setPixel(x, y, qRgb(x % 256, y * 2, 128));
        }
    }
    const QString path = FileOf(u"stripes.bmp"_qs, 4096);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // Started anew for each language and stopped at the end of the round, with the dialog
        // built in between so that its texts are made in the language just chosen.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        prefsmith::CBmpFileDialogEx dialog(nullptr, u"Open"_qs, vektest::scratchFolder(),
                                           Preview({.picture = picture}));
        dialog.show();
        dialog.OnSelChange(path);
        // Lets pending layout and paint events run before the dialog is grabbed.
        QCoreApplication::processEvents();
        dialog.grab().save(u"%1/%2-open-preview.png"_qs.arg(folder, language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
