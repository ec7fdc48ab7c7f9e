/*
 * Checks the archive's byte format from both sides: the writer's output is compared with literal
 * bytes, the reader is fed literal bytes, and round trips join the two. Further tests send the
 * same records through memory and through callbacks, a drain that takes the writer's pieces and a
 * source that fills the reader's, and expect equal bytes and values. ExactBuffer and ArraySource
 * wrap test bytes and must outlive the readers they give out. WriteMixedRecords and
 * ReadMixedRecords mirror each other and must be changed together. The last tests put archives and
 * plain bytes into scratch files and cover size limits, replacement and failed writes.
 */
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnwrittenPipe.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <utility>
#include <vector>

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

namespace {

// An exact-size copy outside any QByteArray, so that a read past its end is
// caught by AddressSanitizer instead of landing in spare capacity.
class ExactBuffer {
public:
    explicit ExactBuffer(const QByteArray& bytes) : m_bytes(bytes.begin(), bytes.end()) {}
    // fromRawData shares the vector's memory without copying it, so the reader is valid only while
    // this object lives.
    ArchiveReader reader() const {
        return ArchiveReader(QByteArray::fromRawData(m_bytes.data(), qsizetype(m_bytes.size())));
    }

private:
    std::vector<char> m_bytes;
};

// A text of `length` units whose two bytes differ in every unit, so that a
// swapped byte order shows.
QString sampleText(qsizetype length) {
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i) {
        // The units run from U+4E00 to U+4EFF and then start over, so a text of 300 ends with its
        // first 44 units again. A lost or repeated unit shows as a break in that run.
        text.append(QChar(char16_t(0x4E00 + i % 0x100)));
    }
    return text;
}

// Hands over the bytes of an array in order, as a file's stream would, and
// notes what it was asked for; it fails every request after `failAfter`.
class ArraySource {
public:
    explicit ArraySource(QByteArray bytes, std::size_t failAfter = SIZE_MAX)
        : m_bytes(std::move(bytes)), m_failAfter(failAfter) {}

    // The callback holds `this`, so the source must stay alive and in place as long as the reader
    // is used. The size handed over beside it lets the reader know how much remains without asking
    // the source.
    ArchiveReader reader() {
        return ArchiveReader(
            [this](std::span<std::uint8_t> bytes) {
                // The count rises before the checks, so a refused request is counted too: with a
                // failAfter of 2 the third request returns false and requests() gives 3. A request
                // for more than is left is refused whole, with nothing copied.
                if (++m_requests > m_failAfter ||
                    bytes.size() > static_cast<std::size_t>(m_bytes.size() - m_handed)) {
                    return false;
                }
                std::copy_n(m_bytes.constData() + m_handed, bytes.size(), bytes.begin());
                m_handed += static_cast<qsizetype>(bytes.size());
                // The span is kept for its address and length alone. The memory behind it belongs
                // to the reader or its caller and may be gone later, so it must not be read
                // through this list.
                m_filled.push_back(bytes);
                return true;
            },
            m_bytes.size());
    }
    std::size_t requests() const { return m_requests; }
    // Whether the source was asked, at once, to fill more than a piece of
    // `block` up to its end.
    bool filledStraight(std::span<const std::uint8_t> block) const {
        // Comparing end addresses tells a direct fill from one that went through the reader's own
        // buffer. The start may differ, because the reader first uses up the bytes it already
        // holds and has the source fill only the rest of the block.
        return std::any_of(m_filled.begin(), m_filled.end(), [&](std::span<std::uint8_t> filled) {
            return filled.data() + filled.size() == block.data() + block.size() &&
                   filled.size() > std::size_t{ArchiveReader::kFillPieceBytes};
        });
    }
    std::size_t largestRequest() const {
        std::size_t largest = 0;
        for (const std::span<std::uint8_t> filled : m_filled) {
            largest = std::max(largest, filled.size());
        }
        return largest;
    }

private:
    QByteArray m_bytes;
    std::size_t m_failAfter;
    qsizetype m_handed = 0;
    std::size_t m_requests = 0;
    // The granted requests only, so largestRequest() leaves refused ones out.
    std::vector<std::span<std::uint8_t>> m_filled;
};

