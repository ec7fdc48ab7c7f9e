// The shadow dialog and its .SHS files.
#include "drawing/dialogs/ShadowDlg.h"
#include "drawing/dialogs/ShadowFile.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/view/NetworkView.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairs.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using drawtest::button;
using drawtest::control;
using drawtest::edit;

constexpr int kKeys = sketchkit::ShadowOptions::kKeys;

// Snapshot of keys 0 to kKeys - 1 in index order, so that two states of the store can be compared
// as a whole with one EXPECT_EQ.
std::array<int, kKeys> storedKeys() {
    std::array<int, kKeys> values{};
    for (int key = 0; key < kKeys; ++key) {
        values[static_cast<std::size_t>(key)] = GetShadowParameters(key);
    }
    return values;
}

// Key k gets k + 2: key 0 holds 2 and key 6 holds 8. No two keys share a value and none holds 0 or
// 1, so a mixed-up key or a tick written back as 1 shows.
void storeDistinctValues() {
    for (int key = 0; key < kKeys; ++key) {
        SetShadowParameters(key, key + 2);
    }
}

// Builds the file by hand: two bytes of version, four bytes of length, then the pairs. The length
// is passed apart from the pairs so that a case can state one that disagrees with them.
QByteArray pairFile(std::uint16_t version, const QByteArray& pairs, std::uint32_t length) {
    platform::ArchiveWriter file;
    file.writeU16(version);
    file.writeU32(length);
    file.writeBytes(pairs);
    return file.data();
}

class ShadowSetting : public StartedStore {
protected:
    // The first dialog of the process starts cleared; the tests want the
    // stored values.
    static void SetUpTestSuite() {
        // Runs once, before a fixture object exists, so it needs a view of its own. Building the
        // dialog is enough; it is not shown.
        sketchkit::CNetworkView view;
        const sketchkit::CShadowDlg first(view);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Removed with its contents when the fixture goes, so files of one test cannot be found by the
    // next.
    QTemporaryDir folder;
    sketchkit::CNetworkView view;
};

TEST_F(ShadowSetting, TypedNeedlesAndIntervalAreStoredWithinTheirRanges) {
    struct Case {
        const char* name;
        QString needles;
        QString interval;
        int storedNeedles;
        int storedInterval;
    };
    // The floor is 1 for needles and 0 for the interval: 0 needles become 1, an interval of -3
    // becomes 0, and needles that are no number end at the floor too.
    for (const Case& c :
         {Case{"needles 0", u"0"_qs, u"2"_qs, 1, 2}, Case{"needles 1", u"1"_qs, u"-3"_qs, 1, 0},
          Case{"no numbers", u"x"_qs, u""_qs, 1, 0}, Case{"kept", u"7"_qs, u"4"_qs, 7, 4}}) {
        sketchkit::CShadowDlg dialog(view);
        control<QComboBox>(dialog, u"needles").setCurrentText(c.needles);
        control<QComboBox>(dialog, u"interval").setCurrentText(c.interval);
        // Accepting without a click on a direction stores the values but leaves m_nDirection at 0.
        dialog.accept();
        EXPECT_EQ(dialog.m_nDirection, 0) << c.name;
        EXPECT_EQ(GetShadowParameters(0), c.storedNeedles) << c.name;
        EXPECT_EQ(GetShadowParameters(1), c.storedInterval) << c.name;
    }
}

TEST_F(ShadowSetting, ADirectionNeedsAShadowRowAndThenStoresAndCloses) {
    sketchkit::CShadowDlg dialog(view);
    dialog.show();
    // No shadow row is ticked yet, so this click only brings the message. The same click after row
    // 2 is ticked stores and closes.
    button(dialog, u"direction3").click();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input shadow color"_qs});
    EXPECT_TRUE(dialog.isVisible());

    control<QCheckBox>(dialog, u"shadow2").click();
    edit(dialog, u"base2").setText(u"4"_qs);
    button(dialog, u"direction3").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nDirection, 3);
    EXPECT_EQ(GetShadowParameters(10), 1) << "CheckShadow2";
    EXPECT_EQ(GetShadowParameters(11), 4) << "BaseColor2";
}

TEST_F(ShadowSetting, UncheckingAShadowRowClearsItsOverrideAndClosesItsControls) {
    // Keys 10 and 13 hold the ticks of shadow2 and override2. They are stored before the dialog is
    // built so that it opens with both ticked, and the click below unticks the row.
    SetShadowParameters(10, 1);
    SetShadowParameters(13, 1);
    sketchkit::CShadowDlg dialog(view);
    dialog.show();
    EXPECT_TRUE(edit(dialog, u"overrideColor2").isEnabled());
    control<QCheckBox>(dialog, u"shadow2").click();
    EXPECT_FALSE(control<QCheckBox>(dialog, u"override2").isChecked());
    EXPECT_FALSE(edit(dialog, u"base2").isEnabled());
    EXPECT_FALSE(edit(dialog, u"overrideColor2").isEnabled());
    EXPECT_FALSE(edit(dialog, u"intervalRow").isEnabled()) << "only the type Interval Row";
}

TEST_F(ShadowSetting, CancelKeepsTheChangedValuesAndChoosesNoDirection) {
    storeDistinctValues();
    sketchkit::CShadowDlg dialog(view);
    control<QComboBox>(dialog, u"needles").setCurrentText(u"9"_qs);
    // Rejecting withholds only the direction: the 9 typed above still reaches key 0.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_nDirection, 0);
    EXPECT_EQ(GetShadowParameters(0), 9) << "Needles";
}

