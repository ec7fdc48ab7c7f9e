// "Background Image" of the Image look, the download progress window and
// "Update History", each on its own.
#include "app/dialogs/BackgndImageDlg.h"
#include "app/dialogs/BackgroundImage.h"
#include "app/dialogs/HistoryDlg.h"
#include "app/dialogs/ProgressDlg.h"
#include "app/dialogs/ReleaseNotes.h"
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/ColourTable.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using tarvex::CBackgndImageDlg;
using tarvex::ImageLookValues;

// The four stored values of the Image look.
std::tuple<QString, int, int, int> StoredLook() {
    // The path comes back through an out parameter while the three numbers are returned, so the
    // tuple can be put together only after this call.
    QString path;
    GetMainStringParameters(MainSkinImagePath, path);
    return {path, GetMainParameters(MainSkinImageType), GetMainParameters(MainSkinImageBright),
            GetMainParameters(MainSkinImageColor)};
}

class BackgroundImage : public StartedStore {
protected:
    // The look of the current run is a global that accept() changes, so it is reset here;
    // otherwise a colour or brightness chosen in one test would show in the dialogs of the next.
    void SetUp() override { tarvex::CurrentImageLook() = {}; }

    template <typename Child>
    static Child& Find(const CBackgndImageDlg& dialog, const QString& name) {
        // `name` must be the object name of a child of exactly this type or one derived from it,
        // since the pointer found is dereferenced directly.
        return *dialog.findChild<Child*>(name);
    }
    static bool Previews(const CBackgndImageDlg& dialog) {
        return Find<tarvex::BackgroundPreview>(dialog, u"preview"_qs).HasPicture();
    }
    // Writes a plain green picture into the scratch folder and returns its path. The format is
    // named to save(), so the content is a bitmap whatever suffix `name` has.
    QString Bitmap(const QString& name, QSize size = {40, 20}) const {
        const QString path = QDir(vektest::scratchFolder()).filePath(name);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }
};

// Opens the dialog on a stored value and accepts it unchanged. 150 stays as it is, 0 is shown as
// 100 and 400 as 300, and accepting writes the limited number back over the stored one.
TEST_F(BackgroundImage, TheBrightnessShowsAndStoresTheStoredValueWithinItsRange) {
    for (const auto& [stored, shown] : {std::pair{150, 150}, {0, 100}, {400, 300}}) {
        SetMainParameters(MainSkinImageBright, stored);
        CBackgndImageDlg dialog;
        EXPECT_EQ(Find<QSlider>(dialog, u"brightness"_qs).value(), shown) << stored;
        EXPECT_EQ(Find<QLabel>(dialog, u"brightnessText"_qs).text(), QString::number(shown));
        dialog.accept();
        EXPECT_EQ(GetMainParameters(MainSkinImageBright), shown) << stored;
    }
}

TEST_F(BackgroundImage, OkStoresTheChoiceAndTheLooksValuesCancelNothing) {
    SetMainParameters(MainSkinImageType, 1);
    SetMainStringParameters(MainSkinImagePath, u"/nowhere/kept.bmp"_qs);
    SetMainParameters(MainSkinImageColor, 0x123456);
    {
        CBackgndImageDlg dialog;
        EXPECT_TRUE(Find<QRadioButton>(dialog, u"internal"_qs).isChecked());
        EXPECT_FALSE(Find<QLineEdit>(dialog, u"path"_qs).isEnabled());
        EXPECT_TRUE(Previews(dialog)) << "the program's own picture";
        // A run that has not chosen one shows the automatic colour.
        EXPECT_EQ(Find<sketchkit::CColourPicker>(dialog, u"textColour"_qs).GetCurrentColour(),
                  sketchkit::kAutomaticColour);
        Find<QSlider>(dialog, u"brightness"_qs).setValue(180);
        // Taken after the slider has moved, so the comparison below covers what reject() itself
        // writes.
        const auto before = StoredLook();
        dialog.reject();
        EXPECT_EQ(StoredLook(), before);
    }
    // A second dialog, since the cancelled one ended with its block; the brightness has to be set
    // again because nothing of it was stored.
    CBackgndImageDlg dialog;
    Find<QSlider>(dialog, u"brightness"_qs).setValue(180);
    // The picker still shows the automatic colour, so accepting replaces the stored 0x123456 by
    // -1.
    dialog.accept();
    // The path kept while "Internal" is chosen is stored too.
    EXPECT_EQ(StoredLook(), std::tuple(u"/nowhere/kept.bmp"_qs, 1, 180, -1));
    // Accepting updates the look of the running program as well as the store.
    EXPECT_EQ(tarvex::CurrentImageLook().brightness, 180);

    // The colour accepted here has to reach the third dialog: the automatic colour is shown just
    // until a run has chosen one.
    CBackgndImageDlg again;
    Find<sketchkit::CColourPicker>(again, u"textColour"_qs).SetCurrentColour(0x00FF00);
    again.accept();
    CBackgndImageDlg third;
    EXPECT_EQ(Find<sketchkit::CColourPicker>(third, u"textColour"_qs).GetCurrentColour(), 0x00FF00U)
        << "the colour chosen last in this run";
    EXPECT_EQ(GetMainParameters(MainSkinImageColor), 0x00FF00);
}

