/*
 * These tests run the Knitcad conversion end to end. A small design built in memory is written to
 * the scratch folder, CF_2 converts it to an HCD file in the same folder, and CF_5 reads that file
 * back so its parts can be checked. The failing cases look at the message shown and at the absence
 * of an output file. Two further tests need no files: the converter version numbers and the
 * derivation of the output path.
 */
#include "compiler/exports/CompileImpl.h"
#include "compiler/exports/KnitcadFileConversion.h"
#include "compiler/tests/KnitcadFiles.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace compile;
using namespace knitcadtest;

namespace {

QString WriteDesign(const QString& name, const Bytes& bytes) {
    const QString path = QDir(vektest::scratchFolder()).filePath(name);
    // The explicit length keeps zero bytes inside the design; without it the array would end at
    // the first one.
    vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
    return path;
}

// Two passes of carrier 3 there and back along a 12-needle row.
Bytes TwoRowFile() {
    // The 12 entries are what patWords[0] is checked against, and passing the row twice gives the
    // 2 expected from the pattern part's second word.
    const std::vector<int> row{100, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 101};
    Page page;
    page.Set(3, 1).KnitsFront().Or(4, 0x02).Set(40, 0x01);
    return File({DesignSection({row, row}), CarrierSetSection({{1, {{1, 3, 0}}}}),
                 ProgramSection(0, {page, page})});
}

TEST(KnitcadExports, ConverterVersions) {
    EXPECT_EQ(CCompileImpl::CF_B(1), 856);
    EXPECT_EQ(CCompileImpl::CF_B(2), 100002);
    EXPECT_EQ(CCompileImpl::CF_B(0), 0);
    EXPECT_EQ(CCompileImpl::CF_B(3), 0);
}

TEST(KnitcadExports, ADesignFileBecomesTheHcdFileBesideIt) {
    const QString path = WriteDesign(u"SWEATER.000"_qs, TwoRowFile());
    tagMachineCompileInfo info;
    ASSERT_EQ(CCompileImpl::CF_2(path, info, tagBuildHcdInfo{}, 2, ShimaControlParams{}), 1);
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
    EXPECT_EQ(info.knittingSystems, 2u);
    EXPECT_EQ(info.cntRecordSize, 580u);
    EXPECT_EQ(info.cntPageCount, 2u);
    EXPECT_EQ(info.patWords[0], 12u);

    const QString hcd = QFileInfo(path).dir().filePath(u"SWEATER.HCD"_qs);
    tagHcdBufferInfo parts;
    ASSERT_EQ(CCompileImpl::CF_5(hcd, parts, 1, nullptr), 1);
    const std::span<const std::uint8_t> cnt = parts.parts[CntSlot].bytes();
    // Two pages take three records, since one record comes before them: 3 * 580 = 1740 bytes.
    ASSERT_EQ(cnt.size(), 3u * 580u);
    EXPECT_EQ(platform::loadLe32(cnt, 0), 0x4B57434Bu);
    EXPECT_EQ(platform::loadLe32(cnt, 4), 0x01010109u);
    EXPECT_EQ(parts.parts[PatSlot].GetWord(1), 2);
    EXPECT_EQ(parts.parts[PrmSlot].length, 512u);
}

TEST(KnitcadExports, AFileThatDoesNotConvertIsToldAndWritesNothing) {
    struct Case {
        const char* name;
        QString path;
        QString text;
    };
    Bytes notKnitcad = TwoRowFile();
    // One changed byte at the start is enough for the file type to be refused.
    notKnitcad[0] = 'X';
    const Case cases[] = {
        {"a missing file", QDir(vektest::scratchFolder()).filePath(u"MISSING.000"_qs),
         u"open file err.[-1]"_qs},
        {"not a design file", WriteDesign(u"OTHER.000"_qs, notKnitcad), u"file type err.[-21]"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison below is with the complete list of messages, so what an earlier case
        // showed must be gone first.
        vektest::presenter().clear();
        tagMachineCompileInfo info;
        EXPECT_EQ(CCompileImpl::CF_2(c.path, info, tagBuildHcdInfo{}, 2, ShimaControlParams{}), 0);
        EXPECT_EQ(vektest::boxTextList(), QStringList{c.text});
        EXPECT_FALSE(QFile::exists(KnitcadHcdPathOf(c.path)));
    }
}

TEST(KnitcadExports, TheYarnLogIsWrittenBesideTheDesign) {
    const QString path = WriteDesign(u"LOGGED.000"_qs, TwoRowFile());
    ShimaControlParams params;
    params.PrintYarnInfo = 1;
    tagMachineCompileInfo info;
    ASSERT_EQ(CCompileImpl::CF_2(path, info, tagBuildHcdInfo{}, 2, params), 1);
    const QByteArray log = vektest::readFile(QFileInfo(path).dir().filePath(u"LOGGED.log"_qs));
    EXPECT_TRUE(log.startsWith("PageNo = 00001"));
    // Both pages are the same object, so the log names yarn 3 once for each.
    EXPECT_EQ(log.count("Yarn:3"), 2);
}

TEST(KnitcadExports, TheHcdFileTakesThePlaceOfTheExtension) {
    EXPECT_EQ(KnitcadHcdPathOf(u"/a/b/SWEATER.000"_qs), u"/a/b/SWEATER.HCD"_qs);
    // The dot in the folder name must not be taken for an extension; here the suffix is appended
    // instead of replacing anything.
    EXPECT_EQ(KnitcadHcdPathOf(u"/a/b.v2/SWEATER"_qs), u"/a/b.v2/SWEATER.HCD"_qs);
    EXPECT_EQ(KnitcadHcdPathOf(u"/a/b/X.0001"_qs), u"/a/b/X.HCD"_qs);
}

}  // namespace
