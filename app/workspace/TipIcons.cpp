/*
 * Keeps built icons under a key of bitmap id and machine pointer; different items, strip or style
 * settings under the same key do not rebuild them.
 */
#include "app/workspace/TipIcons.h"

namespace tarvex {

bool TipIcons::Load(const stitchbed::ColorBarInfoTag& bar, const stitchbed::ColorItemMap& items,
                    const QImage& strip, const stitchbed::CStitchbedType* machine) {
    if (bar.nBitmapId == m_bitmapId && machine == m_machine) {
        return false;
    }
    m_icons = BuildTipIcons(items, strip, TipIconStyle::FromSettings());
    m_bitmapId = bar.nBitmapId;
    m_machine = machine;
    return true;
}

}  // namespace tarvex
