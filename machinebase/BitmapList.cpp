/*
 * Looks up and releases the shared bitmaps held in a list of view entries.
 */
#include "machinebase/BitmapList.h"

#include <algorithm>

namespace stitchbed {

std::shared_ptr<QImage> GetBitmapView(std::list<BitmapInfoTag>& list, const QString& view,
                                      bool remove) {
    const auto found = std::find_if(list.begin(), list.end(), [&view](const BitmapInfoTag& entry) {
        return entry.strViewType.compare(view, Qt::CaseInsensitive) == 0;
    });
    if (found == list.end()) {
        return nullptr;
    }
    // Copied before the erase, which destroys the entry and its own share of the bitmap.
    std::shared_ptr<QImage> bitmap = found->pBitmap;
    if (remove) {
        list.erase(found);
    }
    return bitmap;
}

void RemoveBitmapList(std::list<BitmapInfoTag>& list) {
    for (BitmapInfoTag& entry : list) {
        // Drops only the list's share; bitmaps handed out earlier live on.
        entry.pBitmap.reset();
    }
}

}  // namespace stitchbed
