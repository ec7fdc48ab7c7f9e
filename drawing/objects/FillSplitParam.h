#pragma once

#include "machinebase/SplitParam.h"
#include "platform/support/Export.h"

#include <QImage>
#include <QString>

namespace sketchkit {

// The shapes of the row and column commands: 32 to 35 insert, 36 and 37 delete.
inline constexpr int kDeleteRowShape = 36;
inline constexpr int kDeleteColumnShape = 37;

// The options of the row or column command `shape` as the InsertRowCol
// settings hold them. Only an insertion carries `clipBitmap` (the view's
// clipboard pattern, lent, may be null), `viewType` and the insert colours.
VEK_EXPORT stitchbed::SplitParamTag FillSplitParam(int shape, const QImage* clipBitmap,
                                                   const QString& viewType);

}  // namespace sketchkit
