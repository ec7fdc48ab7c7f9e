#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"

namespace stitchbed {

bool CStitchbedType::GetBitmapFromTPF(platform::ArchiveReader& /*archive*/, QImage* /*bitmap*/,
                                      int /*width*/, int /*height*/, const QString& /*viewType*/) {
    return false;
}

bool CStitchbedType::GetBitmapFromTPF(const QString& /*path*/,
                                      std::list<BitmapInfoTag>& /*bitmaps*/, bool /*resize*/) {
    return false;
}

bool CStitchbedType::GetBitmapViewFromTPF(platform::ArchiveReader& /*archive*/,
                                          std::list<BitmapInfoTag>& /*bitmaps*/, int /*width*/,
                                          int /*height*/, const QString& /*viewType*/,
                                          const QString& /*column*/) {
    return false;
}

bool CStitchbedType::GetBitmapViewFromTPF(int /*version*/, platform::ArchiveReader& /*archive*/,
                                          std::list<BitmapInfoTag>& /*bitmaps*/, int /*width*/,
                                          int /*height*/) {
    return false;
}

}  // namespace stitchbed
