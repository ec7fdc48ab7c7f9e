#pragma once

#include "machinebase/MachineRecords.h"
#include "platform/support/Export.h"

#include <QString>

#include <list>
#include <memory>

namespace stitchbed {

// The bitmap of the first entry for `view` (view types compare without
// case); with `remove` the entry leaves the list and the caller keeps the
// bitmap. Null when no entry is for that view.
VEK_EXPORT std::shared_ptr<QImage> GetBitmapView(std::list<BitmapInfoTag>& list,
                                                 const QString& view, bool remove);

// Lets go of every entry's bitmap; the entries stay in the list.
VEK_EXPORT void RemoveBitmapList(std::list<BitmapInfoTag>& list);

}  // namespace stitchbed
