/*
 * Picks the colour bar for a view type and pairs each of its colour ids with a name.
 */
#include "app/workspace/ColorBarChoice.h"

#include <algorithm>

namespace tarvex {

bool ServesViewType(const stitchbed::ColorBarInfoTag& bar, const QString& viewType) {
    return bar.strViewType == viewType || bar.strViewType == u"VIEW_TYPE_ALL";
}

std::optional<ColorBarChoice> ChooseColorBar(const stitchbed::ColorBarList& bars,
                                             const QString& viewType,
                                             const stitchbed::ColorItemMap& items) {
    // The first match wins, so a "VIEW_TYPE_ALL" bar ahead of an exact one is chosen.
    const auto found = std::find_if(bars.begin(), bars.end(), [&](const auto& bar) {
        return bar != nullptr && ServesViewType(*bar, viewType);
    });
    if (found == bars.end()) {
        return std::nullopt;
    }
    const stitchbed::ColorBarInfoTag& bar = **found;
    ColorBarChoice choice;
    // Points into the caller's list, which must outlive the choice.
    choice.bar = &bar;
    const auto count =
        static_cast<std::size_t>(std::clamp(bar.nCount, 0, static_cast<int>(bar.byColors.size())));
    // Declared outside the loop so that a missing item repeats the last name; ids missing at the
    // start get an empty label.
    QString label;
    for (std::size_t position = 0; position < count; ++position) {
        const std::uint8_t id = bar.byColors[position];
        if (const auto item = items.find(id); item != items.end()) {
            label = item->second->strName;
        }
        choice.ids.push_back(id);
        choice.labels.append(label);
    }
    return choice;
}

}  // namespace tarvex