// Runs `read` and hands back the cause of the ArchiveError it throws. An exception of another type
// passes through and fails the test by itself.
ArchiveError::Cause causeOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ArchiveError& error) {
        return error.cause();
    }
    ADD_FAILURE() << "no ArchiveError thrown";
    // The failure is already recorded, so this value merely satisfies the return type; a test that
    // expects BadFormat still fails.
    return ArchiveError::Cause::BadFormat;
}

}  // namespace

TEST(Archive, NumbersAreLittleEndianOfExactWidthAndRoundTrip) {
    ArchiveWriter writer;
    writer.writeU8(0xAB);
    writer.writeU16(0x1234);
    writer.writeI16(-2);
    writer.writeU32(0xDEADBEEF);
    writer.writeI32(-2);
    writer.writeU64(0x0102030405060708);
    writer.writeI64(std::numeric_limits<std::int64_t>::min());
    writer.writeDouble(1.0);
    writer.writeDouble(-0.1);
    writer.writeRect({1, -2, 0x300, 4});
    // A round trip alone would also pass if writer and reader shared a wrong byte order or width,
    // so the bytes are spelled out: 0x1234 becomes 34 12, and -2 becomes fe ff in 16 bits but fe
    // ff ff ff in 32.
    EXPECT_EQ(writer.data().toHex(' '),
              "ab 34 12 fe ff ef be ad de fe ff ff ff 08 07 06 05 04 03 02 01 "
              "00 00 00 00 00 00 00 80 00 00 00 00 00 00 f0 3f 9a 99 99 99 99 99 b9 bf "
              "01 00 00 00 fe ff ff ff 00 03 00 00 04 00 00 00");

    ArchiveReader reader(writer.data());
    EXPECT_EQ(reader.readU8(), 0xAB);
    EXPECT_EQ(reader.readU16(), 0x1234);
    EXPECT_EQ(reader.readI16(), -2);
    EXPECT_EQ(reader.readU32(), 0xDEADBEEF);
    EXPECT_EQ(reader.readI32(), -2);
    EXPECT_EQ(reader.readU64(), 0x0102030405060708u);
    EXPECT_EQ(reader.readI64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(reader.readDouble(), 1.0);
    EXPECT_EQ(reader.readDouble(), -0.1);
    const platform::Rect rect = reader.readRect();
    // Four different values, so that two swapped edges would show.
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}),
              (std::array<std::int32_t, 4>{1, -2, 0x300, 4}));
    EXPECT_TRUE(reader.atEnd());
}

TEST(Archive, StartTagIsTheExactWideStringRecord) {
    ArchiveWriter writer;
    writer.writeString(u"START");
    // The mark FF FE FF comes first, then the length 05, counted in UTF-16 units and not in bytes,
    // then ten bytes of text without a terminator. fromHex skips the space.
    EXPECT_EQ(writer.data(), QByteArray::fromHex("FFFEFF05530054004100520054 00"));
}

