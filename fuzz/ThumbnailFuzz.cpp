// The HCD thumbnail of any bytes taken as a BMP knit image: it is either
// absent or a grid that fits its box, and it reads only inside the bytes.

#include "compiler/hcd/HcdThumbnail.h"
#include "fuzz/FuzzTarget.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    compile::tagDataBufferInfo knit;
    if (!knit.Alloc(std::span(data, size))) {
        return 0;
    }
    compile::tagDataBufferInfo thumbnail;
    compile::BuildThumbnail(knit, 0, 0, thumbnail);
    vekfuzz::require(thumbnail.IsEmpty() ||
                     (thumbnail.width <= compile::HcdThumbnailMaxSide &&
                      thumbnail.height <= compile::HcdThumbnailMaxSide &&
                      thumbnail.length == thumbnail.width * thumbnail.height));
    return 0;
}
