// The machine-file page's rows without a window: reading and saving them,
// placing the systems of a row, finding rows, the system page's fields and
// clipboard form, and the PAT file as a canvas.
#include "cntformat/CntFile.h"
#include "flatmachine/cntview/CntRows.h"
#include "flatmachine/cntview/RowNavigation.h"
#include "flatmachine/cntview/SysPageEdit.h"
#include "flatmachine/import/PatCanvas.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>

namespace {

using cntfile::Bytes;
using cntfile::tagPellokCntPage;
using velmar::CntRows;

// The speed serves as a tag: tests give rows different speeds and later tell from them which rows
// came through and in what order. An `end` other than 0 makes the page the last row of its file.
tagPellokCntPage PageWithSpeed(std::uint8_t speed, std::uint8_t end = 0) {
    tagPellokCntPage page;
    page.speed = speed;
    page.end = end;
    return page;
}

Bytes FileOf(const cntfile::tagPellokCntHeader& header, const std::vector<tagPellokCntPage>& pages,
             const Bytes& tail = {}) {
    // The result is dereferenced unchecked, so callers must pass a header and pages that
    // WriteCntFile accepts. The tail is appended afterwards as raw bytes, which lets a test build
    // files that end in a broken page.
    Bytes bytes = *cntfile::WriteCntFile({.header = header, .pages = pages});
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

CntRows RowsOf(const std::vector<tagPellokCntPage>& pages) {
    const Bytes bytes = FileOf({}, pages);
    // This QByteArray constructor makes a deep copy, so the rows don't depend on the local `bytes`
    // after the return.
    return CntRows(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size())));
}

// A second call with the same name replaces the earlier file, which the case loop below relies on
// when it writes a.CNT again for each case.
QString WriteScratch(const QString& name, const Bytes& bytes) {
    const QString path = QDir(vektest::scratchFolder()).filePath(name);
    vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
    return path;
}

std::vector<std::uint8_t> Speeds(const CntRows& rows) {
    std::vector<std::uint8_t> speeds;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        speeds.push_back(rows.Row(i).speed);
    }
    return speeds;
}

// The row with the end mark still counts as a row: speeds 1, 2 and 3 with the mark on the second
// give {1, 2}. A tail of 127 bytes is one short of a 128-byte record, so it adds no row.
TEST(CntRowsRead, RowsEndAtTheEndMarkOrTheLastWholePage) {
    const cntfile::tagPellokCntHeader header =
        cntfile::tagPellokCntHeader::ForCompile(false, false);
    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::uint8_t> speeds;
    };
    const Case cases[] = {
        {.name = "stops after the first end mark",
         .file = FileOf(header, {PageWithSpeed(1), PageWithSpeed(2, 1), PageWithSpeed(3)}),
         .speeds = {1, 2}},
        {.name = "a 127-byte tail is dropped",
         .file = FileOf(header, {PageWithSpeed(1), PageWithSpeed(2)}, Bytes(127, 0xAA)),
         .speeds = {1, 2}},
        {.name = "a header alone holds no row", .file = FileOf(header, {}), .speeds = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<velmar::ShownCnt> shown =
            velmar::ReadShownCnt(WriteScratch(u"a.CNT"_qs, c.file));
        ASSERT_TRUE(shown);
        EXPECT_EQ(Speeds(shown->rows), c.speeds);
        EXPECT_EQ(shown->source, velmar::CntSource::CntFile);
    }
    // A file too short for the 128-byte header gives no result at all, unlike a bare header, which
    // gives a result with zero rows. A missing file also gives no result.
    EXPECT_FALSE(velmar::ReadShownCnt(WriteScratch(u"short.CNT"_qs, Bytes(127, 0))));
    EXPECT_FALSE(velmar::ReadShownCnt(QDir(vektest::scratchFolder()).filePath(u"none.CNT"_qs)));

    // The file is read in pieces: an end mark far into it is found all the same.
    std::vector<tagPellokCntPage> many(1200, PageWithSpeed(4));
    // Index 1000 is the 1001st page, so 1001 rows are expected and the 199 pages after it must be
    // left out. With the header in front, that page starts at byte 1001 * 128 = 128128.
    many[1000] = PageWithSpeed(5, 1);
    const std::optional<velmar::ShownCnt> big =
        velmar::ReadShownCnt(WriteScratch(u"big.CNT"_qs, FileOf(header, many)));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->rows.size(), 1001u);
    EXPECT_EQ(big->rows.Row(1000).speed, 5);
}

