#include "platform/archive/Archive.h"

#include "platform/codepage/CodePage.h"
#include "platform/memory/LargeBlocks.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// The string record's marks, each announcing what follows it.
constexpr std::uint8_t kLongerThanByte = 0xFF;           // a u16 follows
constexpr std::uint16_t kWideMark = 0xFFFE;              // wide units; the length starts over
constexpr std::uint16_t kLongerThanU16 = 0xFFFF;         // a u32 follows
constexpr std::uint32_t kLongerThanU32 = 0xFFFFFFFF;     // a u64 follows
constexpr std::uint64_t kLongestByteLength = 0xFE;       // lengths up to here take one byte
constexpr std::uint64_t kLongestU16Length = 0xFFFD;      // lengths up to here take a u16
constexpr std::uint64_t kLongestU32Length = 0xFFFFFFFE;  // lengths up to here take a u32
constexpr std::uint64_t kWideUnitBytes = 2;

[[noreturn]] void throwEndOfFile() {
    throw ArchiveError(ArchiveError::Cause::EndOfFile, "unexpected end of archive");
}

[[noreturn]] void throwUnreadableSource() {
    throw ArchiveError(ArchiveError::Cause::BadFormat, "the archive's bytes cannot be read");
}

void requireCount(qsizetype count) {
    if (count < 0) {
        throw ArchiveError(ArchiveError::Cause::BadFormat, "negative byte count in archive");
    }
}

}  // namespace

ArchiveError::ArchiveError(Cause cause, const std::string& what)
    : std::runtime_error(what), m_cause(cause) {}

ArchiveWriter::ArchiveWriter(Drain drain) : m_drain(std::move(drain)) {
    m_data.reserve(kDrainPieceBytes);
}

template <typename T>
void ArchiveWriter::writeLittleEndian(T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    makeRoom(qsizetype{sizeof(T)});
    m_data.append(bytes, qsizetype{sizeof(T)});
}

