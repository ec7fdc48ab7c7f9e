#pragma once

#include "app/views/ColorSearch.h"

#include <QPoint>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tarvex {

// What the colour finder remembers: a search state for each listed colour,
// the colour chosen and whether a cell of it was found. The states start at
// a corner of the area, the top-left one, or one past the bottom-right one
// where the pattern's origin is at the bottom, so that the first step finds
// the first (or last) cell in row order from the top either way.
class ColorFindStates {
public:
    ColorFindStates(std::vector<std::uint8_t> colours, const platform::Rect& selection,
                    const platform::Rect& canvas);

    // Every colour starts again, in the selection (when asked and there is
    // one) or in the canvas's data area; earlier finds are forgotten.
    void Build(bool selectionOnly, bool originIsTop);

    // The colour of the grid's row; -1 for none. The cell to show again when
    // the colour was searched before.
    std::optional<QPoint> Choose(int colour);
    int Current() const { return m_nCurrent; }

    // The request for a step in `direction` of the chosen colour; none
    // without a colour or a state for it. Finished marks the state with the
    // direction, keeping the position that MarkFound noted meanwhile.
    std::optional<tagFindColor> Request(int direction) const;
    void Finished(int direction);

    // Notes a cell found for `colour`; false when the colour has no state.
    bool MarkFound(int colour, QPoint cell);
    // The last cell found of the chosen colour, for the pointer to stay on.
    std::optional<QPoint> LastFound() const;

    const std::map<int, tagFindColor>& States() const { return m_states; }

private:
    const tagFindColor* CurrentState() const;

    std::vector<std::uint8_t> m_colours;
    platform::Rect m_selection;
    platform::Rect m_canvas;
    std::map<int, tagFindColor> m_states;
    int m_nCurrent = -1;
    bool m_bFound = false;
};

}  // namespace tarvex
