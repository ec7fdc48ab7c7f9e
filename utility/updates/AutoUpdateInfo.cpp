/*
 * Writes and reads the updater's list of replacements as a 32-bit count followed by the pairs;
 * both functions must keep the same field order.
 */
#include "utility/updates/AutoUpdateInfo.h"

namespace handykit {

void WriteAutoUpdateInfo(platform::ArchiveWriter& archive, const PendingReplacements& pending) {
    archive.writeU32(static_cast<std::uint32_t>(pending.size()));
    for (const PendingReplacement& pair : pending) {
        archive.writeString(pair.staged);
        archive.writeString(pair.target);
    }
}

PendingReplacements ReadAutoUpdateInfo(platform::ArchiveReader& archive) {
    const std::uint32_t count = archive.readU32();
    PendingReplacements pending;
    // The list grows pair by pair and is not sized from the count, which is known only from the
    // file.
    for (std::uint32_t n = 0; n < count; ++n) {
        PendingReplacement pair;
        pair.staged = archive.readString();
        pair.target = archive.readString();
        pending.push_back(std::move(pair));
    }
    return pending;
}

}  // namespace handykit
