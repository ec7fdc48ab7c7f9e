#pragma once

#include <fcntl.h>

#include <cstdint>

namespace platform {

// Starts writing `bytes` of an open file's pages from `from` to the disk
// (all from there on when 0), without waiting for them. Files synced one
// after another wait for the disk each in turn; with the writing of every
// one started first, the disk takes them side by side and each sync waits
// only for what is left. A start that fails is no fault: only the sync says
// that the file is on the disk.
inline void startWriteback(int handle, std::int64_t from = 0, std::int64_t bytes = 0) {
    ::sync_file_range(handle, from, bytes, SYNC_FILE_RANGE_WRITE);
}

}  // namespace platform
