// The colour-replacement file reader over any bytes: it reads no more pairs
// than the file holds, and the pairs it reads come back from a file written
// of them.

#include "drawing/dialogs/RcsFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

namespace {

using vekfuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pairs = sketchkit::ReadRcsFile(vekfuzz::inputBytes(data, size));
    if (!pairs) {
        return 0;
    }
    constexpr std::size_t kHeaderBytes = 10;
    require(kHeaderBytes + 2 * pairs->size() <= size);
    // A block shorter than one pair holds none, and leaves nothing to write.
    if (!pairs->empty()) {
        require(sketchkit::ReadRcsFile(sketchkit::RcsFileBytes(*pairs)) == pairs);
    }
    return 0;
}
