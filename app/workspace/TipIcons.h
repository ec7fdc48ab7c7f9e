#pragma once

#include "machinebase/MachineRecords.h"
#include "machinebase/StitchbedType.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tarvex {

// How the colour icons look: their square size and the number colour.
struct TipIconStyle {
    int iconSize = 20;
    bool largeIcons = false;    // 32-pixel icons, with a larger font
    bool blackNumbers = false;  // every number black, not grey

    // From the main settings (icon size) and the flat-machine settings.
    static TipIconStyle FromSettings();
};

// The icon of every colour index 0 to 255: the item's display colour, with
// the black pixels of the strip's cell of that index in the item's marker
// colour, or, where the cell marks nothing, the index as a number (none for
// 0). An index without an item looks like the index before it. `strip`
// holds one cell an index, iconSize wide; a strip that is not 32 bits a pixel
// gives no icons, a null strip marks nothing.
std::vector<QImage> BuildTipIcons(const stitchbed::ColorItemMap& items, const QImage& strip,
                                  const TipIconStyle& style);

// The icons for the colour bar last loaded, built again only for another
// bar strip or another machine type.
class TipIcons {
public:
    // False when the icons were kept.
    bool Load(const stitchbed::ColorBarInfoTag& bar, const stitchbed::ColorItemMap& items,
              const QImage& strip, const stitchbed::CStitchbedType* machine);
    const std::vector<QImage>& GetTipIconImages() const { return m_icons; }

private:
    std::vector<QImage> m_icons;
    std::int64_t m_bitmapId = -1;
    const stitchbed::CStitchbedType* m_machine = nullptr;
};

}  // namespace tarvex
