#include "machinebase/StitchbedType.h"

namespace stitchbed {

CStitchbedType::BaseUnitResize CStitchbedType::ResizeBaseUnit(std::list<BitmapInfoTag>& /*bitmaps*/,
                                                              int /*width*/, int /*height*/) {
    return BaseUnitResize::Cancelled;
}

}  // namespace stitchbed