// Up to 254 units the length is one byte. From 255 on, FF announces a 16-bit length, and from
// 65534 on, FF FFFF announces a 32-bit one. The cases sit on both sides of each edge: 65533 is
// written as FDFF, while 65534 already takes the long form FEFF0000.
TEST(Archive, StringLengthPrefixChangesFormAtEachBoundary) {
    const struct {
        qsizetype length;
        const char* prefix;
    } cases[] = {
        {0, "FFFEFF 00"},
        {254, "FFFEFF FE"},
        {255, "FFFEFF FF FF00"},
        {65533, "FFFEFF FF FDFF"},
        {65534, "FFFEFF FF FFFF FEFF0000"},
        {70000, "FFFEFF FF FFFF 70110100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text = sampleText(c.length);
        ArchiveWriter writer;
        writer.writeString(text);
        const QByteArray prefix = QByteArray::fromHex(c.prefix);
        EXPECT_EQ(writer.data().first(prefix.size()), prefix);
        // The text takes two bytes a unit: 254 units make 4 + 508 = 512 bytes.
        EXPECT_EQ(writer.data().size(), prefix.size() + 2 * c.length);

        ArchiveReader reader(writer.data());
        EXPECT_EQ(reader.readString(), text);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(Archive, NullStringIsWrittenAsTheEmptyString) {
    ArchiveWriter writer;
    writer.writeString(QString());
    EXPECT_EQ(writer.data(), QByteArray::fromHex("FFFEFF00"));
}

TEST(Archive, WideStringKeepsByteOrderMarksAndSurrogatePairs) {
    // A decoder that honours byte order marks could drop the leading U+FEFF or take U+FFFE for a
    // sign of swapped bytes. The units have to pass through as plain data, the two halves of the
    // surrogate pair included.
    const QString text = u"\uFEFF\u4E2D\U0001F600\uFFFE"_qs;
    ArchiveWriter writer;
    writer.writeString(text);
    ArchiveReader reader(writer.data());
    EXPECT_EQ(reader.readString(), text);
}

// Prefixes the framework reads although our writer never makes them.
TEST(Archive, ReaderAcceptsEveryLengthFormOfTheFramework) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"wide, u16 length not minimal", QByteArray::fromHex("FFFEFF FF 0200 41004200"), u"AB"_qs},
        {"wide, u32 length", QByteArray::fromHex("FFFEFF FF FFFF 01000000 4100"), u"A"_qs},
        {"wide, u64 length", QByteArray::fromHex("FFFEFF FF FFFF FFFFFFFF 0100000000000000 4100"),
         u"A"_qs},
        {"wide, u16 length 0xFFFE",
         QByteArray::fromHex("FFFEFF FF FEFF") + QByteArray(2 * 0xFFFE, 'a'),
         QString(0xFFFE, QChar(0x6161))},
        {"single-byte, byte length", QByteArray::fromHex("04 D6D0CEC4"), u"中文"_qs},
        {"single-byte, u16 length", QByteArray::fromHex("FF 0300 616263"), u"abc"_qs},
        {"single-byte, u32 length", QByteArray::fromHex("FF FFFF 02000000 D6D0"), u"中"_qs},
        {"single-byte, invalid pair", QByteArray::fromHex("04 41812042"), u"A\uFFFD B"_qs},
        {"single-byte, empty", QByteArray::fromHex("00"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExactBuffer buffer(c.bytes);
        ArchiveReader reader = buffer.reader();
        EXPECT_EQ(reader.readString(), c.text);
        EXPECT_TRUE(reader.atEnd());
    }
}

// Several cases fail only after part of the record has been read, such as a whole length prefix or
// three edges of a rectangle. The position must still return to the start of the record, not stay
// at the field that ran short.
TEST(Archive, TruncatedInputFailsWithEndOfFileAndKeepsThePosition) {
    const struct {
        const char* name;
        const char* hex;
        std::function<void(ArchiveReader&)> read;
    } cases[] = {
        {"empty", "", [](ArchiveReader& r) { r.readU8(); }},
        {"mid u16", "01", [](ArchiveReader& r) { r.readU16(); }},
        {"mid u32", "010203", [](ArchiveReader& r) { r.readU32(); }},
        {"mid double", "01020304050607", [](ArchiveReader& r) { r.readDouble(); }},
        {"mid rectangle", "0100000002000000 03000000 040000",
         [](ArchiveReader& r) { r.readRect(); }},
        {"mid wide mark", "FFFE", [](ArchiveReader& r) { r.readString(); }},
        {"mid u16 length", "FFFEFF FF 01", [](ArchiveReader& r) { r.readString(); }},
        {"mid u32 length", "FFFEFF FF FFFF 010000", [](ArchiveReader& r) { r.readString(); }},
        {"mid wide text", "FFFEFF 03 4100 4200 43", [](ArchiveReader& r) { r.readString(); }},
        {"mid single-byte text", "05 414243", [](ArchiveReader& r) { r.readString(); }},
        {"huge u32 length", "FFFEFF FF FFFF FEFFFFFF 4100",
         [](ArchiveReader& r) { r.readString(); }},
        {"huge u64 length", "FFFEFF FF FFFF FFFFFFFF FFFFFFFFFFFFFFFF 4100",
         [](ArchiveReader& r) { r.readString(); }},
        {"u64 length overflowing when doubled", "FFFEFF FF FFFF FFFFFFFF 0100000000000080 4100",
         [](ArchiveReader& r) { r.readString(); }},
        {"huge single-byte length", "FF FFFF FFFFFFFF FFFFFFFFFFFFFFFF 41",
         [](ArchiveReader& r) { r.readString(); }},
        {"bytes past the end", "010203", [](ArchiveReader& r) { r.readBytes(4); }},
        {"skip past the end", "010203", [](ArchiveReader& r) { r.skip(4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExactBuffer buffer(QByteArray::fromHex(c.hex));
        ArraySource source(QByteArray::fromHex(c.hex));
        // The same bytes are read from memory and through a source. EndOfFile from the second
        // reader shows that the shortage is found from the known size, since a request the source
        // refuses is reported as BadFormat.
        for (ArchiveReader reader : {buffer.reader(), source.reader()}) {
            EXPECT_EQ(causeOf([&] { c.read(reader); }), ArchiveError::Cause::EndOfFile);
            EXPECT_EQ(reader.position(), 0);
        }
    }
}

TEST(Archive, RawBlocksAndSkipMoveThroughTheData) {
    ArchiveReader reader(QByteArray::fromHex("0102030405"));
    EXPECT_EQ(reader.readBytes(2), QByteArray::fromHex("0102"));
    reader.skip(1);
    EXPECT_EQ(reader.position(), 3);
    EXPECT_EQ(reader.remaining(), 2);
    // A block of no bytes is allowed and does not move the position, so the next byte read is
    // still 04.
    EXPECT_EQ(reader.readBytes(0), QByteArray());
    EXPECT_EQ(reader.readU8(), 4);
    // A negative count is a format error and not an end of file. It leaves the position alone too,
    // which the last byte read below confirms.
    EXPECT_EQ(causeOf([&] { reader.readBytes(-1); }), ArchiveError::Cause::BadFormat);
    EXPECT_EQ(causeOf([&] { reader.skip(-1); }), ArchiveError::Cause::BadFormat);
    EXPECT_EQ(reader.readBytes(1), QByteArray::fromHex("05"));
    EXPECT_TRUE(reader.atEnd());
}

// The same records written into memory and through a drain: a string whose
// units cross the edge of the first piece, numbers and strings across later
// edges, a run longer than two pieces, a reserve for more than all of it.
void WriteMixedRecords(ArchiveWriter& archive) {
    const QByteArray run(5 * ArchiveWriter::kDrainPieceBytes / 2 + 7, '\x5A');
    archive.reserve(4 * ArchiveWriter::kDrainPieceBytes);
    // The string's mark and length take 4 of the last 10 bytes of the piece.
    archive.writeBytes(QByteArray(ArchiveWriter::kDrainPieceBytes - 10, '\x11'));
    // The 6 bytes left in the piece hold 3 of the 20 units; the other 17 go into the next piece.
    archive.writeString(sampleText(20));
    for (int record = 0; record < 40000; ++record) {
        archive.writeU32(static_cast<std::uint32_t>(record));
        // A record takes 4 + 4 + 2n + 8 bytes, with n going from 0 to 6, so its size varies
        // between 16 and 28 bytes and the piece edges fall at different places within the records.
        archive.writeString(sampleText(record % 7));
        archive.writeDouble(record / 3.0);
    }
    archive.writeBytes(run);
    archive.writeString(sampleText(300));
    archive.writeI64(-1);
}

TEST(Archive, AWriterWithADrainHandsOnTheBytesOfOneInMemoryInPieces) {
    ArchiveWriter inMemory;
    WriteMixedRecords(inMemory);

    std::vector<QByteArray> pieces;
    ArchiveWriter drained([&pieces](QByteArrayView piece) {
        // The view owns no bytes, so each piece is copied before the callback returns.
        pieces.emplace_back(piece.toByteArray());
        return true;
    });
    WriteMixedRecords(drained);
    EXPECT_LE(drained.data().size(), ArchiveWriter::kDrainPieceBytes) << "keeps a piece at most";
    EXPECT_EQ(drained.size(), inMemory.size());
    // What is still held after the last write reaches the drain only through finish(), so the
    // pieces can be joined and compared only after it.
    ASSERT_TRUE(drained.finish());

    QByteArray handedOn;
    for (const QByteArray& piece : pieces) {
        EXPECT_LE(piece.size(), ArchiveWriter::kDrainPieceBytes);
        handedOn += piece;
    }
    EXPECT_GE(pieces.size(), 4u);
    EXPECT_EQ(handedOn, inMemory.data());
    EXPECT_TRUE(drained.data().isEmpty());
    EXPECT_EQ(drained.size(), inMemory.size()) << "counts what it handed on";
}

// Reads back what WriteMixedRecords writes, the first block skipped and the
// run read into `run`.
void ReadMixedRecords(ArchiveReader& archive, std::vector<std::uint8_t>& run) {
    archive.skip(ArchiveWriter::kDrainPieceBytes - 10);
    EXPECT_EQ(archive.readString(), sampleText(20));
    for (int record = 0; record < 40000; ++record) {
        // One wrong length would shift everything after it, so the first mismatch ends the loop
        // instead of reporting thousands more.
        ASSERT_EQ(archive.readU32(), static_cast<std::uint32_t>(record));
        ASSERT_EQ(archive.readString(), sampleText(record % 7));
        // Exact comparison is right here, as the double's bits travel unchanged and both sides
        // compute the same quotient.
        ASSERT_EQ(archive.readDouble(), record / 3.0);
    }
    run.assign(5 * ArchiveWriter::kDrainPieceBytes / 2 + 7, 0);
    archive.readInto(run);
    EXPECT_EQ(std::count(run.begin(), run.end(), 0x5A), static_cast<std::ptrdiff_t>(run.size()));
    EXPECT_EQ(archive.readString(), sampleText(300));
    EXPECT_EQ(archive.readI64(), -1);
    EXPECT_TRUE(archive.atEnd());
}

TEST(Archive, AReaderOverASourceReadsWhatAReaderOverTheArrayReads) {
    ArchiveWriter writer;
    WriteMixedRecords(writer);
    std::vector<std::uint8_t> run;
    ArchiveReader inMemory(writer.data());
    ReadMixedRecords(inMemory, run);

    ArraySource source(writer.data());
    ArchiveReader pieces = source.reader();
    // The full size is known before the source has been read to its end.
    EXPECT_EQ(pieces.remaining(), writer.data().size());
    ReadMixedRecords(pieces, run);
    EXPECT_EQ(pieces.position(), writer.data().size());
    EXPECT_GE(source.requests(), 3u);
    // The run goes from the source to its block but for what the reader
    // kept of it; nothing else is asked for past a piece.
    EXPECT_TRUE(source.filledStraight(run));
    EXPECT_LE(source.largestRequest(), run.size());
}

TEST(Archive, AStringCutShortGoesBackToItsLengthAcrossTheSourcesPieces) {
    // The length prefix ends the first piece; the text asks for more than
    // the source holds.
    QByteArray bytes(ArchiveReader::kFillPieceBytes - 7, '\x11');
    bytes += QByteArray::fromHex("FFFEFF FF FFFF 10000000 4100 4200");
    ArraySource source(bytes);
    ArchiveReader reader = source.reader();
    reader.skip(ArchiveReader::kFillPieceBytes - 7);
    EXPECT_EQ(causeOf([&] { reader.readString(); }), ArchiveError::Cause::EndOfFile);
    EXPECT_EQ(reader.position(), ArchiveReader::kFillPieceBytes - 7);
    EXPECT_EQ(source.requests(), 2u) << "the length's last word came with the second piece";
    // Going back must work although the prefix began in a piece that has since been followed by
    // another; the bytes needed again have to be kept.
    EXPECT_EQ(reader.readBytes(4), QByteArray::fromHex("FFFEFFFF")) << "the prefix read again";
}

TEST(Archive, ASourceThatFailsFailsTheReadThatMeetsItAndEveryLaterOne) {
    const QByteArray bytes(3 * ArchiveReader::kFillPieceBytes, '\x22');
    ArraySource source(bytes, 2);
    ArchiveReader reader = source.reader();
    // The skip uses up both requests the source will grant and leaves 2 bytes in the reader. The
    // readU32 below needs 4, so it makes the third request, which fails.
    reader.skip(2 * ArchiveReader::kFillPieceBytes - 2);
    EXPECT_LE(source.largestRequest(), std::size_t{ArchiveReader::kFillPieceBytes})
        << "a skip keeps a piece at most";
    EXPECT_EQ(causeOf([&] { reader.readU32(); }), ArchiveError::Cause::BadFormat);
    EXPECT_EQ(reader.position(), 2 * ArchiveReader::kFillPieceBytes - 2);
    // One byte would still be at hand, yet the read fails: after a failed source the reader gives
    // out nothing more.
    EXPECT_EQ(causeOf([&] { reader.readU8(); }), ArchiveError::Cause::BadFormat);
    // Exactly what remains by the known size, 3 pieces less 2 pieces less 2 bytes, so the failure
    // cannot come from asking past the end.
    std::vector<std::uint8_t> block(ArchiveReader::kFillPieceBytes + 2);
    EXPECT_EQ(causeOf([&] { reader.readInto(block); }), ArchiveError::Cause::BadFormat);
    EXPECT_EQ(source.requests(), 3u) << "a failed source is not asked again";
}

TEST(Archive, ADrainThatRefusesAPieceIsHandedNothingMore) {
    int pieces = 0;
    // Accepts the first piece and refuses from the second on. The writes that follow go on without
    // an error of their own; the refusal is reported by finish().
    ArchiveWriter drained([&pieces](QByteArrayView) { return ++pieces > 1 ? false : true; });
    WriteMixedRecords(drained);
    EXPECT_FALSE(drained.finish());
    EXPECT_EQ(pieces, 2) << "the first piece taken, the second refused, no third";

    ArchiveWriter inMemory;
    WriteMixedRecords(inMemory);
    EXPECT_TRUE(inMemory.finish()) << "nothing to hand on without a drain";
    EXPECT_EQ(inMemory.size(), inMemory.data().size());
}

TEST(ArchiveFile, WritesReplacesAndReadsBack) {
    const QString path = vektest::scratchFolder() + u"test.bin"_qs;
    ArchiveWriter first;
    first.writeString(u"first"_qs);
    ASSERT_TRUE(platform::writeArchiveFile(path, first));
    ArchiveWriter second;
    second.writeI32(-7);
    ASSERT_TRUE(platform::writeArchiveFile(path, second));

    // The first archive took 14 bytes and the second takes 4. A limit of 4 therefore also proves
    // that nothing of the old content is left behind the new.
    auto reader = platform::readArchiveFile(path, 4);
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->readI32(), -7);
    EXPECT_TRUE(reader->atEnd());
}

TEST(ArchiveFile, ReadsOnlyARegularFileNoLargerThanItsLimit) {
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"ten.bin"_qs;
    vektest::writeFile(path, "0123456789");
    // The limit is inclusive: ten bytes pass at 10 and are refused at 9.
    auto atLimit = platform::readArchiveFile(path, 10);
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->readBytes(10), QByteArray("0123456789"));
    EXPECT_FALSE(platform::readArchiveFile(path, 9).has_value());

    const vektest::UnwrittenPipe pipe(folder + u"pipe"_qs);
    // A size check alone would not do for these: /dev/null reads as empty, and a plain open of a
    // pipe nobody writes to would wait for a writer.
    for (const QString& notAFile : {u"/dev/null"_qs, pipe.path(), folder}) {
        EXPECT_FALSE(platform::readArchiveFile(notAFile, 1024).has_value())
            << notAFile.toStdString();
    }
}

TEST(ArchiveFile, AWriteThatRunsOutOfRoomLeavesTheOldFile) {
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"test.bin"_qs;
    vektest::writeFile(path, "old");
    {
        const vektest::FileSizeLimit limit(4096);
        QString problem;
        // 64 KiB against a limit of 4096 bytes, so the failure comes while the data is written and
        // not when the file is created.
        EXPECT_FALSE(platform::writeFileAtomically(path, QByteArray(64 * 1024, 'x'), &problem));
        // The reported reason must be that of the failed write itself, not of some later step of
        // the cleanup.
        EXPECT_EQ(problem, qt_error_string(EFBIG));
    }
    EXPECT_EQ(vektest::readFile(path), QByteArray("old"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"test.bin"_qs})
        << "no temporary file is left behind";
}

TEST(ArchiveFile, MissingFileOrFolderFails) {
    const QString folder = vektest::scratchFolder();
    EXPECT_FALSE(platform::readArchiveFile(folder + u"missing.bin"_qs, 1024).has_value());
    // A missing parent folder is an error; the write does not create it, as the next check
    // confirms.
    EXPECT_FALSE(platform::writeArchiveFile(folder + u"missing/test.bin"_qs, ArchiveWriter()));
    EXPECT_FALSE(QFile::exists(folder + u"missing"_qs));
}