// Adds the bytes as little-endian 32-bit words, wrapping at 2^32; up to three bytes left at the
// end are ignored. The header's checksum word is chosen so that the sum over header and rows comes
// out as 0.
std::uint32_t DwordSum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        sum += platform::loadLe32(bytes, at);
    }
    return sum;
}

TEST(CntRowsSave, AHeaderWithoutMarkIsRebuiltAndTheChecksumHolds) {
    for (const bool brand : {true, false}) {
        SCOPED_TRACE(brand);
        CntRows rows = RowsOf({PageWithSpeed(5), PageWithSpeed(6, 1)});
        // This value is neither of the two maker marks, so the header counts as unmarked. The
        // fields set after it are stale values that the rebuild must replace.
        rows.header.makerMark = 0x12345678;
        rows.header.oneByOne = 1;
        rows.header.word6 = 7;
        rows.header.checksum = 99;
        // There are no old bytes to keep here, so the result is exactly the header record and two
        // rows. `brand` picks which maker mark the rebuilt header gets.
        const Bytes saved = velmar::SavedCntBytes({}, rows, 2, brand);
        ASSERT_EQ(saved.size(), 3 * cntfile::CntRecordBytes);
        EXPECT_EQ(platform::loadLe32(saved, 0),
                  brand ? cntfile::MakerMarkCX : cntfile::MakerMarkZD);
        EXPECT_EQ(platform::loadLe32(saved, 4), 1u);
        EXPECT_EQ(platform::loadLe32(saved, 12), 0u);  // cleared with the header
        EXPECT_EQ(platform::loadLe32(saved, 16), 2u);
        EXPECT_EQ(platform::loadLe32(saved, 20), 1u);
        EXPECT_EQ(platform::loadLe32(saved, 24), 0u);
        EXPECT_EQ(DwordSum(saved), 0u);
        // The save also changes the header inside `rows`, so what is held in memory afterwards
        // agrees with the saved bytes.
        EXPECT_EQ(rows.header.makerMark, platform::loadLe32(saved, 0));
    }
}

TEST(CntRowsSave, AMarkedHeaderKeepsItsWordsAndTheBytesBehindTheRowsStay) {
    cntfile::tagPellokCntHeader header = cntfile::tagPellokCntHeader::ForCompile(true, true);
    // The end mark on the second page hides the third from the rows. That page and the five 0xEE
    // bytes are what the save has to carry over untouched.
    const Bytes old =
        FileOf(header, {PageWithSpeed(1), PageWithSpeed(2, 1), PageWithSpeed(3)}, Bytes(5, 0xEE));
    std::optional<velmar::ShownCnt> shown = velmar::ReadShownCnt(WriteScratch(u"b.CNT"_qs, old));
    ASSERT_TRUE(shown);
    // The edit is made on a copy of the row, which reaches the rows through SetRow.
    tagPellokCntPage first = shown->rows.Row(0);
    first.speed = 9;
    shown->rows.SetRow(0, first);
    // `brand` is false here, yet the CX mark is expected below: a header that already has a mark
    // keeps it, whatever the argument says.
    const Bytes saved = velmar::SavedCntBytes(old, shown->rows, 2, false);
    ASSERT_EQ(saved.size(), old.size());
    EXPECT_EQ(platform::loadLe32(saved, 0), cntfile::MakerMarkCX);
    EXPECT_EQ(platform::loadLe32(saved, 12), 1u);
    EXPECT_EQ(platform::loadLe32(saved, 24), cntfile::HeaderWord6);
    // The first row starts behind the 128-byte header and its speed is byte 93 of the page, hence
    // byte 221 of the file.
    EXPECT_EQ(saved[128 + 93], 9);
    // Header and two rows take 3 * 128 = 384 bytes. From there on the old bytes must be unchanged,
    // and the checksum covers just the part before.
    const std::size_t behind = 3 * cntfile::CntRecordBytes;
    EXPECT_TRUE(std::equal(old.begin() + behind, old.end(), saved.begin() + behind));
    EXPECT_EQ(DwordSum(std::span(saved).first(behind)), 0u);
}

