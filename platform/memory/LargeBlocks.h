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

// Makes the allocator keep every block the program frees, however large, for
// the program's next blocks, instead of handing it back to the system. A
// system that lends its memory from a host takes freed memory back, and
// memory it has taken back costs several times the work on it to be touched
// again: a save, a conversion or a compile of a large pattern would meet
// hundreds of megabytes of it each time. The program keeps the memory of its
// largest work until it ends. Call it first in main, before any thread runs.
VEK_EXPORT void keepFreedMemory() noexcept;

}  // namespace platform
