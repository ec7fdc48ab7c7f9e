/*
 * Stores and loads compile records through one set of visitor templates, so that both directions
 * follow the same field order. Each record overload wraps its archive in Storing or Loading and
 * passes it to a visitor, which walks down through actions and parts to Byte and Word calls. The
 * byte tables take a separate path, with a packer and a matching reader that must be changed
 * together.
 */
#include "compiler/document/ArchiveEncodings.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace compile {
namespace {

// Cannot be mistaken for a stored index, which is at most 127.
constexpr std::uint8_t kAllZero = 255;

// Offers the same two method names as Loading, which the visitors rely on. Values are taken by
// copy, so const records can be stored.
class Storing {
public:
    explicit Storing(platform::ArchiveWriter& archive) : m_archive(archive) {}
    void Byte(std::uint8_t value) { m_archive.writeU8(value); }
    void Word(std::int16_t value) { m_archive.writeI16(value); }

private:
    platform::ArchiveWriter& m_archive;
};

// Takes references, so that the visitors fill the record in place.
class Loading {
public:
    explicit Loading(platform::ArchiveReader& archive) : m_archive(archive) {}
    void Byte(std::uint8_t& value) { value = m_archive.readU8(); }
    void Word(std::int16_t& value) { value = m_archive.readI16(); }

private:
    platform::ArchiveReader& m_archive;
};

template <typename Io, typename Part>
void VisitItem(Io& io, Part& item) {
    // The order of these calls is the stored format: moving one would misread documents stored
    // before.
    for (auto& byte : item.bytes) {
        io.Byte(byte);
    }
    io.Word(item.value1);
    io.Word(item.value2);
}

template <typename Io, typename Action>
void VisitElement(Io& io, Action& element) {
    for (auto& part : element.parts) {
        VisitItem(io, part);
    }
}

template <typename Io, typename Step>
void VisitElementTable(Io& io, Step& table) {
    for (auto& action : table.actions) {
        VisitElement(io, action);
    }
}

}  // namespace

void SerializeItem(platform::ArchiveWriter& archive, const tagGlovesChainPart& item) {
    Storing io(archive);
    VisitItem(io, item);
}

void SerializeItem(platform::ArchiveReader& archive, tagGlovesChainPart& item) {
    Loading io(archive);
    VisitItem(io, item);
}

void SerializeElement(platform::ArchiveWriter& archive, const tagGlovesChainAction& element) {
    Storing io(archive);
    VisitElement(io, element);
}

void SerializeElement(platform::ArchiveReader& archive, tagGlovesChainAction& element) {
    Loading io(archive);
    VisitElement(io, element);
}

void SerializeElementTable(platform::ArchiveWriter& archive, const tagGlovesChainStep& table) {
    Storing io(archive);
    VisitElementTable(io, table);
}

void SerializeElementTable(platform::ArchiveReader& archive, tagGlovesChainStep& table) {
    Loading io(archive);
    VisitElementTable(io, table);
}

void SerializeByteBlocks(platform::ArchiveWriter& archive,
                         std::span<const std::uint8_t, ByteBlocksBytes> blocks) {
    for (std::size_t at = 0; at < ByteBlocksBytes; at += ByteBlockBytes) {
        const std::span block = blocks.subspan(at, ByteBlockBytes);
        // Searches from the end. If byte 5 is the last that is not 0, rend() - last is 6, and the
        // block is stored as the index 5 and six bytes, 7 in all.
        const auto last =
            std::find_if(block.rbegin(), block.rend(), [](std::uint8_t byte) { return byte != 0; });
        if (last == block.rend()) {
            archive.writeU8(kAllZero);
            continue;
        }
        const auto used = static_cast<std::size_t>(block.rend() - last);
        archive.writeU8(static_cast<std::uint8_t>(used - 1));
        archive.writeBytes(QByteArrayView(block.data(), static_cast<qsizetype>(used)));
    }
}

void SerializeByteBlocks(platform::ArchiveReader& archive,
                         std::span<std::uint8_t, ByteBlocksBytes> blocks) {
    for (std::size_t at = 0; at < ByteBlocksBytes; at += ByteBlockBytes) {
        const std::span block = blocks.subspan(at, ByteBlockBytes);
        // The stored bytes may end early, so the rest of the block must already be 0.
        std::fill(block.begin(), block.end(), std::uint8_t{0});
        const std::uint8_t last = archive.readU8();
        if (last == kAllZero) {
            continue;
        }
        // Keeps the copy below within the block. When this throws, earlier blocks are already
        // loaded and the current one is zeroed.
        if (last >= ByteBlockBytes) {
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                         "a packed table counts more bytes than it holds");
        }
        const QByteArrayView bytes = archive.viewBytes(qsizetype{last} + 1);
        std::copy(bytes.begin(), bytes.end(), block.begin());
    }
}

}  // namespace compile
