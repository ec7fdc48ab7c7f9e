/*
 * Checks how a row that uses user micros is split into sub-rows, and two small lookup rules of the
 * row loop. `MicroFile` builds a micro file in memory and `Read` takes one record out of it
 * through a Qt device. The record then counts the lines a row needs and gives the colours on each.
 */
#include "cntcompiler/routine/RowLoop.h"
#include "cntcompiler/routine/UserMicroRecord.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <vector>

namespace pellok {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t LineBytes = UserMicroRecord::LineBytes;
constexpr std::size_t RecordBytes = UserMicroRecord::LineCount * LineBytes;

// A user-micro file whose record `number` has `colour` on the given lines
// of micro `micro`.
struct MicroFile {
    explicit MicroFile(int records) : bytes(static_cast<qsizetype>(RecordBytes) * records, '\0') {}

    MicroFile& Knit(int number, int micro, std::initializer_list<int> lines, char colour = 1) {
        for (const int line : lines) {
            // Records follow one another, each made of lines of `LineBytes`, with one byte per
            // micro in a line. Row colour 125 asks for micro 5, and 126 for micro 6.
            bytes[static_cast<qsizetype>(RecordBytes) * number +
                  static_cast<qsizetype>(LineBytes) * line + micro] = colour;
        }
        return *this;
    }
    MicroFile& EndAt(int number, int line) {
        bytes[static_cast<qsizetype>(RecordBytes) * number +
              static_cast<qsizetype>(LineBytes) * line + 110] = 1;
        return *this;
    }

    UserMicroRecord Read(int number) {
        // The device lives only for this call, so the record has to hold its own bytes. After a
        // later `Knit` or `EndAt` the file must be read again.
        QBuffer device(&bytes);
        EXPECT_TRUE(device.open(QIODevice::ReadOnly));
        return UserMicroRecord::Read(&device, number);
    }

    QByteArray bytes;
};

TEST(UserMicroRecord, SubRowsFollowTheDeepestLineOfTheRowsMicros) {
    MicroFile file(2);
    file.Knit(1, 5, {0, 1, 2, 3}).Knit(1, 6, {0, 1});
    const UserMicroRecord record = file.Read(1);
    struct Case {
        const char* what;
        Bytes row;
        int lines;
        bool endMarked;
    };
    const Case cases[] = {
        {"no micro colour", {1, 2, 3, 119, 184}, 0, false},
        {"micro 125 to line 3", {1, 125, 1}, 4, false},
        {"micros 125 and 126 take the deeper", {126, 125}, 4, false},
        {"micro 126 alone", {126, 1}, 2, false},
        {"a micro without lines", {127}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto subRows = record.CountSubRows(c.row);
        EXPECT_EQ(subRows.lines, c.lines);
        EXPECT_EQ(subRows.endMarked, c.endMarked);
    }

    file.EndAt(1, 1);
    const auto marked = file.Read(1).CountSubRows(Bytes{125});
    EXPECT_EQ(marked.lines, 2);
    EXPECT_TRUE(marked.endMarked);
    // The end mark counts only for a row that has a micro to expand.
    EXPECT_EQ(file.Read(1).CountSubRows(Bytes{1}).lines, 0);
}

TEST(UserMicroRecord, ReadingPastTheFileLeavesZeros) {
    MicroFile file(1);
    file.Knit(0, 5, {0});
    EXPECT_EQ(file.Read(0).CountSubRows(Bytes{125}).lines, 1);
    EXPECT_EQ(file.Read(3).CountSubRows(Bytes{125}).lines, 0);
    EXPECT_EQ(UserMicroRecord::Read(nullptr, 0).CountSubRows(Bytes{125}).lines, 0);

    QByteArray half = file.bytes.left(static_cast<qsizetype>(LineBytes) / 2);
    QBuffer shortFile(&half);
    ASSERT_TRUE(shortFile.open(QIODevice::ReadOnly));
    // Half a line still reaches byte 5: what a short read delivers is kept.
    EXPECT_EQ(UserMicroRecord::Read(&shortFile, 0).LineAt(0)[5], 1);
}

TEST(UserMicroRecord, ColoursOnALineReplaceOnlyMicroColours) {
    MicroFile file(1);
    file.Knit(0, 5, {0}, 7).Knit(0, 5, {1}, 8);
    const UserMicroRecord record = file.Read(0);
    const Bytes row{1, 125, 2, 125};
    Bytes out(row.size());
    record.ColoursOnLine(row, 0, true, out);
    EXPECT_EQ(out, (Bytes{1, 7, 2, 7}));
    record.ColoursOnLine(row, 1, false, out);
    EXPECT_EQ(out, (Bytes{0, 8, 0, 8}));
}

TEST(RowLoop, KnitModesComeFromModeAndSubKind) {
    struct Case {
        int mode;
        int subKind;
        std::optional<int> knitMode;
    };
    // Mode 81 needs a sub kind from 1 to 3, and 91 needs 1 or 2; other pairs of theirs give no
    // knit mode rather than a default.
    const Case cases[] = {
        {0, 0, std::nullopt}, {21, 0, 21},           {31, 5, 31},           {61, 0, 61},
        {91, 1, 91},          {91, 2, 191},          {91, 0, std::nullopt}, {81, 1, 81},
        {81, 2, 181},         {81, 3, 182},          {81, 0, std::nullopt}, {81, 4, std::nullopt},
        {1, 0, std::nullopt}, {71, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowLoop::KnitModeOf(c.mode, c.subKind), c.knitMode) << c.mode << "/" << c.subKind;
    }
}

TEST(RowLoop, CarrierColumnValuesElevenToEighteenNameCarriersNineToSixteen) {
    // From 11 to 18 two is taken off, so 9 and 11 both name carrier 9; 19 is past that range and
    // stays 19.
    for (const auto& [value, carrier] :
         {std::pair{0, 0}, std::pair{3, 3}, std::pair{9, 9}, std::pair{10, 10}, std::pair{11, 9},
          std::pair{12, 10}, std::pair{18, 16}, std::pair{19, 19}}) {
        EXPECT_EQ(RowLoop::CarrierOfColumnValue(value), carrier) << value;
    }
}

}  // namespace
}  // namespace pellok