// The word at byte 20 is 1 when none of the machine's systems has an action code. The code in
// system 3 is therefore ignored for a machine with two systems, and turns the word to 0 for one
// with three.
TEST(CntRowsSave, TheActionFlagLooksAtTheMachinesSystemsOnly) {
    tagPellokCntPage page;
    page.systems[2].front.actionCode = 7;  // system 3
    CntRows rows = RowsOf({page});
    EXPECT_EQ(platform::loadLe32(velmar::SavedCntBytes({}, rows, 2, false), 20), 1u);
    EXPECT_EQ(platform::loadLe32(velmar::SavedCntBytes({}, rows, 3, false), 20), 0u);
}

// Saving needs an existing file: it fails without creating one, and the message holds the path
// with the platform's own separators.
TEST(CntRowsSave, AFileThatIsGoneIsNamedAndNotMade) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"gone.CNT"_qs);
    CntRows rows = RowsOf({PageWithSpeed(1)});
    QString problem;
    EXPECT_FALSE(velmar::SaveCntRows(path, rows, 2, false, problem));
    EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CntRowsSave, ASaveRewritesTheFileThatIsReadBack) {
    const QString path =
        WriteScratch(u"c.CNT"_qs, FileOf({}, {PageWithSpeed(1), PageWithSpeed(2)}));
    std::optional<velmar::ShownCnt> shown = velmar::ReadShownCnt(path);
    ASSERT_TRUE(shown);
    tagPellokCntPage second = shown->rows.Row(1);
    second.speed = 20;
    shown->rows.SetRow(1, second);
    QString problem;
    ASSERT_TRUE(velmar::SaveCntRows(path, shown->rows, 2, false, problem)) << problem.toStdString();
    const QByteArray written = vektest::readFile(path);
    // The whole file can be checked at once because nothing lies behind its two rows.
    EXPECT_TRUE(cntfile::HasValidCntChecksum(
        std::span(reinterpret_cast<const std::uint8_t*>(written.constData()),
                  static_cast<std::size_t>(written.size()))));
    EXPECT_EQ(Speeds(velmar::ReadShownCnt(path)->rows), (std::vector<std::uint8_t>{1, 20}));
}

// With three systems, editors 0, 1 and 2 show systems 3, 2 and 1 in row 0, but 1, 2 and 3 in row
// 1. EditorOfSystem must undo SystemOfEditor for both directions.
TEST(RowPlacement, EvenRowsShowTheSystemsFromNDownOddRowsFromOneUp) {
    for (const int n : {2, 3, 4}) {
        for (int editor = 0; editor < n; ++editor) {
            EXPECT_EQ(velmar::SystemOfEditor(editor, 0, n), n - editor);
            EXPECT_EQ(velmar::SystemOfEditor(editor, 1, n), editor + 1);
            for (const std::size_t row : {0u, 1u}) {
                EXPECT_EQ(velmar::EditorOfSystem(velmar::SystemOfEditor(editor, row, n), row, n),
                          editor);
            }
        }
    }
    // A machine with one system is still shown with two.
    EXPECT_EQ(velmar::ShownSystems(1), 2);
    EXPECT_EQ(velmar::ShownSystems(3), 3);
}