void ArchiveWriter::writeU8(std::uint8_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeU16(std::uint16_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeI16(std::int16_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeU32(std::uint32_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeI32(std::int32_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeU64(std::uint64_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeI64(std::int64_t value) {
    writeLittleEndian(value);
}
void ArchiveWriter::writeDouble(double value) {
    writeU64(std::bit_cast<std::uint64_t>(value));
}

void ArchiveWriter::writeRect(const Rect& rect) {
    writeI32(rect.left);
    writeI32(rect.top);
    writeI32(rect.right);
    writeI32(rect.bottom);
}

void ArchiveWriter::writeBytes(QByteArrayView bytes) {
    // A run longer than a piece goes on a piece at a time.
    while (m_drain && m_data.size() + bytes.size() > kDrainPieceBytes) {
        const qsizetype room = kDrainPieceBytes - m_data.size();
        m_data.append(bytes.first(room));
        bytes = bytes.sliced(room);
        handOn();
    }
    makeRoom(bytes.size());
    m_data.append(bytes);
}

void ArchiveWriter::reserve(qsizetype count) {
    if (m_drain) {
        return;
    }
    m_data.reserve(m_data.size() + count);
    adviseHugePages(m_data.constData(), static_cast<std::size_t>(m_data.capacity()));
}

void ArchiveWriter::makeRoom(qsizetype count) {
    if (m_drain) {
        if (m_data.size() + count > kDrainPieceBytes) {
            handOn();
        }
        return;
    }
    // Growing here rather than in append, which copies the whole array into
    // a new block whenever it runs out: reserve extends it in place where it
    // can, and the new room gets the huge-page hint.
    if (m_data.capacity() - m_data.size() < count) {
        reserve(std::max(count, m_data.size()));
    }
}

void ArchiveWriter::handOn() {
    if (m_data.isEmpty()) {
        return;
    }
    if (!m_refused && !m_drain(m_data)) {
        m_refused = true;
    }
    m_handedOn += m_data.size();
    // Keeps its block for the next piece.
    m_data.resize(0);
}

bool ArchiveWriter::finish() {
    if (m_drain) {
        handOn();
    }
    return !m_refused;
}

void ArchiveWriter::writeString(QStringView text) {
    writeU8(kLongerThanByte);
    writeU16(kWideMark);
    writeStringLength(static_cast<std::uint64_t>(text.size()));
    if (text.isEmpty()) {
        return;  // a null string has no units, and a null pointer to them
    }
    makeRoom(text.size() * qsizetype{kWideUnitBytes});
    const qsizetype at = m_data.size();
    m_data.resize(at + text.size() * qsizetype{kWideUnitBytes});
    qToLittleEndian<char16_t>(text.utf16(), text.size(), m_data.data() + at);
}

void ArchiveWriter::writeStringLength(std::uint64_t length) {
    if (length <= kLongestByteLength) {
        writeU8(static_cast<std::uint8_t>(length));
        return;
    }
    writeU8(kLongerThanByte);
    if (length <= kLongestU16Length) {
        writeU16(static_cast<std::uint16_t>(length));
        return;
    }
    writeU16(kLongerThanU16);
    if (length <= kLongestU32Length) {
        writeU32(static_cast<std::uint32_t>(length));
        return;
    }
    writeU32(kLongerThanU32);
    writeU64(length);
}

ArchiveReader::ArchiveReader(QByteArray data) : m_data(std::move(data)), m_size(m_data.size()) {}

ArchiveReader::ArchiveReader(Fill fill, qint64 size) : m_size(size), m_fill(std::move(fill)) {}

QByteArrayView ArchiveReader::take(std::uint64_t count) {
    if (count > static_cast<std::uint64_t>(remaining())) {
        throwEndOfFile();
    }
    const auto length = static_cast<qsizetype>(count);
    if (length == 0) {
        // Not null: the readers copy from it.
        static constexpr char kNothing = 0;
        return QByteArrayView(&kNothing, 0);
    }
    if (m_position + length > m_keptFrom + m_data.size()) {
        keepFromSource(length);
    }
    const QByteArrayView bytes(m_data.constData() + (m_position - m_keptFrom), length);
    m_position += length;
    return bytes;
}

void ArchiveReader::keepFromSource(qsizetype count) {
    if (!m_fill) {
        throwUnreadableSource();
    }
    // The longest string length prefix stays kept, so that a string whose
    // read fails can go back to its start.
    constexpr qsizetype kKeptBehind = 64;
    const qsizetype from = std::max(m_keptFrom, m_position - kKeptBehind);
    const qsizetype stillKept = m_keptFrom + m_data.size() - from;
    const qsizetype end = std::min(m_size, std::max(m_position + count, from + kFillPieceBytes));
    const char* const keptBytes = m_data.constData() + (from - m_keptFrom);
    if (m_data.isDetached() && m_data.capacity() >= end - from) {
        if (stillKept > 0) {
            std::memmove(m_data.data(), keptBytes, static_cast<std::size_t>(stillKept));
        }
        m_data.resize(end - from);
    } else {
        QByteArray kept(end - from, Qt::Uninitialized);
        if (stillKept > 0) {
            std::memcpy(kept.data(), keptBytes, static_cast<std::size_t>(stillKept));
        }
        m_data = std::move(kept);
    }
    m_keptFrom = from;
    fillFromSource(std::span(reinterpret_cast<std::uint8_t*>(m_data.data()) + stillKept,
                             static_cast<std::size_t>(end - from - stillKept)));
}

void ArchiveReader::fillFromSource(std::span<std::uint8_t> bytes) {
    if (bytes.empty() || (m_fill && m_fill(bytes))) {
        return;
    }
    m_fill = nullptr;
    m_data.clear();
    m_keptFrom = m_position;
    throwUnreadableSource();
}

void ArchiveReader::readInto(std::span<std::uint8_t> bytes) {
    const auto count = static_cast<qsizetype>(bytes.size());
    if (count > remaining()) {
        throwEndOfFile();
    }
    const qsizetype kept = std::clamp<qsizetype>(m_keptFrom + m_data.size() - m_position, 0, count);
    if (count - kept < kFillPieceBytes) {
        const QByteArrayView read = take(static_cast<std::uint64_t>(count));
        std::copy(read.begin(), read.end(), bytes.begin());
        return;
    }
    if (kept > 0) {
        std::memcpy(bytes.data(), m_data.constData() + (m_position - m_keptFrom),
                    static_cast<std::size_t>(kept));
    }
    fillFromSource(bytes.subspan(static_cast<std::size_t>(kept)));
    // What was kept now lies behind the position.
    m_position += count;
    m_data.resize(0);
    m_keptFrom = m_position;
}

template <typename T>
T ArchiveReader::readLittleEndian() {
    return qFromLittleEndian<T>(take(std::uint64_t{sizeof(T)}).data());
}

std::uint8_t ArchiveReader::readU8() {
    return readLittleEndian<std::uint8_t>();
}
std::uint16_t ArchiveReader::readU16() {
    return readLittleEndian<std::uint16_t>();
}
std::int16_t ArchiveReader::readI16() {
    return readLittleEndian<std::int16_t>();
}
std::uint32_t ArchiveReader::readU32() {
    return readLittleEndian<std::uint32_t>();
}
std::int32_t ArchiveReader::readI32() {
    return readLittleEndian<std::int32_t>();
}
std::uint64_t ArchiveReader::readU64() {
    return readLittleEndian<std::uint64_t>();
}
std::int64_t ArchiveReader::readI64() {
    return readLittleEndian<std::int64_t>();
}
double ArchiveReader::readDouble() {
    return std::bit_cast<double>(readU64());
}

Rect ArchiveReader::readRect() {
    // All four numbers at once, so that a short read moves nothing.
    const char* corners = take(4 * sizeof(std::int32_t)).data();
    Rect rect;
    rect.left = qFromLittleEndian<std::int32_t>(corners);
    rect.top = qFromLittleEndian<std::int32_t>(corners + 4);
    rect.right = qFromLittleEndian<std::int32_t>(corners + 8);
    rect.bottom = qFromLittleEndian<std::int32_t>(corners + 12);
    return rect;
}

QByteArray ArchiveReader::readBytes(qsizetype count) {
    return viewBytes(count).toByteArray();
}

QByteArrayView ArchiveReader::viewBytes(qsizetype count) {
    requireCount(count);
    return take(static_cast<std::uint64_t>(count));
}

void ArchiveReader::skip(qsizetype count) {
    requireCount(count);
    if (count > remaining()) {
        throwEndOfFile();
    }
    // A piece at a time, so that a reader over a source keeps no more.
    const qsizetype start = m_position;
    try {
        for (qsizetype left = count; left > 0;) {
            const qsizetype step = std::min(left, kFillPieceBytes);
            take(static_cast<std::uint64_t>(step));
            left -= step;
        }
    } catch (const ArchiveError&) {
        m_position = start;
        throw;
    }
}

// Reads the length prefix the way the framework does, so that every prefix it
// accepts is accepted here: the wide mark may only stand where a u16 length
// would, and restarts the length after it.
ArchiveReader::StringLength ArchiveReader::readStringLength() {
    bool wide = false;
    std::uint8_t byteLength = readU8();
    if (byteLength != kLongerThanByte) {
        return {byteLength, wide};
    }
    std::uint16_t u16Length = readU16();
    if (u16Length == kWideMark) {
        wide = true;
        byteLength = readU8();
        if (byteLength != kLongerThanByte) {
            return {byteLength, wide};
        }
        u16Length = readU16();
    }
    if (u16Length != kLongerThanU16) {
        return {u16Length, wide};
    }
    const std::uint32_t u32Length = readU32();
    if (u32Length != kLongerThanU32) {
        return {u32Length, wide};
    }
    return {readU64(), wide};
}

QString ArchiveReader::readString() {
    const qsizetype start = m_position;
    try {
        const StringLength length = readStringLength();
        if (!length.wide) {
            return decodeAnsi(take(length.units));
        }
        // Bounded before the multiplication, so it cannot overflow.
        if (length.units > static_cast<std::uint64_t>(remaining()) / kWideUnitBytes) {
            throwEndOfFile();
        }
        const QByteArrayView bytes = take(length.units * kWideUnitBytes);
        QString text(static_cast<qsizetype>(length.units), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
        return text;
    } catch (const ArchiveError&) {
        m_position = start;
        throw;
    }
}

}  // namespace platform
