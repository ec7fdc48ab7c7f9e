#pragma once

#include "platform/archive/Archive.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

namespace lexicor {

// One binding of the shortcut table as a shortcut file (.ACK) carries it.
struct ShortcutRecord {
    std::int32_t keyValue = 0;
    std::int32_t keyMask = 0;
    std::int32_t keyCommand = 0;
    std::int32_t keyType = 0;

    bool operator==(const ShortcutRecord&) const = default;
};

// A shortcut file: i32 version (257; 256 is read too), i32 count, then the
// records back to back, each KeyValue, KeyMask, KeyCommand, KeyType (not in
// version 256) and five reserved i32 (written 0, ignored on reading).

// The largest shortcut file read: the version and the count, then one
// 36-byte record per binding. A table holds one binding per command and key
// set, commands are 16 bits wide in an accelerator, and the sets are 0 for
// the drawing actions and the machine kinds 1 to 6 for their menus.
inline constexpr qint64 kMaxShortcutFileBytes = 2 * 4 + qint64{7} * 65536 * 36;

// Appends a version-257 file holding `records` in their order.
VEK_EXPORT void writeShortcutFile(platform::ArchiveWriter& archive,
                                  const std::vector<ShortcutRecord>& records);

// Reads a whole file; a version-256 record has KeyType 0 and a count of 0 or
// less means no records. Throws platform::ArchiveError for another version
// (BadFormat) and for a file too short for its count (EndOfFile), checked
// before anything is read into memory.
VEK_EXPORT std::vector<ShortcutRecord> readShortcutFile(platform::ArchiveReader& archive);

}  // namespace lexicor