TEST(RowLocate, EachKindFindsItsFirstRow) {
    std::vector<tagPellokCntPage> rows(3);
    // Row 0 holds the wanted value 7 in a slot that the search must skip, so the match has to come
    // from row 2.
    rows[0].knitRow[2] = 7;                // system 3's knit row
    rows[1].systems[3].back.patLine = 12;  // system 4
    rows[2].knitRow[1] = 7;
    rows[2].systems[0].front.patLine = 12;
    // The search compares without the mode bits: 0x4009 is found when asking for 9.
    rows[2].systems[1].front.patLine = 0x4009;  // line 9 with a mode bit
    using velmar::tagCntRowLocate;
    struct Case {
        const char* name;
        tagCntRowLocate locate;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {
        {"a knit row of system 3 never matches", {.kind = tagCntRowLocate::KnitRow, .value = 7}, 2},
        {"a PAT line of system 4 matches", {.kind = tagCntRowLocate::PatLine, .value = 12}, 1},
        {"a row index", {.kind = tagCntRowLocate::RowIndex, .value = 2}, 2},
        {"a row index past the end", {.kind = tagCntRowLocate::RowIndex, .value = 3}, std::nullopt},
        {"a PAT line no row uses", {.kind = tagCntRowLocate::PatLine, .value = 13}, std::nullopt},
        {"a PAT line named with mode bits", {.kind = tagCntRowLocate::PatLine, .value = 9}, 2},
    };
    const CntRows records = RowsOf(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velmar::LocateRow(records, c.locate), c.row);
    }
}

// Both lists run from the highest shown system down to the first, front before back, and leave out
// zero entries. Each value is one less than the stored number, so 5 becomes 4. A mode bit stays
// in, so 0x4002 becomes 0x4001 and comes last, which shows the list isn't sorted by value.
TEST(RowLocate, TheCanvasRowsOfARowComeInTheirOrder) {
    tagPellokCntPage row;
    row.systems[0].front.patLine = 1;
    row.systems[0].back.patLine = 0x4002;  // the mode bit counts
    row.systems[1].front.patLine = 5;
    row.systems[2].back.patLine = 9;
    row.knitRow = {3, 4, 6};
    EXPECT_EQ(velmar::PatRowList(row, 2), (std::vector<int>{4, 0, 0x4001}));
    EXPECT_EQ(velmar::PatRowList(row, 3), (std::vector<int>{8, 4, 0, 0x4001}));
    EXPECT_EQ(velmar::KnitRowList(row, 2), (std::vector<int>{3, 2}));
    EXPECT_EQ(velmar::KnitRowList(row, 3), (std::vector<int>{5, 3, 2}));
}

// The expected rows fit the count minus the position, held to the last row: 50 - 10 = 40, while
// positions 0 and -3 would give 50 and 53 and are held to 49.
TEST(RowLocate, TheScrollBarsTopShowsTheLastRow) {
    EXPECT_EQ(velmar::RowOfScrollPosition(0, 50), 49u);
    EXPECT_EQ(velmar::RowOfScrollPosition(10, 50), 40u);
    EXPECT_EQ(velmar::RowOfScrollPosition(50, 50), 0u);
    EXPECT_EQ(velmar::RowOfScrollPosition(-3, 50), 49u);
}

TEST(SysPageFields, APatLineShowsItsModeAndNumber) {
    const velmar::ShownPatLine plus = velmar::ShowPatLine(0x4005);
    EXPECT_EQ(plus.mode, velmar::PatLineMode::Plus);
    EXPECT_EQ(plus.number, 5);
    // With both mode bits set, Plus wins over Minus.
    EXPECT_EQ(velmar::ShowPatLine(0xC005).mode, velmar::PatLineMode::Plus);
    EXPECT_EQ(velmar::ShowPatLine(0x8005).mode, velmar::PatLineMode::Minus);
    EXPECT_EQ(velmar::PatLineValue(velmar::PatLineMode::Abs, 5), 5);
    EXPECT_EQ(velmar::PatLineValue(velmar::PatLineMode::Minus, 5), 0x8005);
    // The value goes into the high byte and the low byte is 0x80, so 0x05 gives 0x0580.
    EXPECT_EQ(velmar::CarrierWordOf(0), 0x0080);
    EXPECT_EQ(velmar::CarrierWordOf(0x05), 0x0580);
}

TEST(SysPageFields, UndoShowsThePageBeforeTheLastEdit) {
    velmar::SysPageHistory history;
    cntfile::tagPellokSysPage first;
    first.knitRow = 4;
    history.Show(first, true);
    // Applying a default page replaces `first`, so Undo has to bring back its knit row 4. There is
    // one step to undo, after which CanUndo is false.
    history.Apply({});
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(history.Current(), first);
    EXPECT_FALSE(history.CanUndo());
    history.Apply({});
    // Showing a page drops the edit applied just before, so there is nothing left to undo.
    history.Show(first, true);
    EXPECT_FALSE(history.Undo());
}

