#pragma once

#include "flatmachine/commands/PatternCanvases.h"

#include <QImage>

namespace velmar {

// The new knit, intarsia and jacquard bitmaps of a partial separation, all
// cells 0 to begin with: the intarsia and jacquard ones only when their
// canvas has a cell anywhere. Cells are copied from the same place of each
// canvas to the same place of each result; a copy from outside a canvas or
// to outside a result writes nothing.
class PartResults {
public:
    PartResults(const PatternCanvases& canvases, int width, int height);

    // False when a result could not be made.
    bool Made() const;

    void Copy(int x, int y, int toX, int toY);
    // The cells `left` to `right` - 1 of row `y`, from column `toX` of row
    // `toY` on.
    void CopyRun(int y, int left, int right, int toX, int toY);

    // Hands the results over for `place`, the knit first.
    void AppendTo(BitmapList& result, platform::Rect place);

private:
    struct Result {
        const QImage* canvas = nullptr;
        QImage cells;
        QStringView viewType;
    };

    std::array<Result, 3> m_results;
    std::size_t m_count = 0;
};

}  // namespace velmar
