// What reaches the working copy when the new bytes are, or are not, the
// earlier file's.
#include "machinebase/files/ChangedBytesSink.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using stitchbed::ChangedBytesSink;

// Larger than a piece the sink reads the earlier file in, so that the cases
// cross from one piece to the next.
QByteArray PatternBytes() {
    QByteArray bytes(3 << 20, '\0');
    // The values repeat every 251 bytes, which does not divide the 1 MiB piece, so bytes taken
    // from the wrong piece would not match.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

QByteArray WithByteChanged(QByteArray bytes, qsizetype at) {
    bytes[at] = static_cast<char>(bytes[at] + 1);
    return bytes;
}

QByteArray WithBytesChangedEvery(QByteArray bytes, qsizetype step) {
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        // Moved in and out, so that the 3 MiB are not copied again for each changed byte.
        bytes = WithByteChanged(std::move(bytes), at);
    }
    return bytes;
}

struct SinkOutcome {
    bool unchanged;
    QByteArray copy;
};

// Writes `bytes` through a sink over `earlier` in pieces that are no whole
// part of the earlier file's pieces.
SinkOutcome ThroughSink(const QString& earlier, const QByteArray& bytes) {
    const QString copyPath = earlier + u".part"_qs;
    QFile copy(copyPath);
    // NewOnly fails on a copy left by an earlier case, hence the removal at the end.
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    ChangedBytesSink sink(earlier, copy);
    // With this size the write at 1045245 crosses the end of the first piece: 3331 of its bytes
    // are compared with that piece and 768 with the next.
    constexpr qsizetype kWrite = 4099;
    for (qsizetype at = 0; at < bytes.size(); at += kWrite) {
        const QByteArray piece = bytes.mid(at, kWrite);
        EXPECT_EQ(sink.write(piece), piece.size());
    }
    EXPECT_TRUE(sink.finish()) << sink.errorString().toStdString();
    // Closed before it is read back, so that bytes QFile still buffers reach the file.
    copy.close();
    SinkOutcome outcome{sink.unchanged(), vektest::readFile(copyPath)};
    QFile::remove(copyPath);
    return outcome;
}

