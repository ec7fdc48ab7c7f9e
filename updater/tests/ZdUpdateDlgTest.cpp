// The update run from Check to Exit against a local update server.
#include "app/tests/LocalHttpServer.h"
#include "platform/net/HttpFetch.h"
#include "settings/groups/UpdateSettings.h"
#include "settings/tests/StartedStore.h"
#include "updater/DownloadGridCtrl.h"
#include "updater/ZdUpdateDlg.h"
#include "updater/tests/CabinetFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace zdupdate {
namespace {

using vektest::LocalHttpServer;

// Each test starts from a rebuilt program folder that holds one old file, with the update host and
// port pointed at the fixture's own server.
class UpdateRun : public StartedStore {
protected:
    UpdateRun() : m_program(vektest::scratchFolder() + u"/run/"_qs) {
        // Whatever is already in the folder goes first: a leftover saved list or AUTOUPDATE.INFO
        // would break the tests that expect those files to be absent.
        QDir(m_program).removeRecursively();
        QDir().mkpath(m_program);
        vektest::writeFile(m_program + u"Velmar.so"_qs, m_old);
        SetUpdateStringParameters(UpdateHost, u"127.0.0.1"_qs);
        SetUpdateParameters(UpdatePort, m_server.port());
    }

    // The list describes `content` while the server hands out `cabinet`. Nothing here checks that
    // the two agree, so a test can offer a cabinet that contradicts its list.
    void offer(const QByteArray& content, const QByteArray& cabinet) {
        m_list =
            handykit::WriteFileList(u"list"_qs, {vektest::listEntry(u"Velmar.so"_qs, content)});
        m_server.answer(u"PUBLISHER.ZD.CAB"_qs, {.body = m_list});
        m_server.answer(u"Velmar.so.CAB"_qs, {.body = cabinet});
    }

    // Presses the step button and waits until the run reaches `step`.
    void press(ZdUpdateDlg& dialog, int step) {
        dialog.findChild<QPushButton*>(u"step"_qs)->click();
        // The comparison is retried while events are processed, which lets the run proceed. A step
        // the dialog already has passes at once, so this cannot wait for a run that ends on the
        // step it started from.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.step(), step, 20000);
    }

    QString lastBox() const {
        const auto& boxes = vektest::presenter().boxes();
        return boxes.empty() ? QString() : boxes.back().text;
    }

