/*
 * Puts the widget-based presenter in charge of real Qt windows and checks both what a window shows
 * and what its caller gets back. A test first queues an action with whenShown() and then makes the
 * blocking presentMessage() or presentFileDialog() call. The action runs inside that call's event
 * loop, inspects the modal window and closes it, which lets the call return its answer. The order
 * matters: without an action queued beforehand, nothing would close the window.
 */
#include "settings/boxes/WidgetPresenter.h"

#include "settings/tests/ShippedDictionary.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Real windows for one test; the recording presenter comes back after it.
class WidgetPresenterTest : public testing::Test {
protected:
    // Installing returns the presenter that was replaced; the fixture owns it until the destructor
    // hands it back.
    WidgetPresenterTest()
        : m_recording(platform::installMessagePresenter(std::make_unique<WidgetPresenter>())) {}
    ~WidgetPresenterTest() override { platform::installMessagePresenter(std::move(m_recording)); }

    // Hands the modal window to `act` as soon as it is up. Should none be
    // there, the test fails and the waiting ends rather than hanging.
    template <typename Window>
    static void whenShown(std::function<void(Window&)> act) {
        // A zero timer waits for the next event loop, here the one the modal window starts, so
        // whenShown() itself returns at once. `act` is captured by copy because the parameter is
        // gone by the time the timer fires.
        QTimer::singleShot(0, [act] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (window == nullptr) {
                ADD_FAILURE() << "no modal window of the expected kind";
                QCoreApplication::exit(1);
                return;
            }
            act(*window);
        });
    }

private:
    std::unique_ptr<platform::MessagePresenter> m_recording;
};

TEST_F(WidgetPresenterTest, ShowsTheBoxAsGivenAndAnswersWithTheButtonClicked) {
    const ShippedDictionary dictionary;
    QWidget owner;
    // The text holds markup on purpose: a box left to detect the format itself could render it as
    // rich text and lose the tags.
    const platform::MessageBox box{u"<b>C:\\a<b></b>"_qs, u"提示"_qs, BoxButtons::YesNoCancel,
                                   BoxIcon::Question, &owner};
    whenShown<QMessageBox>([&owner](QMessageBox& shown) {
        EXPECT_EQ(shown.windowTitle(), u"提示"_qs);
        EXPECT_EQ(shown.text(), u"<b>C:\\a<b></b>"_qs);
        EXPECT_EQ(shown.textFormat(), Qt::PlainText);
        EXPECT_EQ(shown.icon(), QMessageBox::Question);
        EXPECT_EQ(shown.parentWidget(), &owner);
        EXPECT_TRUE(shown.isModal());
        EXPECT_EQ(shown.standardButtons(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(shown.button(QMessageBox::Yes)->text(), u"是"_qs);
        EXPECT_EQ(shown.button(QMessageBox::Cancel)->text(), u"取消"_qs);
        shown.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(platform::presentMessage(box), BoxAnswer::No);
}

TEST_F(WidgetPresenterTest, ClosingTheBoxAnswersWithItsEscapeButton) {
    struct Case {
        BoxButtons buttons;
        BoxAnswer answer;
    };
    // QMessageBox treats closing as its escape button: Cancel where there is one, otherwise the
    // sole button, which is why a box with just Ok answers Ok.
    const Case cases[] = {{BoxButtons::OkCancel, BoxAnswer::Cancel},
                          {BoxButtons::RetryCancel, BoxAnswer::Cancel},
                          {BoxButtons::Ok, BoxAnswer::Ok}};
    for (const Case& c : cases) {
        whenShown<QMessageBox>([](QMessageBox& shown) { shown.close(); });
        EXPECT_EQ(platform::presentMessage({u"text"_qs, {}, c.buttons}), c.answer);
    }
}

TEST_F(WidgetPresenterTest, SavingAddsTheDefaultSuffixAndOpeningCanBeCancelled) {
    const QString folder = vektest::scratchFolder();
    whenShown<QFileDialog>([&folder](QFileDialog& shown) {
        EXPECT_EQ(shown.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(shown.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(shown.nameFilters(), QStringList({u"Keys (*.ACK)"_qs, u"All (*)"_qs}));
        shown.setDirectory(folder);
        shown.selectFile(u"keys"_qs);
        // accept() is protected in QFileDialog but public in QDialog. The cast gets past that, and
        // the virtual call still runs the file dialog's own version, which turns "keys" into
        // "keys.ACK".
        static_cast<QDialog&>(shown).accept();  // as the dialog's own Save button does
    });
    EXPECT_EQ(platform::presentFileDialog(
                  {platform::FileDialogKind::Save, u"Keys (*.ACK)\nAll (*)"_qs, u"ACK"_qs}),
              folder + u"keys.ACK"_qs);

    whenShown<QFileDialog>([](QFileDialog& shown) {
        EXPECT_EQ(shown.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(shown.fileMode(), QFileDialog::ExistingFile);
        shown.reject();
    });
    EXPECT_TRUE(
        platform::presentFileDialog({platform::FileDialogKind::Open, u"Keys (*.ACK)"_qs, {}})
            .isEmpty());
}

TEST_F(WidgetPresenterTest, BrowsesForFoldersUnderItsCaption) {
    const QString folder = vektest::scratchFolder();
    whenShown<QFileDialog>([&folder](QFileDialog& shown) {
        EXPECT_EQ(shown.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(shown.windowTitle(), u"Choose"_qs);
        shown.setDirectory(folder);
        static_cast<QDialog&>(shown).accept();
    });
    const QString chosen =
        platform::presentFileDialog({platform::FileDialogKind::Folder, {}, {}, u"Choose"_qs});
    // Canonical paths are compared because the two strings may differ by a trailing slash or a
    // symbolic link and still name one folder.
    EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(folder).canonicalPath());
}

}  // namespace
