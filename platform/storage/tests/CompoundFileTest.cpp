/*
 * Runs the compound file writer and reader against each other: streams are written to a scratch
 * folder or to memory, read back and compared. The bytes of compoundFileBytes serve as the
 * reference that the file and archive paths have to match exactly. Other tests cut or patch such a
 * file, lower a bound or limit the file size, and then expect an error with a telling reason and,
 * for a failed save, the earlier file unchanged. Damage is placed by finding a directory entry
 * through its UTF-16 name and overwriting a field at a fixed offset from there.
 */
#include "platform/journal/Journal.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnwrittenPipe.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

using platform::CompoundFileReader;
using platform::CompoundStream;
using platform::kContentsStream;

namespace {

// Larger than every file these tests write.
constexpr qint64 kAnySize = 64 << 20;

// Bytes that differ from one 512-byte block to the next, so that a block
// read twice or out of order shows.
QByteArray patterned(qsizetype size, int seed) {
    // Without the `i >> 9` term every block would be the same, as 512 * 131 is a multiple of 256.
    // With it, seed 1 gives byte 0 the value 1 and byte 512 the value 2.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + (i >> 9) + seed) & 0xFF);
    }
    return bytes;
}

QString contents() {
    return kContentsStream.toString();
}

// Both sides of a comparison are sorted, so the tests do not depend on the order in which the
// reader lists the streams.
QStringList sortedNames(const std::vector<CompoundStream>& streams) {
    QStringList names;
    for (const CompoundStream& stream : streams) {
        names.append(stream.name);
    }
    names.sort();
    return names;
}

// Checks that the file at `path` holds exactly `streams`, no more and no fewer. A failed ASSERT
// leaves only this helper, so the calling test goes on.
void expectHolds(const QString& path, const std::vector<CompoundStream>& streams) {
    auto file = CompoundFileReader::open(path, kAnySize);
    ASSERT_TRUE(file) << file.error().toStdString();
    QStringList names = file->streamNames();
    names.sort();
    EXPECT_EQ(names, sortedNames(streams));
    for (const CompoundStream& stream : streams) {
        // The bound is the stream's exact size, so each read also shows that the bound itself is
        // still allowed; for an empty stream it is 0.
        auto bytes = file->readStream(stream.name, stream.bytes.size());
        ASSERT_TRUE(bytes) << bytes.error().toStdString();
        EXPECT_TRUE(*bytes == stream.bytes) << stream.name.toStdString();
    }
}

struct RoundTripCase {
    const char* name;
    std::vector<CompoundStream> streams;
};

