/*
 * Turns colour-replacement pairs into the bytes of an .RCS file and back, in memory only, with
 * failures on reading returned as an empty optional rather than thrown.
 */
#include "drawing/dialogs/RcsFile.h"

#include "platform/archive/Archive.h"

#include <algorithm>

namespace sketchkit {
namespace {

constexpr std::uint16_t kRcsVersion = 0x0100;
constexpr std::uint32_t kPairBytes = 2;

}  // namespace

QByteArray RcsFileBytes(const std::vector<ColorReplacementPair>& pairs) {
    platform::ArchiveWriter file;
    const auto count = static_cast<std::uint32_t>(pairs.size());
    file.writeU16(kRcsVersion);
    file.writeU32(count);
    file.writeU32(count * kPairBytes);
    for (const ColorReplacementPair& pair : pairs) {
        file.writeU8(pair.source);
        file.writeU8(pair.replacement);
    }
    return file.data();
}

std::optional<std::vector<ColorReplacementPair>> ReadRcsFile(const QByteArray& bytes) {
    platform::ArchiveReader file(bytes);
    try {
        const std::uint16_t version = file.readU16();
        const std::uint32_t count = file.readU32();
        const std::uint32_t length = file.readU32();
        // The header has been consumed here, so remaining() counts only the bytes after it. A file
        // written from an empty list has count 0 and therefore reads back as nothing.
        if (version != kRcsVersion || count == 0 || length == 0 ||
            length > static_cast<std::uint64_t>(file.remaining())) {
            return std::nullopt;
        }
        // The smaller limit wins: a count of 5 with a length of 7 gives min(5, 3) = 3 pairs, and
        // the odd byte stays unread.
        const std::uint32_t held = std::min(count, length / kPairBytes);
        std::vector<ColorReplacementPair> pairs(held);
        for (ColorReplacementPair& pair : pairs) {
            pair.source = file.readU8();
            pair.replacement = file.readU8();
        }
        return pairs;
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

}  // namespace sketchkit
