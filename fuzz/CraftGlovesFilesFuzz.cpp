// A gloves craft file (.CGW) and a gloves parameter file (.CGP) over any
// bytes: each is read whole or refused, a craft file read holds no part row
// past its part count and writes back to a file that reads the same, and a
// block's pairs are read or refused.

#include "flatmachine/craft/gloves/CraftGlovesFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

namespace {

void readCraftFile(const QByteArray& bytes) {
    const std::optional<velmar::CraftGlovesFile> file = velmar::ReadCraftGlovesFile(bytes);
    if (!file) {
        return;
    }
    const auto filled = static_cast<std::size_t>(velmar::CraftGlovesFilledParts(file->data));
    for (std::size_t part = filled; part < file->data.parts.size(); ++part) {
        vekfuzz::require(file->data.parts[part] == velmar::tagCraftGlovesPart{});
    }
    const auto again =
        velmar::ReadCraftGlovesFile(velmar::WriteCraftGlovesFile(file->data, file->block));
    vekfuzz::require(again && again->block == file->block);
    static_cast<void>(velmar::ReadCraftGlovesBlockPairs(file->block));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = vekfuzz::inputBytes(data, size);
    readCraftFile(bytes);
    if (const auto block = velmar::ReadCraftGlovesParameterFile(bytes)) {
        static_cast<void>(velmar::ReadCraftGlovesBlockPairs(*block));
    }
    return 0;
}
