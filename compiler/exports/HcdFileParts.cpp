/*
 * Brings parts of an HCD file from disk into memory buffers, either the whole set or a single part
 * by number. Both routes open the file into a byte vector, cut the parts out of it and then
 * uncompress them. If reading or uncompressing fails, the output is released again.
 */
#include "compiler/exports/HcdFileParts.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdLayout.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace compile {

namespace {

bool uncompressAllButSectioned(tagHcdBufferInfo& parts) {
    for (std::size_t slot = 0; slot < parts.parts.size(); ++slot) {
        if (slot != SectionedSlot && !UncompressBuffer(parts.parts[slot])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadHcdFileParts(const QString& path, tagHcdBufferInfo& parts, bool uncompress,
                      HcdHeaderBytes* header, HcdWorkPartForm workForm) {
    parts.Init();
    std::vector<std::uint8_t> file;
    if (OpenHcdFile(path, file) != HcdOpenStatus::Opened) {
        return false;
    }
    // The copy has no length check of its own, so it must stay behind the open check.
    if (header != nullptr) {
        std::copy_n(file.begin(), HcdHeaderSize, header->begin());
    }
    if (!ReadHcdParts(file, parts, workForm) || (uncompress && !uncompressAllButSectioned(parts))) {
        parts.Release();
        return false;
    }
    return true;
}

bool ReadHcdFilePart(const QString& path, std::uint32_t number, tagDataBufferInfo& part) {
    part.Init();
    std::vector<std::uint8_t> file;
    // The number is cut to 16 bits below; without this test 65539 would wrap to 3 and read another
    // part.
    if (number > std::numeric_limits<std::uint16_t>::max() ||
        OpenHcdFile(path, file) != HcdOpenStatus::Opened) {
        return false;
    }
    if (!ReadHcdPart(file, static_cast<std::uint16_t>(number), part) || !UncompressBuffer(part)) {
        part.Release();
        return false;
    }
    return true;
}

}  // namespace compile