TEST(ChangedBytesSink, WritesTheNewBytesWholeFromTheFirstOneThatDiffers) {
    const QString folder = vektest::scratchFolder();
    const QByteArray cells = PatternBytes();
    // None of these cases makes the sink diverge before finish(), as at most ten bytes are held. A
    // changed byte is a run of one, the ten added bytes are a run past the earlier end, and a new
    // file that ends earlier holds nothing and is told apart by its size alone.
    const struct {
        const char* name;
        QByteArray earlier;
        QByteArray written;
        bool unchanged;
    } cases[] = {
        {.name = "the same bytes", .earlier = cells, .written = cells, .unchanged = true},
        {.name = "no bytes, as before", .earlier = {}, .written = {}, .unchanged = true},
        {.name = "a byte changed past the first piece",
         .earlier = cells,
         .written = WithByteChanged(cells, (1 << 20) + 5),
         .unchanged = false},
        {.name = "the last byte changed",
         .earlier = cells,
         .written = WithByteChanged(cells, cells.size() - 1),
         .unchanged = false},
        {.name = "bytes added at the end",
         .earlier = cells.first(cells.size() - 10),
         .written = cells,
         .unchanged = false},
        {.name = "the new file ends earlier",
         .earlier = cells,
         .written = cells.first(cells.size() - 10),
         .unchanged = false},
        {.name = "no bytes where there were some",
         .earlier = cells.first(10),
         .written = {},
         .unchanged = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString earlier = QDir(folder).filePath(u"P.BMP"_qs);
        vektest::writeFile(earlier, c.earlier);
        const SinkOutcome outcome = ThroughSink(earlier, c.written);
        EXPECT_EQ(outcome.unchanged, c.unchanged);
        // Otherwise the copy must hold all the new bytes, those that matched included.
        EXPECT_EQ(outcome.copy, c.unchanged ? QByteArray() : c.written);
    }
}

// One write of a writer that seeks: `bytes` at `at`.
struct Placed {
    qsizetype at;
    QByteArray bytes;
};

// The file that `writes` leave, as a file on disk takes them.
QByteArray Placing(const std::vector<Placed>& writes) {
    QByteArray file;
    for (const Placed& write : writes) {
        // A write past the end leaves zeros in the gap; one inside the file changes only its own
        // bytes.
        if (file.size() < write.at + write.bytes.size()) {
            file.resize(write.at + write.bytes.size(), '\0');
        }
        file.replace(write.at, write.bytes.size(), write.bytes);
    }
    return file;
}

// The header with room in place of the fields at 44 and from 60 on: the
// bytes between them are its own.
QByteArray WithFieldsAsRoom(QByteArray header) {
    // Bytes 52 to 59 stay as they are: eight matching ones, fewer than the 64 that would end a
    // run, so the sink holds them together with the fields around them.
    header.replace(44, 8, QByteArray(8, '\0'));
    header.replace(60, header.size() - 60, QByteArray(header.size() - 60, '\0'));
    return header;
}

// A writer that leaves room for a header, writes the body and then comes
// back for the header, as the compound file writer does.
TEST(ChangedBytesSink, TakesSeeksAndHoldsBytesThatDifferUntilWrittenAgain) {
    const QString folder = vektest::scratchFolder();
    const QByteArray cells = PatternBytes();
    const QByteArray header = cells.first(512);
    const QByteArray body = cells.sliced(512);
    const QByteArray room(512, '\0');
    // With the fields written again, the held run from 44 to 511 loses 44 to 51 and then 60
    // onwards; what is left, 52 to 59, matches and is dropped by finish(). With 40 to 47 left as
    // room, those eight bytes stay held and still differ at the end. The 768 changed bytes, 4096
    // apart, pass the limit of 256 runs in the middle of the body write. The gap case diverges on
    // the write at 600, as the end is then 512.
    const struct {
        const char* name;
        std::vector<Placed> writes;
        bool unchanged;
    } cases[] = {
        {.name = "the header written last, as before",
         .writes = {{0, room}, {512, body}, {0, header}},
         .unchanged = true},
        {.name = "only the header's fields written again",
         .writes = {{0, WithFieldsAsRoom(header)},
                    {512, body},
                    {44, header.sliced(44, 8)},
                    {60, header.sliced(60)}},
         .unchanged = true},
        {.name = "the room never filled", .writes = {{0, room}, {512, body}}, .unchanged = false},
        {.name = "one field of the header left as room",
         .writes = {{0, room}, {512, body}, {0, header.first(40)}, {48, header.sliced(48)}},
         .unchanged = false},
        {.name = "a body byte changed behind the header",
         .writes = {{0, room}, {512, WithByteChanged(body, 3 << 19)}, {0, header}},
         .unchanged = false},
        {.name = "more runs changed than are held",
         .writes = {{0, room}, {512, WithBytesChangedEvery(body, 4096)}, {0, header}},
         .unchanged = false},
        {.name = "a gap left past the end",
         .writes = {{0, header}, {600, cells.sliced(600)}},
         .unchanged = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString earlier = QDir(folder).filePath(u"P.VEK"_qs);
        // The earlier file is the finished one, header included, so room written over its start
        // differs until the header is back.
        vektest::writeFile(earlier, cells);
        const QString copyPath = earlier + u".part"_qs;
        QFile copy(copyPath);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        ChangedBytesSink sink(earlier, copy);
        for (const Placed& write : c.writes) {
            ASSERT_TRUE(sink.seek(write.at));
            ASSERT_EQ(sink.write(write.bytes), write.bytes.size());
        }
        ASSERT_TRUE(sink.finish()) << sink.errorString().toStdString();
        copy.close();
        EXPECT_EQ(sink.unchanged(), c.unchanged);
        // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of cells.
        EXPECT_TRUE(vektest::readFile(copyPath) ==
                    (c.unchanged ? QByteArray() : Placing(c.writes)));
        QFile::remove(copyPath);
    }
}

TEST(ChangedBytesSink, AnEarlierNameThatIsNoPlainFileCountsAsChanged) {
    const QString folder = vektest::scratchFolder();
    const QByteArray cells = PatternBytes().first(5000);
    const QString target = QDir(folder).filePath(u"P.BMP"_qs);
    const QString elsewhere = QDir(folder).filePath(u"cells"_qs);
    vektest::writeFile(elsewhere, cells);

    // With nothing at the target there is nothing to compare: both writes, of 4099 and 901 bytes,
    // go straight to the copy.
    const SinkOutcome missing = ThroughSink(target, cells);
    EXPECT_FALSE(missing.unchanged);
    EXPECT_EQ(missing.copy, cells);

    // The link leads to the very same bytes, so only its being a link can make the outcome a
    // changed file.
    ASSERT_TRUE(QFile::link(elsewhere, target));
    const SinkOutcome linked = ThroughSink(target, cells);
    EXPECT_FALSE(linked.unchanged) << "the set puts a file in place of a link";
    EXPECT_EQ(linked.copy, cells);
}

}  // namespace
