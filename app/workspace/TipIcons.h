#pragma once

#include "machinebase/MachineRecords.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/icons/TipIconStyle.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tarvex {

using stitchbed::BuildTipIcons;
using stitchbed::TipIconStyle;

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