TEST_F(BackgroundImage, APathShowsAPictureOnlyWhenItNamesABitmap) {
    const QString bitmap = Bitmap(u"look.bmp"_qs);
    CBackgndImageDlg dialog;
    Find<QRadioButton>(dialog, u"fromFile"_qs).setChecked(true);
    QLineEdit& path = Find<QLineEdit>(dialog, u"path"_qs);
    EXPECT_TRUE(path.isEnabled());
    path.clear();
    // Sets every proper prefix of the path in turn, as if it were typed, and stops one character
    // short of the whole name. Folder names and half file names on the way must show no picture.
    for (qsizetype typed = 1; typed < bitmap.size(); ++typed) {
        path.setText(bitmap.left(typed));
        ASSERT_FALSE(Previews(dialog)) << bitmap.left(typed).toStdString();
    }
    path.setText(bitmap);
    EXPECT_TRUE(Previews(dialog));

    // The suffix says bitmap but the content is plain text, so the preview has to go by what can
    // be loaded, not by the name.
    const QString text = QDir(vektest::scratchFolder()).filePath(u"text.bmp"_qs);
    vektest::writeFile(text, "not a picture");
    path.setText(text);
    EXPECT_FALSE(Previews(dialog));
    // Shown, and with the focus on OK, so that the checks after accept() can tell that the dialog
    // stayed open and that the focus moved to the path.
    dialog.show();
    Find<QPushButton>(dialog, u"ok"_qs).setFocus();
    const auto before = StoredLook();
    dialog.accept();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Can not load bitmap"_qs});
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_EQ(dialog.focusWidget(), &path);
    EXPECT_EQ(StoredLook(), before) << "nothing stored";
}

TEST(BackgroundPicture, ThePreviewKeepsTheProportionsFromTheTopLeftCorner) {
    const QRect preview(10, 20, 100, 80);
    EXPECT_EQ(tarvex::PreviewPictureRect({200, 100}, preview), QRect(10, 20, 100, 50));
    EXPECT_EQ(tarvex::PreviewPictureRect({50, 100}, preview), QRect(10, 20, 40, 80));
    EXPECT_EQ(tarvex::PreviewPictureRect({400, 100}, preview), QRect(10, 20, 100, 25));
    EXPECT_EQ(tarvex::PreviewPictureRect({100, 100}, preview), QRect(10, 20, 80, 80));
    const QImage internal = tarvex::InternalBackgroundPicture();
    EXPECT_EQ(internal.size(), QSize(256, 128));
    EXPECT_EQ(internal.depth(), 8);
    QImage grey(1, 1, QImage::Format_RGB32);
    grey.fill(qRgb(100, 50, 200));
    // 100 is the neutral brightness and leaves the pixel as it was. At 150 each channel grows by
    // half: 100 becomes 150, 50 becomes 75, and 200 would become 300 but stops at 255.
    EXPECT_EQ(tarvex::Brightened(grey, 100).pixel(0, 0), qRgb(100, 50, 200));
    EXPECT_EQ(tarvex::Brightened(grey, 150).pixel(0, 0), qRgb(150, 75, 255));
}

