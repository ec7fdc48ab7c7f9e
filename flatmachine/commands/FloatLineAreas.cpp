/*
 * Mirrors a rectangle's rows: at height 10, top 2 and bottom 5 become 5 and 8.
 */
#include "flatmachine/commands/FloatLineAreas.h"

namespace velmar {

platform::Rect FlipAreaRows(const platform::Rect& area, int height, bool originIsTop) {
    if (originIsTop) {
        return area;
    }
    return {area.left, height - area.bottom, area.right, height - area.top};
}

}  // namespace velmar
