// The reader of a document's float-line stream over any bytes: it either
// reads as many areas as the stream's count gives or refuses the stream, and
// the areas it read come back from a stream written of them.

#include "flatmachine/commands/FloatLineSection.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<compile::tagBuoyancyLineArea> areas;
    try {
        areas = velmar::ReadFloatLineSection(vekfuzz::inputBytes(data, size));
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    vekfuzz::require(velmar::ReadFloatLineSection(velmar::FloatLineSectionBytes(areas)) == areas);
    return 0;
}