// Kind 2 has notes of its own, while 0 and 5 have none, so the lists for 0 and 5 must be the same.
TEST(ReleaseNotes, EachKindSeesTheUntaggedNotesAndItsOwn) {
    const QStringList every = tarvex::ReleaseNoteLines(0);
    const QStringList flat = tarvex::ReleaseNoteLines(2);
    ASSERT_FALSE(every.isEmpty());
    EXPECT_GT(flat.size(), every.size());
    // The untagged lines keep their order among the flat machine's.
    qsizetype at = 0;
    for (const QString& line : every) {
        // Each search starts at the previous match, so a line that came earlier in the longer list
        // is not found and gives -1. The assertion stops there, before -1 could serve as the next
        // start.
        at = flat.indexOf(line, at);
        ASSERT_GE(at, 0) << line.toStdString();
    }
    const auto versions = [](const QStringList& lines) {
        return lines.filter(u"<--------- "_qs).size();
    };
    EXPECT_EQ(versions(flat), versions(every) + 1) << "one version is the flat machine's alone";
    for (const QString& line : flat) {
        // A dated line begins with a date of ten characters, which puts its first tab at index 10.
        const bool form = line.startsWith(u"<--------- "_qs) || line.startsWith(u"\t\t"_qs) ||
                          line.indexOf(u'\t') == 10;
        EXPECT_TRUE(form) << line.toStdString();
    }
    EXPECT_EQ(tarvex::ReleaseNoteLines(5), every);
}

TEST(HistoryDlg, ShowsTheNotesReadOnly) {
    tarvex::CHistoryDlg dialog(2, 0);
    EXPECT_EQ(dialog.windowTitle(), u"Update History"_qs);
    EXPECT_TRUE(dialog.Notes().isReadOnly());
    // toPlainText() separates paragraphs by a newline, so joining the lines the same way compares
    // their order and their tabs too.
    EXPECT_EQ(dialog.Notes().toPlainText(), tarvex::ReleaseNoteLines(2).join(u'\n'));
}

TEST(ProgressDlg, HasNoCaptionStaysAboveAndShowsTheCallersText) {
    // The parent matters: a widget that has one is a window of its own only through its window
    // flags, and isWindow() checks that they were passed on.
    QWidget main;
    tarvex::CProgressDlg progress(&main);
    EXPECT_TRUE(progress.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(progress.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(progress.isWindow());
    EXPECT_TRUE(progress.Text().isEmpty());
    progress.SetRange(0, 40);
    progress.SetPos(10);
    progress.SetText(u"help.pdf"_qs);
    EXPECT_EQ(progress.Bar().value(), 10);
    EXPECT_EQ(progress.Bar().maximum(), 40);
    EXPECT_EQ(progress.Text(), u"help.pdf"_qs);
}

// Not a check: renders the dialogs in English and in Chinese as PNG files
// under /tmp/look-dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Shots*'.
TEST_F(BackgroundImage, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/look-dialog-shots"_qs;
    QDir().mkpath(folder);
    const QString bitmap = Bitmap(u"wide.bmp"_qs, {300, 120});
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // The language is set before the dialogs of this round are built, and each dialog ends
        // with its block, so none carries texts over from the language before.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        {
            CBackgndImageDlg dialog;
            dialog.show();
            Find<QSlider>(dialog, u"brightness"_qs).setValue(140);
            // Handles the events still waiting, so that the picture shows the state just set.
            QApplication::processEvents();
            dialog.grab().save(u"%1/%2-background-internal.png"_qs.arg(folder, language));
            Find<QRadioButton>(dialog, u"fromFile"_qs).setChecked(true);
            Find<QLineEdit>(dialog, u"path"_qs).setText(bitmap);
            QApplication::processEvents();
            dialog.grab().save(u"%1/%2-background-file.png"_qs.arg(folder, language));
            // One more letter gives the name of a file that does not exist, for the shot without a
            // picture.
            Find<QLineEdit>(dialog, u"path"_qs).setText(bitmap + u"x"_qs);
            QApplication::processEvents();
            dialog.grab().save(u"%1/%2-background-none.png"_qs.arg(folder, language));
        }
        {
            tarvex::CHistoryDlg history(2, 0);
            history.show();
            QApplication::processEvents();
            history.grab().save(u"%1/%2-history.png"_qs.arg(folder, language));
        }
        {
            tarvex::CProgressDlg progress;
            progress.SetRange(0, 100);
            progress.SetPos(40);
            progress.SetText(u"help.pdf"_qs);
            progress.show();
            QApplication::processEvents();
            progress.grab().save(u"%1/%2-progress.png"_qs.arg(folder, language));
        }
    }
}

}  // namespace
