/*
 * Turns shortcut records into the bytes of a shortcut file and back. Both directions take the
 * length of a record from recordSize, but each spells out the field order itself, so a change to
 * one loop needs the same change in the other.
 */
#include "language/ShortcutFile.h"

namespace lexicor {
namespace {

using platform::ArchiveError;

constexpr std::int32_t kVersionWithoutType = 256;
constexpr std::int32_t kVersion = 257;
constexpr qsizetype kFieldSize = 4;
constexpr qsizetype kReservedSize = 5 * kFieldSize;

// Version 257 gives 4 * 4 + 20 = 36 bytes, and version 256, which lacks the type, 3 * 4 + 20 = 32.
qsizetype recordSize(std::int32_t version) {
    const qsizetype keyFields = version == kVersion ? 4 : 3;
    return keyFields * kFieldSize + kReservedSize;
}

}  // namespace

void writeShortcutFile(platform::ArchiveWriter& archive,
                       const std::vector<ShortcutRecord>& records) {
    const auto count = static_cast<qsizetype>(records.size());
    archive.reserve(2 * kFieldSize + count * recordSize(kVersion));
    archive.writeI32(kVersion);
    archive.writeI32(static_cast<std::int32_t>(count));
    for (const ShortcutRecord& record : records) {
        archive.writeI32(record.keyValue);
        archive.writeI32(record.keyMask);
        archive.writeI32(record.keyCommand);
        archive.writeI32(record.keyType);
        archive.writeBytes(QByteArray(kReservedSize, '\0'));
    }
}

std::vector<ShortcutRecord> readShortcutFile(platform::ArchiveReader& archive) {
    const std::int32_t version = archive.readI32();
    if (version != kVersion && version != kVersionWithoutType) {
        throw ArchiveError(ArchiveError::Cause::BadFormat, "unknown shortcut file version");
    }
    const std::int32_t count = archive.readI32();
    if (count <= 0) {
        return {};
    }
    // Must come before the reserve below: a count of 2147483647 with 16 bytes left is refused,
    // since 16 / 36 is 0, instead of asking for that much memory.
    if (count > archive.remaining() / recordSize(version)) {
        throw ArchiveError(ArchiveError::Cause::EndOfFile, "shortcut file ends inside its records");
    }
    std::vector<ShortcutRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        ShortcutRecord& record = records.emplace_back();
        record.keyValue = archive.readI32();
        record.keyMask = archive.readI32();
        record.keyCommand = archive.readI32();
        record.keyType = version == kVersion ? archive.readI32() : 0;
        // Needed in both versions, or the next record would start inside the reserved bytes.
        archive.skip(kReservedSize);
    }
    return records;
}

}  // namespace lexicor
