#include "platform/memory/LargeBlocks.h"

#include "platform/support/HugePages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {
namespace {

constexpr std::size_t kHugePage = HugePageBytes;
// Below this the ordinary allocator serves better than a mapping of our own.
constexpr std::size_t kLargeBlock = 4 * kHugePage;

// Pages of our own, returned when the last image sharing them goes.
class Mapping {
public:
    Mapping(void* start, std::size_t length) : m_start(start), m_length(length) {}
    ~Mapping() { munmap(m_start, m_length); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

private:
    void* m_start;
    std::size_t m_length;
};

void releaseMapping(void* mapping) {
    delete static_cast<Mapping*>(mapping);
}

}  // namespace

void adviseHugePages(const void* block, std::size_t size) noexcept {
    if (size >= kLargeBlock) {
        adviseHugePagesWithin(block, size);
    }
}

QImage newZeroedImage(QSize size, QImage::Format format) {
    if (size.isEmpty()) {
        return {};
    }
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // The stride QImage gives its own images: rows padded to 32 bits.
    const std::int64_t stride = (std::int64_t{size.width()} * depth + 31) / 32 * 4;
    if (stride > std::numeric_limits<qsizetype>::max() / size.height() ||
        static_cast<std::uint64_t>(stride * size.height()) < kLargeBlock) {
        QImage image(size, format);
        if (!image.isNull()) {
            // The row padding too, not only the pixels that fill() reaches.
            std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
        }
        return image;
    }
    const auto length = static_cast<std::size_t>(stride * size.height());
    // Fresh anonymous pages read as zero until written. One huge page more, so
    // that the pixels can start on a huge-page boundary.
    void* start = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        return {};
    }
    auto mapping = std::make_unique<Mapping>(start, length + kHugePage);
    adviseHugePages(start, length + kHugePage);
    QImage image(reinterpret_cast<uchar*>(alignedToHugePage(start)), size.width(), size.height(),
                 static_cast<qsizetype>(stride), format, releaseMapping, mapping.get());
    if (!image.isNull()) {
        // From here the image owns the pages.
        mapping.release();
    }
    return image;
}

void keepFreedMemory() noexcept {
    // Every block from the heap: blocks of their own mapping go back to the
    // system when freed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

}  // namespace platform
