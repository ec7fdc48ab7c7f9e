#include "platform/archive/ValuePairFile.h"

#include "platform/archive/Archive.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::uint16_t kPairFileVersion = 0x0100;

class PairFileWriter {
public:
    void Word(std::uint16_t word) { m_archive.writeU16(word); }
    void Block(const QByteArray& bytes) {
        m_archive.writeU32(static_cast<std::uint32_t>(bytes.size()));
        m_archive.writeBytes(bytes);
    }
    const QByteArray& Bytes() const { return m_archive.data(); }

private:
    ArchiveWriter m_archive;
};

// Why the reader stopped at a field.
struct PairFileRefusal {
    PairFileStatus status;
};

// A field the file is too short for makes it a damaged file.
template <typename ReadField>
auto Read(ReadField read) {
    try {
        return read();
    } catch (const ArchiveError&) {
        throw PairFileRefusal{PairFileStatus::Damaged};
    }
}

// Stops at the first field that makes the file one it cannot take.
class PairFileReader {
public:
    explicit PairFileReader(const QByteArray& bytes) : m_archive(bytes) {}

    void Word(std::uint16_t& word) {
        word = Read([this] { return m_archive.readU16(); });
        if (word != kPairFileVersion) {
            throw PairFileRefusal{PairFileStatus::OtherVersion};
        }
    }
    void Block(QByteArray& bytes) {
        const std::uint32_t length = Read([this] { return m_archive.readU32(); });
        if (length == 0) {
            throw PairFileRefusal{PairFileStatus::Empty};
        }
        if (length > static_cast<std::uint64_t>(m_archive.remaining())) {
            throw PairFileRefusal{PairFileStatus::Damaged};
        }
        bytes = m_archive.readBytes(static_cast<qsizetype>(length));
    }

private:
    ArchiveReader m_archive;
};

// The one field list of the file, for the writer and the reader.
template <typename Io, typename Version, typename PairList>
void VisitPairFile(Io& io, Version& version, PairList& pairList) {
    io.Word(version);
    io.Block(pairList);
}

}  // namespace

QByteArray ValuePairFileBytes(const ArchiveWriter& pairList) {
    PairFileWriter writer;
    VisitPairFile(writer, kPairFileVersion, pairList.data());
    return writer.Bytes();
}

PairFileStatus ReadValuePairFile(const QByteArray& bytes, ValuePairs& pairs) {
    PairFileReader reader(bytes);
    std::uint16_t version = 0;
    QByteArray pairList;
    try {
        VisitPairFile(reader, version, pairList);
    } catch (const PairFileRefusal& refusal) {
        return refusal.status;
    }
    ArchiveReader list(pairList);
    try {
        pairs = readValuePairs(list);
    } catch (const ArchiveError&) {
        return PairFileStatus::Damaged;
    }
    return PairFileStatus::Read;
}

}  // namespace platform
