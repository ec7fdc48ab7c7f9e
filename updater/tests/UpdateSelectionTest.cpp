// Which server entries the updater takes, and the hand-back file it leaves
// for the editor.
#include "platform/archive/ArchiveFile.h"
#include "tests/support/TestEnvironment.h"
#include "updater/UpdateRun.h"
#include "utility/updates/UpdateComparison.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zdupdate {
namespace {

// Leaves edition and installOnly at their defaults; tests that need them set them afterwards.
handykit::UpdateFileTag entry(const QString& name, std::uint32_t size, const QString& md5,
                              const QString& version) {
    return handykit::UpdateFileTag{.name = name, .size = size, .md5 = md5, .version = version};
}

// One row of the selection table: the server's entry, the local list it is compared with, the
// user's choices and the expected answer.
struct SelectionCase {
    const char* what;
    handykit::UpdateFileTag offered;
    handykit::UpdateFileList local;
    bool chinese;
    bool updatePdf;
    // Whether the file lies in the program folder, apart from whether `local` lists it.
    bool installedInFolder;
    bool wanted;
};

class UpdateSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(UpdateSelection, TakesWhatTheRuleSays) {
    const SelectionCase& c = GetParam();
    const QString program = vektest::scratchFolder() + u'/';
    if (c.installedInFolder) {
        // The content does not matter: it matches no digest in the table, and the rows expect an
        // answer from the lists and the file's presence.
        vektest::writeFile(program + c.offered.name, "installed");
    }
    const handykit::InstalledFiles installed{.chineseInterface = c.chinese,
                                             .updateManuals = c.updatePdf ? 1 : 0,
                                             .programFolder = program,
                                             .downloadFolder = program + u"DOWNLOAD_8/"_qs};
    // The rule is asked for the single entry and again through WantedEntries, so that the two
    // cannot drift apart.
    EXPECT_EQ(handykit::IsWantedEntry(installed, c.offered, c.local), c.wanted) << c.what;
    const handykit::UpdateFileList wanted =
        handykit::WantedEntries(installed, c.local, {c.offered});
    EXPECT_EQ(wanted.size(), c.wanted ? 1U : 0U) << c.what;
}

// Marks an entry that is offered only to an installation that already has the file.
handykit::UpdateFileTag installOnly(handykit::UpdateFileTag tag) {
    tag.installOnly = 1;
    return tag;
}

const QString kMd5 = u"0123456789ABCDEF0123456789ABCDEF"_qs;
// Must follow kMd5, as objects of one file are initialised in the order of their definition.
const QString kMd5Lower = kMd5.toLower();

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateSelection,
    testing::Values(SelectionCase{"same name in other case, size, digest in other case, version",
                                  entry(u"velmar.SO"_qs, 10, kMd5Lower, u"2.0.0.1"_qs),
                                  {entry(u"Velmar.so"_qs, 10, kMd5, u"2.0.0.1"_qs)},
                                  true,
                                  true,
                                  false,
                                  false},
                    SelectionCase{"only the version differs",
                                  entry(u"Velmar.so"_qs, 10, kMd5, u"2.0.0.0"_qs),
                                  {entry(u"Velmar.so"_qs, 10, kMd5, u"2.0.0.1"_qs)},
                                  true,
                                  true,
                                  false,
                                  true},
                    SelectionCase{"a changed manual while manuals are not updated",
                                  entry(u"ZdVEK_en.pdf"_qs, 11, kMd5, u"1"_qs),
                                  {entry(u"ZdVEK_en.pdf"_qs, 10, kMd5, u"1"_qs)},
                                  true,
                                  false,
                                  false,
                                  false},
                    SelectionCase{"a new manual while manuals are not updated",
                                  entry(u"ZdVEK_en.pdf"_qs, 11, kMd5, u"1"_qs),
                                  {},
                                  true,
                                  false,
                                  false,
                                  true},
                    SelectionCase{"the Chinese manual, changed, under English",
                                  entry(u"ZdVEK_cn.pdf"_qs, 11, kMd5, u"1"_qs),
                                  {entry(u"ZdVEK_cn.pdf"_qs, 10, kMd5, u"1"_qs)},
                                  false,
                                  true,
                                  false,
                                  false},
                    SelectionCase{"the Chinese manual, new, under English",
                                  entry(u"ZdVEK_cn.pdf"_qs, 11, kMd5, u"1"_qs),
                                  {},
                                  false,
                                  true,
                                  false,
                                  false},
                    SelectionCase{"an install-only file that is not installed",
                                  installOnly(entry(u"Extra.so"_qs, 11, kMd5, u"1"_qs)),
                                  {},
                                  true,
                                  true,
                                  false,
                                  false},
                    SelectionCase{"an install-only file that is installed and differs",
                                  installOnly(entry(u"Extra.so"_qs, 11, kMd5, u"1"_qs)),
                                  {entry(u"Extra.so"_qs, 10, kMd5, u"1"_qs)},
                                  true,
                                  true,
                                  true,
                                  true}),
    [](const testing::TestParamInfo<SelectionCase>& caseInfo) {
        // Test names may hold only letters, digits and underscores, so the index is used and
        // `what` is left for the failure message.
        return "Case" + std::to_string(caseInfo.index);
    });