// Streams under 4096 bytes are kept in the format's small blocks, the others in blocks of their
// own, so 4095, 4096 and 4097 bytes cover both sides of the limit. The other cases are an empty
// stream, a name of the full 31 units, a name outside ASCII and a stream of 12288 blocks.
TEST(CompoundFile, StreamsReadBackAsWritten) {
    const RoundTripCase cases[] = {
        {.name = "one small Contents stream", .streams = {{contents(), patterned(100, 1)}}},
        {.name = "an empty Contents stream", .streams = {{contents(), {}}}},
        {.name = "streams on both sides of the small-block limit",
         .streams = {{contents(), patterned(4096, 2)},
                     {u"Empty"_qs, {}},
                     {u"Below"_qs, patterned(4095, 3)},
                     {u"Above"_qs, patterned(4097, 4)},
                     {u"A name of thirty-one characters"_qs, patterned(1, 5)},
                     {u"图案"_qs, patterned(7, 6)}}},
        {.name = "a stream of several megabytes",
         .streams = {{contents(), patterned(6 << 20, 7)}, {u"Tail"_qs, patterned(10, 8)}}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = vektest::scratchFolder() + u"pattern.VEK"_qs;
        const auto written = platform::writeCompoundFile(path, c.streams);
        ASSERT_TRUE(written) << written.error().toStdString();
        expectHolds(path, c.streams);
        // The same streams go through the memory sink, which uses neither stdio nor a device; both
        // ways have to give the same bytes.
        const auto inMemory = platform::compoundFileBytes(c.streams);
        ASSERT_TRUE(inMemory);
        EXPECT_TRUE(vektest::readFile(path) == *inMemory) << "a file holds the bytes in memory";
    }
}

// `bytes` written into the archive in runs of 1 to 6000 bytes.
bool writeInRuns(platform::ArchiveWriter& archive, const QByteArray& bytes) {
    // The runs go 1, 8, 57, 400, 2801, 1608 and so on, so their ends fall at uneven places. `at`
    // moves by the old run before the next one is worked out, and the last run is clipped to what
    // is left. Empty `bytes` write nothing and still succeed.
    for (qsizetype at = 0, run = 1; at < bytes.size(); at += run, run = run * 7 % 6000 + 1) {
        archive.writeBytes(QByteArrayView(bytes).sliced(at, std::min(run, bytes.size() - at)));
    }
    return true;
}

// Writes a compound file into a new file at `path` with `first` written
// from its archive; the writer's answer and its reason.
std::pair<bool, QString> writeFromArchive(const QString& path, const platform::ArchiveStream& first,
                                          const std::vector<CompoundStream>& rest) {
    // Opening for writing empties a file left at `path` by an earlier call. The open is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QString problem;
    const bool written = platform::writeCompoundFileInto(file, first, rest, problem);
    // Closed before returning, so that the caller reads the finished file through its path.
    file.close();
    return {written, problem};
}

TEST(CompoundFile, AStreamWrittenFromItsArchiveGivesTheFileOfItsBytes) {
    const std::vector<CompoundStream> rest = {{u"Tail"_qs, patterned(10, 8)}};
    // The sizes cover an empty stream, both block kinds, exactly one drain piece, and three pieces
    // with one block and one byte over.
    for (const qsizetype size :
         {qsizetype{0}, qsizetype{100}, qsizetype{4097}, platform::ArchiveWriter::kDrainPieceBytes,
          3 * platform::ArchiveWriter::kDrainPieceBytes + 513}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = patterned(size, 9);
        const QString path = vektest::scratchFolder() + u"pattern.VEK"_qs;
        const auto [written, problem] = writeFromArchive(
            path,
            {contents(),
             [&bytes](platform::ArchiveWriter& archive) { return writeInRuns(archive, bytes); }},
            rest);
        ASSERT_TRUE(written) << problem.toStdString();
        // The reference holds the same streams in the same order, the archive's bytes first;
        // another order would give another file.
        std::vector<CompoundStream> all = {{contents(), bytes}};
        all.insert(all.end(), rest.begin(), rest.end());
        const auto inMemory = platform::compoundFileBytes(all);
        ASSERT_TRUE(inMemory);
        EXPECT_TRUE(vektest::readFile(path) == *inMemory);
    }
}

TEST(CompoundFile, AnArchiveStreamThatFailsOrClashesFailsTheFile) {
    const QString path = vektest::scratchFolder() + u"pattern.VEK"_qs;
    // The callback gives up after it has already put something into the archive. The error has to
    // name the stream, which addStream puts into its message.
    const auto [failed, why] = writeFromArchive(path,
                                                {contents(),
                                                 [](platform::ArchiveWriter& archive) {
                                                     archive.writeU32(1);
                                                     return false;
                                                 }},
                                                {});
    EXPECT_FALSE(failed);
    EXPECT_TRUE(why.contains(contents())) << why.toStdString();

    // The names differ only in case. They are checked before the callback runs, so the file stays
    // as empty as opening it left it.
    const auto [clashed, clash] =
        writeFromArchive(path, {contents(), [](platform::ArchiveWriter&) { return true; }},
                         {{u"CONTENTS"_qs, patterned(10, 1)}});
    EXPECT_FALSE(clashed);
    EXPECT_TRUE(clash.contains(u"given twice"_qs)) << clash.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 0) << "refused before anything is written";
}

TEST(CompoundFile, ASaveToTheSamePathReplacesTheWholeFile) {
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"pattern.VEK"_qs;
    const std::vector<CompoundStream> first = {{contents(), patterned(50000, 1)},
                                               {u"Other"_qs, patterned(300, 2)}};
    ASSERT_TRUE(platform::writeCompoundFile(path, first));
    // The second save is far smaller and lacks "Other", so a tail or a stream left over from the
    // first would show.
    const std::vector<CompoundStream> second = {{contents(), patterned(20, 3)}};
    ASSERT_TRUE(platform::writeCompoundFile(path, second));

    expectHolds(path, second);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"pattern.VEK"_qs})
        << "no temporary file is left behind";
}