    LocalHttpServer m_server;
    QString m_program;
    QByteArray m_old = "old library";
    QByteArray m_list;
};

TEST_F(UpdateRun, ChecksDownloadsAndReplacesAChangedFile) {
    const QByteArray content = "new library";
    offer(content, vektest::makeCabinet(u"Velmar.so"_qs, content));
    ZdUpdateDlg dialog({.chinese = false}, m_program);
    press(dialog, StepDownload);
    EXPECT_EQ(lastBox(),
              u"Please export template and press [download] to download new version."_qs);
    press(dialog, StepUpdate);
    EXPECT_EQ(dialog.statusText(), u"download completed, start to update..."_qs);
    const auto* grid = dialog.findChild<DownloadGridCtrl*>();
    ASSERT_NE(grid, nullptr);
    // The list takes row 0 of the grid as a download of its own; the changed file follows in row
    // 1.
    EXPECT_EQ(grid->item(0, 1)->text(), u"PUBLISHER.ZD.CAB"_qs);
    EXPECT_EQ(grid->item(1, 1)->text(), u"Velmar.so"_qs);
    press(dialog, StepExit);
    EXPECT_EQ(lastBox(), u"update success. please restar ZdVEK."_qs);
    EXPECT_EQ(vektest::readFile(m_program + u"Velmar.so"_qs), content);
    EXPECT_EQ(vektest::readFile(m_program + u"AUTOUPDATE.INFO"_qs), QByteArray(4, '\0'));
    EXPECT_EQ(vektest::readFile(m_program + u"DOWNLOAD_8/DOWNLOAD.ZD.CAB"_qs), m_list);
    // Comparing the whole sequence also fixes order and number: the list is requested once, before
    // the file, and the update step requests nothing more.
    EXPECT_EQ(m_server.requested(), (QStringList{u"/admin/download/vek/8/PUBLISHER.ZD.CAB"_qs,
                                                 u"/admin/download/vek/8/Velmar.so.CAB"_qs}));
}

TEST_F(UpdateRun, AnUnchangedInstallationIsTheLatestVersion) {
    // The list describes the very bytes the constructor installed, so one press leads from check
    // to exit and the empty cabinet plays no part.
    offer(m_old, {});
    ZdUpdateDlg dialog({.chinese = true}, m_program);
    press(dialog, StepExit);
    EXPECT_EQ(dialog.statusText(), u"Now is the lastest version"_qs);
    EXPECT_EQ(vektest::readFile(m_program + u"DOWNLOAD_8/DOWNLOAD.ZD.CAB"_qs), m_list);
}

TEST_F(UpdateRun, ABadListIsShownAndNotSaved) {
    const QByteArray good =
        handykit::WriteFileList(u"list"_qs, {vektest::listEntry(u"x.so"_qs, "x")});
    const QByteArray outside =
        handykit::WriteFileList(u"list"_qs, {vektest::listEntry(u"../x.so"_qs, "x")});
    // Three kinds of damage: a changed four-byte start, a list cut off after 12 bytes, and a list
    // whose entry name leads out of the program folder. The explicit length 4 keeps the two zero
    // bytes, at which a plain C string would end.
    for (const QByteArray& list :
         {QByteArray("\x01\x02\0\0", 4) + good.mid(4), good.left(12), outside}) {
        m_server.answer(u"PUBLISHER.ZD.CAB"_qs, {.body = list});
        ZdUpdateDlg dialog({.chinese = false}, m_program);
        press(dialog, StepExit);
        EXPECT_TRUE(lastBox().startsWith(u"The version list is damaged:\n"_qs))
            << lastBox().toStdString();
        // The folder is not reset between rounds, so a list saved in one round would also fail the
        // later ones.
        EXPECT_FALSE(QFileInfo::exists(m_program + u"DOWNLOAD_8/DOWNLOAD.ZD.CAB"_qs));
    }
}

TEST_F(UpdateRun, ATamperedCabinetTouchesNothingInstalled) {
    const QByteArray content = "new library";
    // The cabinet is well formed but holds other bytes than the list describes. Both the check and
    // the download still succeed; the mismatch shows only when the update step extracts the file.
    offer(content, vektest::makeCabinet(u"Velmar.so"_qs, "tampered library"));
    ZdUpdateDlg dialog({.chinese = false}, m_program);
    press(dialog, StepDownload);
    press(dialog, StepUpdate);
    // A failed update stays at StepUpdate, so press() would have no change to wait for. The checks
    // below run directly after the click and need its work to be done by then.
    dialog.findChild<QPushButton*>(u"step"_qs)->click();
    EXPECT_EQ(dialog.statusText(), u"extrace failure, update failure"_qs);
    EXPECT_EQ(dialog.step(), StepUpdate);
    EXPECT_EQ(vektest::readFile(m_program + u"Velmar.so"_qs), m_old);
    EXPECT_FALSE(QFileInfo::exists(m_program + u"AUTOUPDATE.INFO"_qs));
}

TEST_F(UpdateRun, FailedFetchesBackOffAndStopForTheButton) {
    ZdUpdateDlg dialog({.chinese = false}, m_program);
    auto* button = dialog.findChild<QPushButton*>(u"step"_qs);
    button->click();  // the server answers 404 for the list
    // The wait works only because the click disables the button before it returns; otherwise it
    // would pass at once and the tries would be counted too early.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
    EXPECT_EQ(dialog.statusText(), u"The download failed. Press the button to try again."_qs);
    EXPECT_EQ(m_server.requested().size(), ZdUpdateDlg::kMaxTries);
    // Events keep running during this pause, so a further try that was still scheduled would show
    // up in the second count.
    QTest::qWait(1500);
    EXPECT_EQ(m_server.requested().size(), ZdUpdateDlg::kMaxTries);  // no more on its own

    offer(m_old, {});
    button->click();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.step(), StepExit, 20000);
    EXPECT_EQ(dialog.statusText(), u"Now is the lastest version"_qs);
}

TEST(UpdateServerFetch, PlainHttpGoesOnlyToTheLoopbackAddress) {
    platform::HttpFetch fetch(
        QUrl(u"http://192.0.2.1:800/admin/download/vek/8/PUBLISHER.ZD.CAB"_qs), 1024, nullptr);
    // The spy must be connected before start(), and wait() counts only signals that arrive while
    // it runs, so `finished` has to come after start() has returned.
    QSignalSpy ended(&fetch, &platform::HttpFetch::finished);
    fetch.start();
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.front().front().value<platform::FetchStatus>(),
              platform::FetchStatus::Insecure);
}

}  // namespace
}  // namespace zdupdate
