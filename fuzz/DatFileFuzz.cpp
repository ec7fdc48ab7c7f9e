// The DAT reader over any file bytes, and its LZSS unpacking over any stream:
// a file is read or refused, never read outside its bytes; what is read is an
// 8-bit bitmap with the DAT palette within the canvas limits.

#include "flatmachine/import/DatFile.h"
#include "fuzz/FuzzTarget.h"
#include "machinebase/CanvasLimits.h"

#include <array>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const velmar::DatPicture picture = velmar::DecodeDatFile(input);
    if (picture.status == velmar::DatReadStatus::Read) {
        vekfuzz::require(picture.bitmap.format() == QImage::Format_Indexed8);
        vekfuzz::require(picture.bitmap.colorTable() == velmar::DatPalette());
        const std::int64_t cells = std::int64_t{picture.bitmap.width()} * picture.bitmap.height();
        vekfuzz::require(cells > 0 && cells <= stitchbed::kMaxCanvasCells);
    }
    std::array<std::uint8_t, 4096> out{};
    velmar::UnCompressDatFile(out, input);
    return 0;
}