TEST(CompoundFile, OpensOnlyARegularFileThatIsACompoundFile) {
    const QString folder = vektest::scratchFolder();
    // The broken samples are cut from one good file: `header.VEK` keeps only its first 512 bytes,
    // and `half.VEK` loses the directory and tables, which libgsf writes behind the stream's
    // blocks.
    auto whole = platform::compoundFileBytes(
        std::vector<CompoundStream>{{contents(), patterned(100000, 1)}});
    ASSERT_TRUE(whole);
    vektest::writeFile(folder + u"text.VEK"_qs, "Contents: not a compound file");
    vektest::writeFile(folder + u"empty.VEK"_qs, {});
    vektest::writeFile(folder + u"header.VEK"_qs, whole->left(512));
    vektest::writeFile(folder + u"half.VEK"_qs, whole->left(whole->size() / 2));
    // Opening a pipe that nobody writes to could wait forever, so the reader has to refuse it
    // without waiting.
    const vektest::UnwrittenPipe pipe(folder + u"pipe.VEK"_qs);
    ASSERT_TRUE(QDir(folder).mkdir(u"folder.VEK"_qs));

    for (const QString& name : {u"text.VEK"_qs, u"empty.VEK"_qs, u"header.VEK"_qs, u"half.VEK"_qs,
                                u"pipe.VEK"_qs, u"folder.VEK"_qs, u"missing.VEK"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const auto file = CompoundFileReader::open(folder + name, kAnySize);
        EXPECT_FALSE(file);
        // Whatever the cause, the message has to name the full path.
        EXPECT_TRUE(file.error().contains(folder + name)) << file.error().toStdString();
    }
}

TEST(CompoundFile, ReadsNoFileOrStreamBeyondItsBound) {
    const QString path = vektest::scratchFolder() + u"pattern.VEK"_qs;
    const QByteArray bytes = patterned(10000, 1);
    ASSERT_TRUE(
        platform::writeCompoundFile(path, std::vector<CompoundStream>{{contents(), bytes}}));
    const qint64 fileSize = QFileInfo(path).size();

    // Both bounds are inclusive. The file opens at its exact size and not at one byte less, and
    // the stream reads at 10000 bytes and not at 9999. The refused read leaves the reader usable
    // for the next one.
    EXPECT_FALSE(CompoundFileReader::open(path, fileSize - 1));
    auto file = CompoundFileReader::open(path, fileSize);
    ASSERT_TRUE(file) << file.error().toStdString();
    const auto beyond = file->readStream(kContentsStream, bytes.size() - 1);
    EXPECT_FALSE(beyond);
    EXPECT_TRUE(beyond.error().contains(u"more than"_qs)) << beyond.error().toStdString();
    const auto within = file->readStream(kContentsStream, bytes.size());
    ASSERT_TRUE(within) << within.error().toStdString();
    EXPECT_TRUE(*within == bytes);
}

TEST(CompoundFile, AStreamReadInPiecesGivesItsBytesAndOutlivesItsFile) {
    const QByteArray bytes = patterned(6 << 20, 9);
    const std::vector<CompoundStream> streams{{contents(), bytes}, {u"Tail"_qs, patterned(10, 3)}};
    const QString path = vektest::scratchFolder() + u"pattern.VEK"_qs;
    ASSERT_TRUE(platform::writeCompoundFile(path, streams));
    const auto inMemory = platform::compoundFileBytes(streams);
    ASSERT_TRUE(inMemory);
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "from the file" : "from bytes in memory");
        // An optional, because the stream is opened in the inner scope and has no default
        // constructor. The reader is gone when that scope ends, so the reads below work only if
        // the stream keeps its source alive.
        std::optional<platform::CompoundStreamInput> stream;
        {
            auto file = fromFile ? CompoundFileReader::open(path, kAnySize)
                                 : CompoundFileReader::fromBytes(*inMemory);
            ASSERT_TRUE(file) << file.error().toStdString();
            auto opened = file->openStream(kContentsStream, kAnySize);
            ASSERT_TRUE(opened) << opened.error().toStdString();
            stream.emplace(std::move(*opened));
        }
        ASSERT_EQ(stream->size(), bytes.size());
        QByteArray read;
        // The pieces go 1, 10, 91, 820, 7381, 66430, 597871, 880819 and so on, so reads start and
        // end inside blocks as well as across many of them. The last piece is clipped, since a
        // read that asks for more than is left fails.
        for (qsizetype piece = 1; read.size() < bytes.size(); piece = piece * 9 % 1500007 + 1) {
            QByteArray next(std::min(piece, bytes.size() - read.size()), Qt::Uninitialized);
            ASSERT_TRUE(stream->read(std::span(reinterpret_cast<std::uint8_t*>(next.data()),
                                               static_cast<std::size_t>(next.size()))));
            read += next;
        }
        EXPECT_TRUE(read == bytes);
        // The stream is used up here, so even a single byte has to be refused.
        std::array<std::uint8_t, 1> past{};
        EXPECT_FALSE(stream->read(past)) << "nothing past the end";
    }
}

