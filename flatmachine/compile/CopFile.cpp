#include "flatmachine/compile/CopFile.h"

#include "platform/archive/Archive.h"

#include <cstdint>

namespace velmar {
namespace {

constexpr std::uint16_t kCopVersion = 0x0100;

class CopWriter {
public:
    void Word(std::uint16_t word) { m_archive.writeU16(word); }
    void Block(const QByteArray& bytes) {
        m_archive.writeU32(static_cast<std::uint32_t>(bytes.size()));
        m_archive.writeBytes(bytes);
    }
    const QByteArray& Bytes() const { return m_archive.data(); }

private:
    platform::ArchiveWriter m_archive;
};

// Why the reader stopped at a field.
struct CopRefusal {
    CopReadStatus status;
};

// A field the file is too short for makes it a damaged file.
template <typename ReadField>
auto Read(ReadField read) {
    try {
        return read();
    } catch (const platform::ArchiveError&) {
        throw CopRefusal{CopReadStatus::Damaged};
    }
}

// Stops at the first field that makes the file one it cannot take.
class CopReader {
public:
    explicit CopReader(const QByteArray& bytes) : m_archive(bytes) {}

    void Word(std::uint16_t& word) {
        word = Read([this] { return m_archive.readU16(); });
        if (word != kCopVersion) {
            throw CopRefusal{CopReadStatus::OtherVersion};
        }
    }
    void Block(QByteArray& bytes) {
        const std::uint32_t length = Read([this] { return m_archive.readU32(); });
        if (length == 0) {
            throw CopRefusal{CopReadStatus::Empty};
        }
        if (length > static_cast<std::uint64_t>(m_archive.remaining())) {
            throw CopRefusal{CopReadStatus::Damaged};
        }
        bytes = m_archive.readBytes(static_cast<qsizetype>(length));
    }

private:
    platform::ArchiveReader m_archive;
};

// The one field list of the file, for the writer and the reader.
template <typename Io, typename Version, typename PairList>
void VisitCopFile(Io& io, Version& version, PairList& pairList) {
    io.Word(version);
    io.Block(pairList);
}

}  // namespace

QByteArray CopFileBytes(const platform::ArchiveWriter& pairList) {
    CopWriter writer;
    VisitCopFile(writer, kCopVersion, pairList.data());
    return writer.Bytes();
}

CopReadStatus ReadCopFile(const QByteArray& bytes, platform::ValuePairs& pairs) {
    CopReader reader(bytes);
    std::uint16_t version = 0;
    QByteArray pairList;
    try {
        VisitCopFile(reader, version, pairList);
    } catch (const CopRefusal& refusal) {
        return refusal.status;
    }
    platform::ArchiveReader list(pairList);
    try {
        pairs = platform::readValuePairs(list);
    } catch (const platform::ArchiveError&) {
        return CopReadStatus::Damaged;
    }
    return CopReadStatus::Read;
}

}  // namespace velmar