TEST(UpdateList, DropsAProgramOfAnotherEditionAndKeepsALibraryAsNew) {
    handykit::UpdateFileTag program = entry(u"TARVEX.EXE"_qs, 1, kMd5, u"1"_qs);
    program.edition = 1;
    handykit::UpdateFileTag library = entry(u"Velmar.DLL"_qs, 1, kMd5, u"1"_qs);
    library.edition = 1;
    handykit::UpdateFileList remote;
    handykit::ReadFileListFromBuffer(0, handykit::WriteFileList(u"list"_qs, {program, library}),
                                     remote);
    ASSERT_EQ(remote.size(), 1U);
    EXPECT_EQ(remote.front().name, u"Velmar.DLL"_qs);
    const handykit::InstalledFiles installed{
        .chineseInterface = true, .programFolder = vektest::scratchFolder(), .downloadFolder = {}};
    // Wanted although the local entry has the same name, size, digest and version: a library of
    // another edition counts as new.
    EXPECT_TRUE(handykit::IsWantedEntry(installed, remote.front(),
                                        {entry(u"Velmar.DLL"_qs, 1, kMd5, u"1"_qs)}));
}

// No pairs still give a file, four zero bytes for a count of 0, so a reader finds a valid empty
// list.
TEST(AutoUpdateInfo, HoldsTheCountAloneForNoPairs) {
    const QString program = vektest::scratchFolder() + u'/';
    ASSERT_TRUE(SaveAutoUpdateInfo(program, {}));
    EXPECT_EQ(vektest::readFile(program + u"AUTOUPDATE.INFO"_qs), QByteArray(4, '\0'));
}

// Writes with the updater's code and reads with the editor's, so a change of the format on one
// side alone fails here. The second pair has a name outside ASCII, which must survive the round
// trip.
TEST(AutoUpdateInfo, PairsComeBackThroughTheEditorsReader) {
    const QString program = vektest::scratchFolder() + u'/';
    const handykit::PendingReplacements pending = {
        {program + u"DOWNLOAD_8/Velmar.so"_qs, program + u"Velmar.so"_qs},
        {program + u"DOWNLOAD_8/说明.pdf"_qs, program + u"说明.pdf"_qs}};
    ASSERT_TRUE(SaveAutoUpdateInfo(program, pending));
    std::optional<platform::ArchiveReader> list = platform::readArchiveFile(
        program + u"AUTOUPDATE.INFO"_qs, handykit::kMaxAutoUpdateInfoBytes);
    // Asserted before the list is dereferenced below; an unreadable file would leave it empty.
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(handykit::ReadAutoUpdateInfo(*list), pending);
}

}  // namespace
}  // namespace zdupdate