// Offsets in a compound file's directory entry.
constexpr qsizetype kRightSiblingAt = 0x48;
// Both offsets count from the entry's first byte, which is also the first byte of its name. The
// fields there are four bytes long, lowest byte first.
constexpr qsizetype kStartBlockAt = 0x74;

// Where the directory entry of `name` begins: with the name in UTF-16.
qsizetype entryOf(const QByteArray& file, QStringView name) {
    // Searches for the name as it lies in this machine's memory, which matches the file on a
    // little-endian machine. Gives the first match, or -1 when there is none, so callers check the
    // result before they add an offset to it.
    return file.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2));
}

// A compound file holding one "Contents" stream of 10000 bytes.
QByteArray tenThousandBytesOfContents() {
    // 10000 bytes are past the small-block limit, so the stream has a chain of 20 ordinary blocks.
    // Gives an empty array when the file cannot be made.
    auto file =
        platform::compoundFileBytes(std::vector<CompoundStream>{{contents(), patterned(10000, 1)}});
    EXPECT_TRUE(file) << file.error().toStdString();
    return file ? *file : QByteArray();
}

TEST(CompoundFile, AMissingOrDamagedStreamIsAnError) {
    QByteArray damaged = tenThousandBytesOfContents();
    const qsizetype entry = entryOf(damaged, kContentsStream);
    ASSERT_GE(entry, 0);
    // The stream's chain of blocks now ends before it starts.
    damaged.replace(entry + kStartBlockAt, 4, QByteArray::fromHex("FEFFFFFF"));

    // The file still opens, since only one entry's start block has changed and the entry still
    // claims 10000 bytes. The damage shows when the content is read.
    auto file = CompoundFileReader::fromBytes(damaged);
    ASSERT_TRUE(file) << file.error().toStdString();
    const auto broken = file->readStream(kContentsStream, kAnySize);
    EXPECT_FALSE(broken);
    EXPECT_TRUE(broken.error().contains(u"damaged"_qs)) << broken.error().toStdString();
    const auto missing = file->readStream(u"Missing", kAnySize);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(u"\"Missing\""_qs)) << missing.error().toStdString();
    // Opened in pieces, the stream fails the read that meets its blocks.
    auto opened = file->openStream(kContentsStream, kAnySize);
    ASSERT_TRUE(opened) << opened.error().toStdString();
    // The size comes from the directory entry, so it is known although no block can be reached.
    std::vector<std::uint8_t> all(static_cast<std::size_t>(opened->size()));
    EXPECT_FALSE(opened->read(all));
    EXPECT_FALSE(file->openStream(u"Missing", kAnySize));
}

// libgsf trips its own assertions over a file cut short; they are logged,
// and the terminal stays quiet.
TEST(CompoundFile, ACutFileIsRefusedWithoutLibraryChatter) {
    const QByteArray whole = tenThousandBytesOfContents();
    // The journal may already hold messages from earlier tests, so only what is added after this
    // point is searched.
    const qsizetype journalBefore = vektest::readFile(platform::journalFilePath()).size();
    std::vector<qsizetype> read;
    testing::internal::CaptureStderr();
    // Tries each cut on a block boundary, from the header alone to one block short of the whole.
    // Refusing the file and refusing the stream both count as a refusal; only a successful read is
    // noted.
    for (qsizetype cut = 512; cut < whole.size(); cut += 512) {
        auto file = CompoundFileReader::fromBytes(whole.left(cut));
        if (file && file->readStream(kContentsStream, kAnySize)) {
            read.push_back(cut);
        }
    }
    const std::string chatter = testing::internal::GetCapturedStderr();
    // The message is built only when the check fails, so `front` is never called on an empty
    // vector.
    EXPECT_TRUE(read.empty()) << "read when cut at " << read.front();
    EXPECT_EQ(chatter, "");
    EXPECT_TRUE(
        vektest::readFile(platform::journalFilePath()).mid(journalBefore).contains("libgsf"));
}

// libgsf would lose the root's siblings, with the memory they take, and find
// no stream in the root.
TEST(CompoundFile, ARootWithSiblingsIsDamaged) {
    QByteArray damaged = tenThousandBytesOfContents();
    const qsizetype root = entryOf(damaged, u"Root Entry");
    ASSERT_GE(root, 0);
    // Writes 1, lowest byte first, as the root's right sibling: entry 1 is the "Contents" stream
    // that follows the root. Unlike a bad start block, this has to fail when the file is opened.
    damaged.replace(root + kRightSiblingAt, 4, QByteArray::fromHex("01000000"));

    const auto file = CompoundFileReader::fromBytes(damaged);
    EXPECT_FALSE(file);
    EXPECT_TRUE(file.error().contains(u"damaged"_qs)) << file.error().toStdString();
}

