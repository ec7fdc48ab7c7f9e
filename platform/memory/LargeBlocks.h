#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QSize>

#include <cstddef>

namespace platform {

// Canvases and documents run to hundreds of megabytes. Touching fresh memory
// page by page costs one fault per 4 KiB; these helpers let large blocks be
// backed by 2 MiB pages instead, and hand out zero-filled memory without a
// pass over it.

// A hint that the whole 2 MiB pages inside the block may be huge pages. Blocks
// smaller than a few huge pages are left alone.
VEK_EXPORT void adviseHugePages(const void* block, std::size_t size) noexcept;

// An image of `size` whose bytes are all zero, laid out as QImage lays out its
// own; large images live in fresh huge-page memory. Null when the memory
// cannot be had.
VEK_EXPORT QImage newZeroedImage(QSize size, QImage::Format format);

// Makes the allocator keep the blocks the program frees for its next blocks,
// instead of handing them back to the system: blocks of any size from the
// heap of the program's first thread. (Other threads' heaps still hand back
// blocks over 64 MiB, and newZeroedImage's images are mappings of their own.)
// A system that lends its memory from a host takes freed memory back, and
// memory it has taken back costs several times the work on it to be touched
// again: a save, a conversion or a compile of a large pattern would meet
// hundreds of megabytes of it each time. The heap keeps at least the memory
// of the program's largest work until the program ends. Call it first in
// main, before any thread runs.
VEK_EXPORT void keepFreedMemory() noexcept;

}  // namespace platform
