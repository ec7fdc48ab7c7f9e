#pragma once

#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"

#include <QRgb>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sketchkit {

// The display colours of a view type's colour items, and the item index of
// any colour (alpha ignored): the colour an item shows gives that item's
// index, the lowest of several; any other colour the index of the item at the
// smallest red-green-blue distance. Without items every colour gives 0.
class VEK_EXPORT ItemPalette {
public:
    ItemPalette() = default;
    explicit ItemPalette(const stitchbed::ColorItemMap& items);

    // Remembers each colour it has answered, so that a picture's colours are
    // each looked for once.
    std::uint8_t indexOf(QRgb colour);

private:
    struct Entry {
        std::uint8_t index;
        QRgb rgb;
    };

    std::uint8_t nearest(QRgb rgb) const;

    std::vector<Entry> m_entries;
    std::unordered_map<QRgb, std::uint8_t> m_known;
};

}  // namespace sketchkit
