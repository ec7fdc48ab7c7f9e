// The compile program's bitmap reader over any bytes: a bitmap either gives
// pixels that lie inside its own rows, wherever its pixel offset puts them,
// or none at all.

#include "cntcompiler/routine/PackedBitmap.h"
#include "fuzz/FuzzTarget.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<pellok::PackedBitmap> bitmap =
        pellok::PackedBitmap::FromFile(std::span(data, size));
    if (!bitmap) {
        return 0;
    }
    const std::uint32_t used = bitmap->UsedWidth();
    vekfuzz::require(used <= bitmap->Width() && (bitmap->HasEightBitPixels() || used == 0));
    if (bitmap->HasEightBitPixels()) {
        std::uint32_t sum = bitmap->ColourCount();
        for (std::uint32_t y = 0; y < bitmap->Height() && y < 64; ++y) {
            for (std::uint32_t x = 0; x <= bitmap->Width() && x < 64; ++x) {
                sum += bitmap->Pixel(x, y);
            }
            const std::span<const std::uint8_t> row = bitmap->Row(y);
            vekfuzz::require(row.size() == bitmap->Width());
            sum += row.back();
        }
        static_cast<void>(sum);
    }
    return 0;
}
