#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace platform {

// The framework's binary archive: little-endian numbers of exact widths and
// the string record
//   0xFF, u16 0xFFFE (wide mark), length, UTF-16LE units (no terminator)
// where the length is one byte when below 255, else 0xFF and a u16 when below
// 0xFFFE, else 0xFF, u16 0xFFFF and a u32 (and, past that, u32 0xFFFFFFFF and
// a u64). Without the wide mark the same length prefix announces that many
// single-byte characters of the ANSI code page.

// A read that the archive cannot satisfy. Readers of formats built on the
// archive throw it too, with BadFormat, for records that the archive itself
// reads but the format rejects.
class VEK_EXPORT ArchiveError : public std::runtime_error {
public:
    enum class Cause { EndOfFile, BadFormat };

    ArchiveError(Cause cause, const std::string& what);

    Cause cause() const noexcept { return m_cause; }

private:
    Cause m_cause;
};

// Appends to a byte array in memory, or hands its bytes on in pieces as
// they are written.
class VEK_EXPORT ArchiveWriter {
public:
    // Takes the bytes it is handed, in order; false when it could not.
    using Drain = std::function<bool(QByteArrayView bytes)>;
    // The most a writer with a drain keeps before it hands its bytes on.
    static constexpr qsizetype kDrainPieceBytes = qsizetype{1} << 20;

    // Keeps every byte in data().
    ArchiveWriter() = default;
    // Hands its bytes to `drain` in pieces of up to kDrainPieceBytes as they
    // are written, and keeps only those it has not handed on yet; once the
    // drain refuses a piece, it hands on nothing more.
    explicit ArchiveWriter(Drain drain);

    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeI16(std::int16_t value);
    void writeU32(std::uint32_t value);
    void writeI32(std::int32_t value);
    void writeU64(std::uint64_t value);
    void writeI64(std::int64_t value);
    void writeDouble(double value);
    // Left, top, right, bottom as 32-bit numbers.
    void writeRect(const Rect& rect);
    void writeBytes(QByteArrayView bytes);
    // Makes room for `count` more bytes at once, for writers of large
    // records; a writer with a drain needs no room beyond a piece.
    void reserve(qsizetype count);
    // Always the wide-string record.
    void writeString(QStringView text);

    // Hands the drain the bytes still kept; false when it refused any piece.
    // Always true without a drain.
    bool finish();

    // The bytes kept: every byte for a writer without a drain.
    const QByteArray& data() const noexcept { return m_data; }
    // Every byte written, handed on or kept.
    qint64 size() const noexcept { return m_handedOn + m_data.size(); }

private:
    template <typename T>
    void writeLittleEndian(T value);
    void writeStringLength(std::uint64_t length);
    // Room for `count` more bytes, grown geometrically; a writer with a
    // drain first hands on what it keeps when they would not fit a piece.
    void makeRoom(qsizetype count);
    void handOn();

    QByteArray m_data;
    Drain m_drain;
    qint64 m_handedOn = 0;
    bool m_refused = false;
};

// Reads a byte array from its start, or the bytes a source hands over in
// order; never reads outside them. A failed read throws ArchiveError and
// leaves the position where it was.
class VEK_EXPORT ArchiveReader {
public:
    // Fills `bytes` with the source's next bytes; false when it could not.
    using Fill = std::function<bool(std::span<std::uint8_t> bytes)>;
    // What a reader over a source asks of it at a time, unless a record or
    // view needs more.
    static constexpr qsizetype kFillPieceBytes = qsizetype{1} << 20;

    // The reader shares the array (no copy), so it stays valid on its own.
    explicit ArchiveReader(QByteArray data);
    // Reads the `size` bytes that `fill` hands over, keeping a piece of them
    // at a time: a view it gives holds until the next read. Once the source
    // fails, every read that needs more of it fails.
    ArchiveReader(Fill fill, qint64 size);

    std::uint8_t readU8();
    std::uint16_t readU16();
    std::int16_t readI16();
    std::uint32_t readU32();
    std::int32_t readI32();
    std::uint64_t readU64();
    std::int64_t readI64();
    double readDouble();
    // Left, top, right, bottom as 32-bit numbers, as written.
    Rect readRect();
    // Exactly `count` bytes. A negative count is BadFormat.
    QByteArray readBytes(qsizetype count);
    // The same bytes without a copy: a view into the reader's data.
    QByteArrayView viewBytes(qsizetype count);
    // The next `bytes.size()` bytes into `bytes`. A reader over a source
    // hands a large read the source's bytes straight, without a copy of its
    // own.
    void readInto(std::span<std::uint8_t> bytes);
    // The wide-string record or the single-byte form (decoded from code page 936).
    QString readString();
    // Moves past `count` bytes. A negative count is BadFormat.
    void skip(qsizetype count);

    qsizetype position() const noexcept { return m_position; }
    qsizetype remaining() const noexcept { return m_size - m_position; }
    bool atEnd() const noexcept { return remaining() == 0; }

private:
    struct StringLength {
        std::uint64_t units;
        bool wide;
    };

    template <typename T>
    T readLittleEndian();
    StringLength readStringLength();
    QByteArrayView take(std::uint64_t count);
    // Keeps the source's bytes from the few before the position on to at
    // least `count` past it.
    void keepFromSource(qsizetype count);
    void fillFromSource(std::span<std::uint8_t> bytes);

    // The bytes kept: all of them for a reader over an array, those from
    // m_keptFrom on for a reader over a source.
    QByteArray m_data;
    qsizetype m_keptFrom = 0;
    qsizetype m_size = 0;
    Fill m_fill;
    qsizetype m_position = 0;
};

}  // namespace platform
