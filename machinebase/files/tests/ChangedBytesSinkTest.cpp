// What reaches the working copy when the new bytes are, or are not, the
// earlier file's.
#include "machinebase/files/ChangedBytesSink.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using stitchbed::ChangedBytesSink;

// Larger than a piece the sink reads the earlier file in, so that the cases
// cross from one piece to the next.
QByteArray PatternBytes() {
    QByteArray bytes(3 << 20, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

QByteArray WithByteChanged(QByteArray bytes, qsizetype at) {
    bytes[at] = static_cast<char>(bytes[at] + 1);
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
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    ChangedBytesSink sink(earlier, copy);
    constexpr qsizetype kWrite = 4099;
    for (qsizetype at = 0; at < bytes.size(); at += kWrite) {
        const QByteArray piece = bytes.mid(at, kWrite);
        EXPECT_EQ(sink.write(piece), piece.size());
    }
    EXPECT_TRUE(sink.finish()) << sink.errorString().toStdString();
    copy.close();
    SinkOutcome outcome{sink.unchanged(), vektest::readFile(copyPath)};
    QFile::remove(copyPath);
    return outcome;
}

TEST(ChangedBytesSink, WritesTheNewBytesWholeFromTheFirstOneThatDiffers) {
    const QString folder = vektest::scratchFolder();
    const QByteArray cells = PatternBytes();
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
        EXPECT_EQ(outcome.copy, c.unchanged ? QByteArray() : c.written);
    }
}

TEST(ChangedBytesSink, AnEarlierNameThatIsNoPlainFileCountsAsChanged) {
    const QString folder = vektest::scratchFolder();
    const QByteArray cells = PatternBytes().first(5000);
    const QString target = QDir(folder).filePath(u"P.BMP"_qs);
    const QString elsewhere = QDir(folder).filePath(u"cells"_qs);
    vektest::writeFile(elsewhere, cells);

    const SinkOutcome missing = ThroughSink(target, cells);
    EXPECT_FALSE(missing.unchanged);
    EXPECT_EQ(missing.copy, cells);

    ASSERT_TRUE(QFile::link(elsewhere, target));
    const SinkOutcome linked = ThroughSink(target, cells);
    EXPECT_FALSE(linked.unchanged) << "the set puts a file in place of a link";
    EXPECT_EQ(linked.copy, cells);
}

}  // namespace
