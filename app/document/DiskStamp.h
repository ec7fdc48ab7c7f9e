#pragma once

#include <QString>

#include <cstdint>

namespace tarvex {

// What a file on disk is at one moment: which file (a save that renames a new
// file over it makes another), its size and its modification time. Two
// stamps differ when anything changed the file between them.
struct DiskStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    static DiskStamp Of(const QString& path);
    bool operator==(const DiskStamp&) const = default;
};

}  // namespace tarvex
