/*
 * Drives real message boxes and file dialogs through the platform's entry points. Each test first
 * registers a callback with whenModal and then makes a call that blocks while the window is open;
 * the callback inspects the window and closes it, and the call then returns the answer to be
 * checked. The callback must come first, since nothing else in the test would close the window.
 */
#include "settings/boxes/WidgetPresenter.h"

#include "settings/tests/ShippedDictionary.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Real windows for one test; the recording presenter comes back after it.
class WidgetPresenterTest : public testing::Test {
protected:
    // installMessagePresenter() returns the presenter it replaces, so one call both installs the
    // real one and saves the other.
    WidgetPresenterTest()
        : m_recording(
              platform::installMessagePresenter(std::make_unique<prefsmith::WidgetPresenter>())) {}
    ~WidgetPresenterTest() override { platform::installMessagePresenter(std::move(m_recording)); }

private:
    // Owned by the fixture while the real presenter is in place; the destructor moves it back.
    std::unique_ptr<platform::MessagePresenter> m_recording;
};

TEST_F(WidgetPresenterTest, ShowsTheBoxAsGivenAndAnswersWithTheButtonClicked) {
    const ShippedDictionary dictionary;
    QWidget owner;
    // The text holds tags and a backslash. Qt's automatic format detection could take it for rich
    // text and swallow the tags, hence the check for the plain text format below.
    const platform::MessageBox box{u"<b>C:\\a<b></b>"_qs, u"提示"_qs, BoxButtons::YesNoCancel,
                                   BoxIcon::Question, &owner};
    vektest::whenModal<QMessageBox>([&owner](QMessageBox& shown) {
        EXPECT_EQ(shown.windowTitle(), u"提示"_qs);
        EXPECT_EQ(shown.text(), u"<b>C:\\a<b></b>"_qs);
        EXPECT_EQ(shown.textFormat(), Qt::PlainText);
        EXPECT_EQ(shown.icon(), QMessageBox::Question);
        EXPECT_EQ(shown.parentWidget(), &owner);
        EXPECT_TRUE(shown.isModal());
        EXPECT_EQ(shown.standardButtons(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The standard buttons must carry the dictionary's words and not Qt's, which is why the
        // test needs the dictionary.
        EXPECT_EQ(shown.button(QMessageBox::Yes)->text(), u"是"_qs);
        EXPECT_EQ(shown.button(QMessageBox::Cancel)->text(), u"取消"_qs);
        // No is not the escape button here, so this answer cannot be confused with that of a box
        // that was just closed.
        shown.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(platform::presentMessage(box), BoxAnswer::No);
}

// Qt takes Cancel as the escape button where there is one, and otherwise a box's single button.
// Closing a box that has nothing but Ok therefore answers Ok, and callers cannot tell that from a
// click.
TEST_F(WidgetPresenterTest, ClosingTheBoxAnswersWithItsEscapeButton) {
    struct Case {
        BoxButtons buttons;
        BoxAnswer answer;
    };
    const Case cases[] = {{BoxButtons::OkCancel, BoxAnswer::Cancel},
                          {BoxButtons::RetryCancel, BoxAnswer::Cancel},
                          {BoxButtons::Ok, BoxAnswer::Ok}};
    for (const Case& c : cases) {
        vektest::whenModal<QMessageBox>([](QMessageBox& shown) { shown.close(); });
        EXPECT_EQ(platform::presentMessage({u"text"_qs, {}, c.buttons}), c.answer);
    }
}

TEST_F(WidgetPresenterTest, SavingAddsTheDefaultSuffixAndOpeningCanBeCancelled) {
    const QString folder = vektest::scratchFolder();
    vektest::whenModal<QFileDialog>([&folder](QFileDialog& shown) {
        // Canonical paths are compared because the same folder may be reached through a symbolic
        // link.
        EXPECT_EQ(QDir(shown.directory()).canonicalPath(), QDir(folder).canonicalPath());
        EXPECT_EQ(shown.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(shown.testOption(QFileDialog::DontConfirmOverwrite));
        // One filter string becomes two entries, split at the line break.
        EXPECT_EQ(shown.nameFilters(), QStringList({u"Keys (*.ACK)"_qs, u"All (*)"_qs}));
        // Typed without a suffix: the default suffix ACK must turn it into keys.ACK in the path
        // returned.
        shown.selectFile(u"keys"_qs);
        static_cast<QDialog&>(shown).accept();  // as the dialog's own Save button does
    });
    EXPECT_EQ(
        platform::presentFileDialog(
            {platform::FileDialogKind::Save, u"Keys (*.ACK)\nAll (*)"_qs, u"ACK"_qs, {}, folder}),
        folder + u"keys.ACK"_qs);

    vektest::whenModal<QFileDialog>([](QFileDialog& shown) {
        EXPECT_EQ(shown.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(shown.fileMode(), QFileDialog::ExistingFile);
        // Cancelling has to come back as an empty path, which is all a caller has to recognise it
        // by.
        shown.reject();
    });
    EXPECT_TRUE(
        platform::presentFileDialog({platform::FileDialogKind::Open, u"Keys (*.ACK)"_qs, {}})
            .isEmpty());
}

TEST_F(WidgetPresenterTest, BrowsesForFoldersUnderItsCaption) {
    const QString folder = vektest::scratchFolder();
    vektest::whenModal<QFileDialog>([&folder](QFileDialog& shown) {
        EXPECT_EQ(shown.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(shown.windowTitle(), u"Choose"_qs);
        // The dialog is moved to the folder and no entry in it is selected, so accepting answers
        // with the directory itself.
        shown.setDirectory(folder);
        static_cast<QDialog&>(shown).accept();
    });
    // Filter and suffix are left empty for a folder; the caption is the fourth field.
    const QString chosen =
        platform::presentFileDialog({platform::FileDialogKind::Folder, {}, {}, u"Choose"_qs});
    EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(folder).canonicalPath());
}

}  // namespace
