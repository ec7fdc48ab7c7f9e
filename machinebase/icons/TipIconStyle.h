#pragma once

#include "machinebase/MachineRecords.h"
#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"

#include <QImage>

#include <vector>

// The colour icons that stand for the colour indices of a machine in its
// colour bar, its tips and its dialogs.
namespace stitchbed {

// How the colour icons look: their square size and the number colour.
struct VEK_EXPORT TipIconStyle {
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
VEK_EXPORT std::vector<QImage> BuildTipIcons(const ColorItemMap& items, const QImage& strip,
                                             const TipIconStyle& style);

}  // namespace stitchbed