TEST(SysPageFields, TheClipboardCarriesExactlyTheArchiveForm) {
    cntfile::tagPellokSysPage page;
    page.carrierWord = 0x0380;
    page.backSelectWord1 = 0xBEEF;
    page.sinkerFlag = 1;
    const std::unique_ptr<QMimeData> data = velmar::SysPageMimeData(page);
    EXPECT_EQ(data->data(velmar::SysPageMimeType()).size(), 22);
    EXPECT_EQ(velmar::SysPageFromMime(data.get()), page);
    // The clipboard form is 22 bytes long. One byte less, one more or an empty entry is refused,
    // even though the MIME type is right.
    for (const int size : {21, 23, 0}) {
        QMimeData other;
        other.setData(velmar::SysPageMimeType(), QByteArray(size, '\1'));
        EXPECT_FALSE(velmar::SysPageFromMime(&other)) << size;
    }
    EXPECT_FALSE(velmar::SysPageFromMime(nullptr));
}

// A PAT file of `lineCount` lines filled with `fill` after its size words.
Bytes PatFile(std::uint16_t width, std::uint16_t lines, std::size_t lineCount, std::uint8_t fill) {
    // A byte holds two needles, so an odd width rounds up: width 5 takes three bytes a line.
    const std::size_t lineBytes = (width + 1u) / 2u;
    Bytes bytes(std::max<std::size_t>(lineBytes * (lineCount + 1), 4), fill);
    std::fill(bytes.begin(),
              bytes.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(lineBytes, 4)), 0);
    platform::storeLe16(bytes, 0, width);
    // `lines` is the height the file claims, while `lineCount` is what it really holds; tests let
    // them differ to get short files.
    platform::storeLe16(bytes, 2, lines);
    return bytes;
}

TEST(PatCanvas, LineOneIsTheBottomRowAndAnOddWidthDropsTheLastNibble) {
    Bytes file = PatFile(5, 2, 2, 0);  // three bytes a line, line 1 from byte 3
    file[4] = 0x12;                    // line 1: needles 2 and 3
    file[5] = 0x3F;                    // line 1: needle 4, the low nibble beyond the width
    file[6] = 0x40;                    // line 2: needle 0
    const std::optional<QImage> bitmap = velmar::DecodePatCanvas(file);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->size(), QSize(5, 2));
    EXPECT_EQ(bitmap->pixelIndex(2, 1), 1);
    EXPECT_EQ(bitmap->pixelIndex(3, 1), 2);
    EXPECT_EQ(bitmap->pixelIndex(4, 1), 3);
    EXPECT_EQ(bitmap->pixelIndex(0, 0), 4);
}

TEST(PatCanvas, AShortFileGivesTheWholeLinesItHolds) {
    // The size words claim ten lines, but two whole lines of four bytes follow, so the image is
    // two rows high and the single byte added next is ignored.
    Bytes file = PatFile(8, 10, 2, 0x11);
    file.push_back(0x11);  // a piece of line 3
    const std::optional<QImage> bitmap = velmar::DecodePatCanvas(file);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->size(), QSize(8, 2));
    EXPECT_EQ(bitmap->pixelIndex(7, 0), 1);
    // No image comes back when not even one whole line follows the size words, when the width is
    // 0, or when the size words themselves are cut off.
    EXPECT_FALSE(velmar::DecodePatCanvas(PatFile(8, 10, 0, 0)));
    EXPECT_FALSE(velmar::DecodePatCanvas(Bytes{0, 0, 10, 0, 1, 1}));
    EXPECT_FALSE(velmar::DecodePatCanvas(Bytes{8, 0, 1}));
    // Width 100 needs a size line of 50 bytes, and the file has four.
    EXPECT_FALSE(velmar::DecodePatCanvas(Bytes{100, 0, 10, 0})) << "shorter than its size line";
}

}  // namespace