TEST(CompoundFile, AFailedWriteLeavesTheEarlierFile) {
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"pattern.VEK"_qs;
    const std::vector<CompoundStream> earlier = {{contents(), patterned(100, 1)}};
    ASSERT_TRUE(platform::writeCompoundFile(path, earlier));
    {
        // The limit of 64 KiB stops the write of 1 MiB partway. It ends with this scope, before
        // the earlier file is checked.
        const vektest::FileSizeLimit limit(64 * 1024);
        const auto written = platform::writeCompoundFile(
            path, std::vector<CompoundStream>{{contents(), patterned(1 << 20, 2)}});
        EXPECT_FALSE(written);
        // The reason has to carry the path and the system's own text for EFBIG, not a general
        // write error.
        EXPECT_TRUE(written.error().contains(path) &&
                    written.error().contains(qt_error_string(EFBIG)))
            << written.error().toStdString();
    }
    expectHolds(path, earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"pattern.VEK"_qs})
        << "no temporary file is left behind";

    // A save does not create missing folders; it fails and leaves none behind.
    const QString elsewhere = folder + u"missing/pattern.VEK"_qs;
    EXPECT_FALSE(platform::writeCompoundFile(elsewhere, earlier));
    EXPECT_FALSE(QFile::exists(folder + u"missing"_qs));
}

TEST(CompoundFile, RefusesStreamNamesTheFormatCannotHold) {
    const QString path = vektest::scratchFolder() + u"pattern.VEK"_qs;
    // One set for each rule: empty, 32 units, the four forbidden characters, and two names that
    // differ only in case.
    const std::vector<std::vector<QString>> nameSets = {
        {u""_qs},
        {u"A name of thirty-two characters."_qs},
        {u"a/b"_qs},
        {u"a\\b"_qs},
        {u"a:b"_qs},
        {u"a!b"_qs},
        {contents(), u"CONTENTS"_qs},
    };
    for (const std::vector<QString>& names : nameSets) {
        std::vector<CompoundStream> streams;
        for (const QString& name : names) {
            streams.push_back({name, patterned(10, 1)});
        }
        SCOPED_TRACE(names.back().toStdString());
        const auto written = platform::writeCompoundFile(path, streams);
        EXPECT_FALSE(written);
        EXPECT_FALSE(written.error().isEmpty());
        // The path is shared by all the sets, so this also shows that each one starts without a
        // file.
        EXPECT_FALSE(QFile::exists(path));
    }
}

}  // namespace

// How large a file will be is known before it is written, never too small
// and at most a few blocks too large, also past the sizes whose allocation
// tables no longer fit the header.
TEST(CompoundFile, TheMostAFileTakesIsKnownBeforeItIsWritten) {
    // The header lists 109 table blocks of 128 entries, each entry standing for a block of 512
    // bytes: 7143424 bytes in all. The sizes below run from zero to well past that, so the bound
    // is worked out with and without further tables.
    constexpr qint64 kTablesInHeaderCover = qint64{109} * 128 * 512;
    for (const qint64 main :
         {qint64{0}, qint64{1}, qint64{4095}, qint64{4096}, qint64{4097}, qint64{65536},
          kTablesInHeaderCover - 4096, kTablesInHeaderCover + 512 * 1024, qint64{24} << 20}) {
        for (const int smallStreams : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << main << " bytes and " << smallStreams << " more");
            std::vector<CompoundStream> streams{{contents(), QByteArray(main, 'c')}};
            qint64 bytes = main;
            for (int k = 0; k < smallStreams; ++k) {
                // The added streams hold 100, 1100 and 2100 bytes, all of them small-block
                // streams.
                streams.push_back({u"S%1"_qs.arg(k), QByteArray(100 + 1000 * k, 's')});
                bytes += streams.back().bytes.size();
            }
            const auto file = platform::compoundFileBytes(streams);
            ASSERT_TRUE(file) << file.error().toStdString();
            // For 24 MiB alone, 49156 blocks are listed. The tables settle at 388, with 3 more to
            // list those past the header's 109; with the header that makes 49548 blocks, or
            // 25368576 bytes.
            const qint64 most =
                platform::compoundFileBytesAtMost(bytes, static_cast<qint64>(streams.size()));
            EXPECT_LE(file->size(), most);
            // The slack is four blocks and three more for each stream, so 3584 bytes for a single
            // stream.
            EXPECT_LE(most - file->size(), 512 * (4 + 3 * static_cast<qint64>(streams.size())));
        }
    }
}