TEST_F(ShadowSetting, TheFileNamesEveryKeyAndEndsWithTheEndPair) {
    SetShadowParameters(2, 2);
    const QByteArray file = sketchkit::SaveShadowFile();
    // The version 0x0100 is written low byte first, hence the bytes 00 01.
    EXPECT_EQ(file.first(2), QByteArray::fromHex("0001"));
    platform::ArchiveReader header(file);
    header.skip(2);
    // The length counts what follows the header of 2 + 4 bytes, the end pair included.
    EXPECT_EQ(header.readU32(), static_cast<std::uint32_t>(file.size() - 6));
    EXPECT_TRUE(file.contains(QByteArray::fromHex("fffeff04540079007000650002000000")))
        << "Type = 2";
    EXPECT_EQ(file.last(8), QByteArray::fromHex("fffeff00ffffffff"));
    // The reader has to start at the first pair, past the six header bytes. The end pair closes
    // the list without being counted, so the size is exactly kKeys.
    platform::ArchiveReader list(file.sliced(6));
    EXPECT_EQ(platform::readValuePairs(list).size(), static_cast<std::size_t>(kKeys));
}

TEST_F(ShadowSetting, AnExportImportedAgainGivesBackEveryKey) {
    storeDistinctValues();
    vektest::presenter().scriptFile(path(u"all.shs"_qs));
    sketchkit::CShadowDlg dialog(view);
    dialog.show();
    control<QAction>(dialog, u"export").trigger();
    EXPECT_TRUE(QFile::exists(path(u"all.shs"_qs)));
    // The export stores what the controls show first: ticks as 0 or 1.
    const auto exported = storedKeys();
    // Key 6 is a colour and not a tick, so its 6 + 2 passes through the controls unchanged.
    EXPECT_EQ(exported[6], 8) << "BaseColor1";
    QString folderKept;
    GetMainStringParameters(MainShsPath, folderKept);
    EXPECT_EQ(folderKept, folder.path() + u'/');

    // Wipes the store while the dialog stays open, so that the old values have to come back
    // through the import.
    for (int key = 0; key < kKeys; ++key) {
        SetShadowParameters(key, 0);
    }
    vektest::presenter().scriptFile(path(u"all.shs"_qs));
    control<QAction>(dialog, u"import").trigger();
    EXPECT_EQ(storedKeys(), exported);
    EXPECT_EQ(control<QComboBox>(dialog, u"needles").currentText(), u"2"_qs)
        << "the dialog shows what it imported";
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
}

TEST_F(ShadowSetting, AFileChangesOnlyTheKeysItNamesAndBadFilesNone) {
    storeDistinctValues();
    platform::ArchiveWriter needles;
    platform::writeValuePair(needles, u"Needles", 4);
    platform::writeEndPair(needles);
    const QByteArray list = needles.data();
    const auto size = static_cast<std::uint32_t>(list.size());
    const auto before = storedKeys();

    struct Case {
        const char* name;
        QByteArray file;
    };
    // Each case breaks one thing: the version is 0x0101, the length is 0, the length is one more
    // than the bytes present, or the list is cut after four bytes, before the characters of the
    // name.
    for (const Case& c : {Case{"version 257", pairFile(0x0101, list, size)},
                          Case{"no block", pairFile(0x0100, list, 0)},
                          Case{"a short block", pairFile(0x0100, list, size + 1)},
                          Case{"a name beyond the block", pairFile(0x0100, list.first(4), 4)}}) {
        EXPECT_FALSE(sketchkit::LoadShadowFile(c.file)) << c.name;
        // Compared after each refusal, since a refused file must not leave some of its keys
        // written.
        EXPECT_EQ(storedKeys(), before) << c.name;
    }

    ASSERT_TRUE(sketchkit::LoadShadowFile(pairFile(0x0100, list, size)));
    auto expected = before;
    // Only Needles is named in the list, so key 0 goes from 2 to 4 and the others keep k + 2.
    expected[0] = 4;
    EXPECT_EQ(storedKeys(), expected);
}

TEST_F(ShadowSetting, FileNamesAndUnopenableFilesAreRefused) {
    QString remembered;
    // These two fail on the extension and give "file error". The name missing.SHS passes that
    // check and fails only when the file is opened.
    for (const QString& name : {u"x.SH"_qs, u"shadow.txt"_qs}) {
        vektest::presenter().scriptFile(path(name));
        EXPECT_FALSE(sketchkit::ImportShadowSettings(remembered));
    }
    vektest::presenter().scriptFile(path(u"missing.SHS"_qs));
    EXPECT_FALSE(sketchkit::ImportShadowSettings(remembered));
    vektest::presenter().scriptFile(path(u"no/such/folder.SHS"_qs));
    EXPECT_FALSE(sketchkit::ExportShadowSettings(remembered));
    const std::vector<QString> told = vektest::boxTexts();
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(std::vector<QString>(told.begin(), told.begin() + 3),
              (std::vector<QString>{u"file error"_qs, u"file error"_qs, u"can not open file"_qs}));
    EXPECT_TRUE(tellsFileNotCreated(told[3], path(u"no/such/folder.SHS"_qs)));
    // The path is remembered even though the export to it failed.
    EXPECT_EQ(remembered, path(u"no/such/folder.SHS"_qs));
}

}  // namespace
