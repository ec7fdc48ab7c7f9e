/*
 * Picks two pairs of numbers out of a raw descriptor block by their byte offsets. Each pair is
 * read on its own, so a short block can yield the extent without the pick point, and whatever is
 * absent keeps its default.
 */
#include "drawing/clipboard/ObjectDescriptor.h"

#include "platform/support/ByteOrder.h"

#include <optional>
#include <span>
#include <utility>

namespace sketchkit {
namespace {

constexpr std::size_t kExtentAt = 24;
constexpr std::size_t kPickPointAt = 32;

// The two 32-bit values at `at`, when the data holds them.
std::optional<std::pair<int, int>> PairAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The extent needs 32 bytes and the pick point 40, so 36 bytes give the first alone.
    if (bytes.size() < at + 8) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(platform::loadLe32(bytes, at)),
                     static_cast<int>(platform::loadLe32(bytes, at + 4))};
}

}  // namespace

ObjectDescriptor ReadObjectDescriptor(QByteArrayView data) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(data.data()),
                          static_cast<std::size_t>(data.size()));
    ObjectDescriptor descriptor;
    if (const auto extent = PairAt(bytes, kExtentAt)) {
        descriptor.extent = {extent->first, extent->second};
    }
    if (const auto pick = PairAt(bytes, kPickPointAt)) {
        descriptor.pickPoint = {pick->first, pick->second};
    }
    return descriptor;
}

}  // namespace sketchkit
