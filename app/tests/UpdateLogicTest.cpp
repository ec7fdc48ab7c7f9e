// The machine kind, the manual and page names, the version list and its
// comparison with the installed files, the updater's command line, the
// update server's addresses and the reminder texts, without a window.
#include "app/about/StartMovie.h"
#include "app/document/MachineKind.h"
#include "app/frame/ReminderMask.h"
#include "app/help/HelpManual.h"
#include "app/updates/UpdaterStart.h"
#include "settings/groups/UpdateServer.h"
#include "tests/support/TestEnvironment.h"
#include "utility/updates/UpdateComparison.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <functional>
#include <map>

namespace tarvex {
namespace {

void writeIn(const QString& folder, const QString& name, const QByteArray& bytes = "x") {
    // The default content is for tests where the mere presence of a file decides.
    vektest::writeFile(QDir(folder).filePath(name), bytes);
}

TEST(MachineKind, TheActiveMachineElseTheFirstDatabaseOfTheProgramFolder) {
    const QString empty = vektest::scratchFolder();
    const QString flatAndGloves = vektest::scratchFolder();
    writeIn(flatAndGloves, u"Gloves.db"_qs);
    writeIn(flatAndGloves, u"Velmar.db"_qs);
    const QString gloves = vektest::scratchFolder();
    writeIn(gloves, u"Gloves.db"_qs);

    // An active machine, here 3, decides alone, although the folder holds databases of two other
    // kinds. With 0 the folder is searched, and Velmar.db goes before Gloves.db even though the
    // names sort the other way round.
    EXPECT_EQ(GetMachineKind(3, flatAndGloves), KindSilkStock);
    EXPECT_EQ(GetMachineKind(0, flatAndGloves), KindFlat);
    EXPECT_EQ(GetMachineKind(0, gloves), KindGloves);
    EXPECT_EQ(GetMachineKind(0, empty), KindNone);
}

TEST(MachineKind, EachFamilyItsPages) {
    struct Case {
        int kind;
        QString browser;
        QString notice;
    };
    // The two functions differ on purpose. Without a machine kind there is no browser page, yet
    // there is a notice page. Underwear, gloves and circular machines have browser pages of their
    // own but share the flat machine's notice page; silk stocking machines use one page for both.
    for (const Case& c : {Case{KindNone, u""_qs, u"zdvek_u.html"_qs},
                          Case{KindUnderwear, u"zdvek_u.html"_qs, u"zdvek_h.html"_qs},
                          Case{KindFlat, u"zdvek_h.html"_qs, u"zdvek_h.html"_qs},
                          Case{KindSilkStock, u"zdvek_s.html"_qs, u"zdvek_s.html"_qs},
                          Case{KindGloves, u"zdvek_g.html"_qs, u"zdvek_h.html"_qs},
                          Case{KindCircular, u"zdvek_c.html"_qs, u"zdvek_h.html"_qs}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(BrowserPageName(c.kind), c.browser);
        EXPECT_EQ(NoticePageName(c.kind), c.notice);
    }
}

TEST(HelpManual, NamesByKindAndLanguage) {
    struct Case {
        int kind;
        QString language;
        QString name;
    };
    // "chinese" and "Chinese" both lead to "cn", so the case of the language name does not count.
    // A language without a manual falls back to English, and which languages have one depends on
    // the kind: Italy gives "it" for flat machines but "en" for circular ones. No kind means no
    // name.
    for (const Case& c : {Case{KindFlat, u"Italy"_qs, u"ZdVEK_it.pdf"_qs},
                          Case{KindFlat, u"chinese"_qs, u"ZdVEK_cn.pdf"_qs},
                          Case{KindFlat, u"Korean"_qs, u"ZdVEK_kp.pdf"_qs},
                          Case{KindFlat, u"French"_qs, u"ZdVEK_en.pdf"_qs},
                          Case{KindUnderwear, u"Chinese"_qs, u"ZdVEK_UW_cn.pdf"_qs},
                          Case{KindCircular, u"Italy"_qs, u"ZdVEK_CC_en.pdf"_qs},
                          Case{KindNone, u"English"_qs, u""_qs}}) {
        SCOPED_TRACE(c.language.toStdString());
        EXPECT_EQ(GetManualName(c.kind, c.language), c.name);
    }
}

TEST(HelpManual, TheLanguagesManualElseTheEnglishOneDownloadedCopiesFirst) {
    const QString downloaded = vektest::scratchFolder();
    const QString installed = vektest::scratchFolder();
    const QStringList folders{downloaded, installed};
    // Nothing is found while both folders are empty, and the result is an empty string. The steps
    // below add one file at a time, so a change in the result can be traced to that file.
    EXPECT_EQ(FindManual(KindFlat, u"Italy"_qs, folders), u""_qs);

    writeIn(installed, u"ZdVEK_en.pdf"_qs);
    // Only the English manual exists, so the request for the Italian one falls back to it.
    EXPECT_EQ(FindManual(KindFlat, u"Italy"_qs, folders), installed + u"ZdVEK_en.pdf"_qs);
    writeIn(installed, u"ZdVEK_it.pdf"_qs);
    EXPECT_EQ(FindManual(KindFlat, u"Italy"_qs, folders), installed + u"ZdVEK_it.pdf"_qs);
    writeIn(downloaded, u"ZdVEK_it.pdf"_qs);
    // Both folders now hold the Italian manual; the folder that comes first in the list wins.
    EXPECT_EQ(FindManual(KindFlat, u"Italy"_qs, folders), downloaded + u"ZdVEK_it.pdf"_qs);
    // Without a kind there is no file name to look for, whatever the folders contain.
    EXPECT_EQ(FindManual(KindNone, u"Italy"_qs, folders), u""_qs);
}

TEST(StartMovie, TheMp4ElseTheSwfOfTheProgramFolder) {
    const QString folder = vektest::scratchFolder();
    QString path;
    EXPECT_FALSE(FindStartMovie(folder, path));
    writeIn(folder, u"zdcnc_cn.swf"_qs);
    EXPECT_TRUE(FindStartMovie(folder, path));
    EXPECT_EQ(path, folder + u"zdcnc_cn.swf"_qs);
    // The swf file stays in the folder, so the changed result shows that the mp4 file is preferred
    // and not merely found.
    writeIn(folder, u"zdcnc_cn.mp4"_qs);
    EXPECT_TRUE(FindStartMovie(folder, path));
    EXPECT_EQ(path, folder + u"zdcnc_cn.mp4"_qs);
}

TEST(UpdaterStart, TheUpdaterOfTheProgramFolderWithLanguageAndManualSwitch) {
    // The program folder is passed with its closing separator and the program name is appended to
    // it. The manual setting 0 is handed over as a switch as well, not left out.
    const ProgramStart start = UpdaterStart(u"/opt/vek/"_qs, u"Chinese"_qs, 0);
    EXPECT_EQ(start.program, u"/opt/vek/zdupdate"_qs);
    EXPECT_EQ(start.arguments, (QStringList{u"LANGUAGE=Chinese"_qs, u"UPDATEPDF=0"_qs}));
}

TEST(UpdateServer, PlainHttpOnlyToLoopbackAddresses) {
    EXPECT_EQ(prefsmith::UpdateFileUrl(u"127.0.0.1"_qs, 800, u"PUBLISHER.ZD.CAB"_qs).toString(),
              u"http://127.0.0.1:800/admin/download/vek/8/PUBLISHER.ZD.CAB"_qs);
    // The IPv6 loopback address counts as local too.
    EXPECT_EQ(prefsmith::UpdateFileUrl(u"::1"_qs, 8080, u"a.html"_qs).scheme(), u"http"_qs);
    EXPECT_EQ(prefsmith::UpdateFileUrl(u"update.example.org"_qs, 800, u"a.html"_qs).toString(),
              u"https://update.example.org:800/admin/download/vek/8/a.html"_qs);
    // The host merely begins like the loopback address but is an ordinary name, so a comparison of
    // the beginning would wrongly choose http. The whole host has to be looked at.
    EXPECT_EQ(prefsmith::UpdateFileUrl(u"127.0.0.1.example.org"_qs, 800, u"a"_qs).scheme(),
              u"https"_qs);
    // A blank server setting gives an invalid URL, which callers can test for, instead of an
    // address without a host.
    EXPECT_FALSE(prefsmith::UpdateFileUrl(u" "_qs, 800, u"a.html"_qs).isValid());
}

TEST(ReminderMask, TicksThroughTheFiveBitsShowingThoseSet) {
    ReminderMask mask;  // 24: bits 8 and 16
    const ReminderContacts contacts{.servicePage = u"https://service.example.org"_qs,
                                    .supportGroups = {u"111"_qs, u"222"_qs, u"333"_qs}};
    std::vector<std::optional<QStringList>> shown;
    // A call looks at the bit of the current index and then moves on: indexes 0 to 4 stand for the
    // bits 1, 2, 4, 8 and 16. With mask 24 the first three ticks show nothing, the fourth and
    // fifth show a text, and the sixth is back at index 0, which leaves the index at 1.
    for (int tick = 0; tick < 6; ++tick) {
        shown.push_back(mask.NextReminder(KindFlat, contacts));
    }
    const std::vector<std::optional<QStringList>> expected{
        std::nullopt,
        std::nullopt,
        std::nullopt,
        QStringList{u"You can read manual by install PDF reader"_qs},
        QStringList{u"You can look at new function by update histoy"_qs},
        std::nullopt};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(mask.index(), 1u);

    // State 1 switches the given bits on and state 2 switches them off. After both calls the mask
    // is 7, the bits 1, 2 and 4, while the index stays at 1. The next reminder is therefore the
    // one of bit 2, followed by the one of bit 4.
    mask.OnSetFrameState(1, 7);
    mask.OnSetFrameState(2, 24);
    EXPECT_EQ(mask.NextReminder(KindFlat, contacts), (QStringList{u"There is new version"_qs}));
    EXPECT_EQ(mask.NextReminder(KindFlat, contacts),
              (QStringList{u"You can contact us by QQ group"_qs, u"222"_qs, u""_qs}));
    // These two calls step over the indexes 3 and 4, whose bits are now off, so that the next one
    // wraps round to index 0 and bit 1.
    mask.NextReminder(KindFlat, contacts);
    mask.NextReminder(KindFlat, contacts);
    EXPECT_EQ(mask.NextReminder(KindFlat, contacts),
              (QStringList{u"You can download the lastest version from"_qs,
                           u"https://service.example.org"_qs}));
    // Steps over index 1 to reach the support groups at index 2 again, this time for another
    // machine kind: silk stocking machines get the third group, where flat ones got the second and
    // an empty line.
    mask.NextReminder(KindFlat, contacts);
    EXPECT_EQ(mask.NextReminder(KindSilkStock, contacts),
              (QStringList{u"You can contact us by QQ group"_qs, u"333"_qs}));
    // Clearing the last three bits makes the mask 0. The index was moved to 3 by the call before,
    // and the next call must not move it.
    mask.OnSetFrameState(2, 7);
    EXPECT_EQ(mask.NextReminder(KindGloves, contacts), std::nullopt);
    EXPECT_EQ(mask.index(), 3u) << "a mask of 0 leaves the index where it is";
}

// The version list ----------------------------------------------------------

QString md5Of(const QByteArray& bytes) {
    // The digest is in lower case, whereas the list made from a folder has upper case; tests that
    // compare whole records have to convert it.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The record that matches `bytes` installed under `name`.
handykit::UpdateFileTag matching(const QString& name, const QByteArray& bytes) {
    // The version "1" is the one a file found in the program folder is listed with, so a record
    // made here equals the scanned one except for the case of its digest.
    return {.name = name,
            .size = static_cast<std::uint32_t>(bytes.size()),
            .md5 = md5Of(bytes),
            .version = u"1"_qs};
}

TEST(UpdateFileList, ReadsWhatItWritesDroppingProgramsOfAnotherEdition) {
    const handykit::UpdateFileList written{
        {.name = u"Velmar.so"_qs, .size = 3, .md5 = u"A"_qs, .reserved1 = 9, .version = u"2"_qs},
        {.name = u"TARVEX.exe"_qs, .edition = 1},
        {.name = u"zdupdate"_qs, .edition = 1},
        {.name = u"Velmar.DLL"_qs, .installOnly = 1, .edition = 1, .reserved2 = 4},
        {.name = u"pellok3"_qs},
    };
    handykit::UpdateFileList read;
    handykit::ReadFileListFromBuffer(0, handykit::WriteFileList(u"title"_qs, written), read);
    // The two programs marked with edition 1 are dropped. The library Velmar.DLL has the same
    // edition and stays, because the edition filter concerns the editor's programs and not its
    // libraries.
    EXPECT_EQ(read, (handykit::UpdateFileList{written[0], written[3], written[4]}));

    QByteArray otherVersion = handykit::WriteFileList(u"title"_qs, written);
    // Changes the version at the start of the data. A list of another version is skipped quietly
    // and leaves the result empty, while a list of the right version that ends 3 bytes early
    // throws, so callers have to be ready for both.
    otherVersion[0] = 1;
    handykit::UpdateFileList none;
    handykit::ReadFileListFromBuffer(0, otherVersion, none);
    EXPECT_TRUE(none.empty());
    EXPECT_THROW(handykit::ReadFileListFromBuffer(
                     0, handykit::WriteFileList(u"t"_qs, written).chopped(3), none),
                 platform::ArchiveError);
}

TEST(UpdateFileList, TheProgramFolderListsLibrariesDatabasesManualsAndPrograms) {
    const QString program = vektest::scratchFolder();
    // The last three names must not be listed: README has no extension, ".DLL" has nothing but an
    // extension, and "notes.txt" is of no listed type.
    for (const QString& name : {u"Velmar.so"_qs, u"language.db"_qs, u"ZdVEK_en.pdf"_qs,
                                u"Lexicor.DLL"_qs, u"README"_qs, u".DLL"_qs, u"notes.txt"_qs}) {
        writeIn(program, name, "abc");
    }
    writeIn(program, u"tarvex"_qs, "abc");
    // The editor's program has no extension either; it is the owner's execute permission that sets
    // it apart from README.
    QFile::setPermissions(program + u"tarvex"_qs,
                          QFile::permissions(program + u"tarvex"_qs) | QFile::ExeOwner);
    // A folder whose name looks like a library's must not be taken for a file.
    QDir(program).mkdir(u"folder.so"_qs);

    handykit::UpdateFileList local;
    handykit::LoadLocalFileList(0, program, handykit::GetDownloadFolder(program), local);
    QStringList names;
    for (const handykit::UpdateFileTag& file : local) {
        names.append(file.name);
    }
    // The order is by character code, so upper-case names come before lower-case ones:
    // "ZdVEK_en.pdf" stands before "language.db".
    EXPECT_EQ(names, (QStringList{u"Lexicor.DLL"_qs, u"Velmar.so"_qs, u"ZdVEK_en.pdf"_qs,
                                  u"language.db"_qs, u"tarvex"_qs}));
    handykit::UpdateFileTag expected = matching(u"Lexicor.DLL"_qs, "abc");
    expected.md5 = expected.md5.toUpper();
    EXPECT_EQ(local.front(), expected);
    EXPECT_TRUE(QDir(program + u"DOWNLOAD_8"_qs).exists());
}

class UpdateComparison : public testing::Test {
protected:
    // Puts real files into the program folder, so that the comparison has something to scan.
    // "notes.txt" is there on purpose although no list mentions it: install-only records ask
    // whether the file exists, not whether it is listed.
    UpdateComparison() {
        for (const auto& [name, bytes] : m_installedFiles) {
            writeIn(m_installed.programFolder, name, bytes);
        }
    }

    // Writes the remote records into list form first, so the comparison reads them as it would a
    // downloaded list, including the dropping of programs of another edition. The two lists it
    // fills are not looked at here.
    bool offered(const handykit::UpdateFileList& remote) {
        handykit::UpdateFileList local;
        handykit::UpdateFileList read;
        return handykit::IsUpdateAvailable(m_installed, handykit::WriteFileList(u"list"_qs, remote),
                                           local, read);
    }
    // The updater's saved list in place of the program folder's files.
    void saveLocalList(const handykit::UpdateFileList& list) {
        // The comparison looks for this name in the download folder and, when the file is there,
        // does not scan the program folder.
        vektest::writeFile(m_installed.downloadFolder + u"DOWNLOAD.ZD.CAB"_qs,
                           handykit::WriteFileList(u"saved"_qs, list));
    }

    std::map<QString, QByteArray> m_installedFiles{{u"Velmar.so"_qs, "plug-in"},
                                                   {u"ZdVEK_en.pdf"_qs, "manual"},
                                                   {u"notes.txt"_qs, "not listed"}};
    handykit::InstalledFiles m_installed{.programFolder = vektest::scratchFolder(),
                                         .downloadFolder = vektest::scratchFolder()};
};

TEST_F(UpdateComparison, ReportsWhatTheUpdaterWouldDownload) {
    using Change = std::function<void(handykit::UpdateFileTag&)>;
    struct Case {
        const char* name;
        handykit::UpdateFileTag remote;
        // A case that needs no change keeps this empty function, so the loop can call it without a
        // test.
        Change change = [](handykit::UpdateFileTag&) {};
        bool chinese = false;
        int updateManuals = 1;
        bool expected = false;
    };
    const auto plugIn = matching(u"Velmar.so"_qs, "plug-in");
    const auto manual = matching(u"ZdVEK_en.pdf"_qs, "manual");
    // A record finds its counterpart by name, without regard to case, and by edition; then size,
    // digest and version decide. A record without a counterpart is new and is offered. Exceptions
    // are the Chinese manual under another interface, install-only files absent from the program
    // folder, and programs of another edition. Switching manuals off holds back a changed manual,
    // but not one that is missing altogether.
    const Case cases[] = {
        {.name = "the same file, names and digests in other cases",
         .remote = plugIn,
         .change =
             [](handykit::UpdateFileTag& r) {
                 r.name = u"VELMAR.SO"_qs;
                 r.md5 = r.md5.toUpper();
             }},
        {.name = "another size",
         .remote = plugIn,
         .change = [](handykit::UpdateFileTag& r) { ++r.size; },
         .expected = true},
        {.name = "another version",
         .remote = plugIn,
         .change = [](handykit::UpdateFileTag& r) { r.version = u"2"_qs; },
         .expected = true},
        {.name = "another edition is another file",
         .remote = plugIn,
         .change = [](handykit::UpdateFileTag& r) { r.edition = 1; },
         .expected = true},
        {.name = "a changed manual while manuals are not updated",
         .remote = manual,
         .change = [](handykit::UpdateFileTag& r) { r.md5 = u"0"_qs; },
         .updateManuals = 0},
        {.name = "a changed manual",
         .remote = manual,
         .change = [](handykit::UpdateFileTag& r) { r.md5 = u"0"_qs; },
         .expected = true},
        {.name = "a new manual while manuals are not updated",
         .remote = matching(u"ZdVEK_it.pdf"_qs, "manual"),
         .updateManuals = 0,
         .expected = true},
        {.name = "the Chinese manual for another interface",
         .remote = matching(u"ZdVEK_cn.pdf"_qs, "manual")},
        {.name = "the Chinese manual for the Chinese interface",
         .remote = matching(u"ZdVEK_cn.pdf"_qs, "manual"),
         .chinese = true,
         .expected = true},
        {.name = "an install-only file that is not installed",
         .remote = matching(u"Gloves.so"_qs, "other"),
         .change = [](handykit::UpdateFileTag& r) { r.installOnly = 1; }},
        {.name = "an install-only file installed but not listed",
         .remote = matching(u"notes.txt"_qs, "other"),
         .change = [](handykit::UpdateFileTag& r) { r.installOnly = 1; },
         .expected = true},
        {.name = "a program of another edition",
         .remote = matching(u"Tarvex.EXE"_qs, "program"),
         .change = [](handykit::UpdateFileTag& r) { r.edition = 1; }},
        {.name = "a library of another edition",
         .remote = matching(u"Velmar.DLL"_qs, "library"),
         .change = [](handykit::UpdateFileTag& r) { r.edition = 1; },
         .expected = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, so the change is applied to a copy.
        handykit::UpdateFileTag remote = c.remote;
        c.change(remote);
        // Both settings are written in every round, so a case cannot inherit them from the one
        // before.
        m_installed.chineseInterface = c.chinese;
        m_installed.updateManuals = c.updateManuals;
        // plugIn equals the installed Velmar.so and so offers nothing by itself; a positive result
        // comes from the second record.
        EXPECT_EQ(offered({plugIn, remote}), c.expected);
    }
}

TEST_F(UpdateComparison, TheSavedListStandsForTheInstalledFiles) {
    const auto plugIn = matching(u"Velmar.so"_qs, "plug-in");
    handykit::UpdateFileTag older = plugIn;
    older.version = u"0"_qs;
    saveLocalList({plugIn});
    EXPECT_FALSE(offered({plugIn}));
    saveLocalList({plugIn, older});
    // The remote record equals the first saved one but not the second, whose version is "0". A
    // remote record must therefore agree with all saved records of its name, not just with one.
    EXPECT_TRUE(offered({plugIn})) << "one of two records of the name differs";

    handykit::UpdateFileTag gone = matching(u"Gloves.so"_qs, "gone");
    saveLocalList({gone});
    // The saved list has version "1" and the remote one "2", which would normally be an update.
    // The missing file in the program folder outweighs that for an install-only record.
    gone.version = u"2"_qs;
    gone.installOnly = 1;
    EXPECT_FALSE(offered({gone})) << "changed, install-only and not in the program folder";

    QByteArray otherVersion = handykit::WriteFileList(u"saved"_qs, {plugIn});
    // Gives the saved list a version that cannot be read. The installed Velmar.so matches plugIn,
    // so the update offered below also shows that the program folder is not scanned as a
    // substitute.
    otherVersion[1] = 2;
    vektest::writeFile(m_installed.downloadFolder + u"DOWNLOAD.ZD.CAB"_qs, otherVersion);
    EXPECT_TRUE(offered({plugIn})) << "an unreadable saved list leaves every file new";
}

TEST_F(UpdateComparison, AListOfAnotherVersionOffersNothing) {
    QByteArray list = handykit::WriteFileList(u"list"_qs, {matching(u"New.so"_qs, "new")});
    // The record is new and would be offered if the list were readable. The local list is filled
    // all the same: the two files counted below are the listed ones of the three in the program
    // folder.
    list[1] = 0;  // version 0
    handykit::UpdateFileList local;
    handykit::UpdateFileList remote;
    EXPECT_FALSE(handykit::IsUpdateAvailable(m_installed, list, local, remote));
    EXPECT_EQ(local.size(), 2u) << "Velmar.so and the manual";
}

}  // namespace
}  // namespace tarvex
