#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QRgb>

#include <cstddef>
#include <vector>

namespace sketchkit {

// Where a batch copy put its copies: the range it began from, then each
// placement before the current one. Together with the current placement it
// never holds more than kCapacity entries; a placement past that is not
// recorded.
class VEK_EXPORT BatchHistory {
public:
    static constexpr std::size_t kCapacity = 10000;

    void Start(const platform::Rect& first);
    void Record(const platform::Rect& placement);
    // The recorded entries, then `current`.
    std::vector<platform::Rect> CompletedBy(const platform::Rect& current) const;

private:
    std::vector<platform::Rect> m_entries;
};

// The side of each placement that clearing empties.
enum class BatchSide : int { Left = -1, Right = 1 };

// `picture` holds the cells of `area`. In the rows of each entry, the cells
// between the area's edge on `side` and the entry that lie in no entry become
// `cleared`. An entry reaching beyond 0 to kBatchClearLimit on either axis
// gives no rows to clear but still keeps its own cells.
inline constexpr int kBatchClearLimit = 2048;
VEK_EXPORT void ClearBesideBatch(QImage& picture, const platform::Rect& area,
                                 const std::vector<platform::Rect>& entries, BatchSide side,
                                 QRgb cleared);

}  // namespace sketchkit
