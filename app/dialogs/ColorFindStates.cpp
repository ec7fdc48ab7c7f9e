/*
 * Holds one search state per colour and hands out copies of it as requests. Build creates the
 * states and has to come first; Choose picks the colour that Request, Finished and LastFound work
 * on. During a step MarkFound records the cell and Finished then records the direction.
 */
#include "app/dialogs/ColorFindStates.h"

namespace tarvex {

ColorFindStates::ColorFindStates(std::vector<std::uint8_t> colours, const platform::Rect& selection,
                                 const platform::Rect& canvas)
    : m_colours(std::move(colours)), m_selection(selection), m_canvas(canvas) {}

void ColorFindStates::Build(bool selectionOnly, bool originIsTop) {
    m_states.clear();
    const platform::Rect area = selectionOnly && !m_selection.isEmpty() ? m_selection : m_canvas;
    // For an area from (0, 0) to (10, 20) this is (0, 0) or (10, 20), the latter just past the
    // last cell.
    const QPoint start =
        originIsTop ? QPoint(area.left, area.top) : QPoint(area.right, area.bottom);
    for (const std::uint8_t colour : m_colours) {
        // Direction 0 marks a colour that has not been searched, which Choose tests.
        m_states[colour] = {.direction = 0, .colour = colour, .position = start, .area = area};
    }
}

const tagFindColor* ColorFindStates::CurrentState() const {
    const auto state = m_states.find(m_nCurrent);
    // The pointer leads into the map and is valid until the next Build.
    return state != m_states.end() ? &state->second : nullptr;
}

std::optional<QPoint> ColorFindStates::Choose(int colour) {
    m_nCurrent = colour;
    const tagFindColor* state = CurrentState();
    // A colour never searched has only its start corner, which may lie
    // outside the canvas: nothing to go back to.
    m_bFound = state != nullptr && state->direction != 0;
    if (!m_bFound) {
        return std::nullopt;
    }
    return state->position;
}

std::optional<tagFindColor> ColorFindStates::Request(int direction) const {
    const tagFindColor* state = CurrentState();
    if (state == nullptr) {
        return std::nullopt;
    }
    // The direction goes into a copy, so the stored state is unchanged until Finished.
    tagFindColor request = *state;
    request.direction = direction;
    return request;
}

void ColorFindStates::Finished(int direction) {
    if (const auto state = m_states.find(m_nCurrent); state != m_states.end()) {
        state->second.direction = direction;
    }
}

bool ColorFindStates::MarkFound(int colour, QPoint cell) {
    const auto state = m_states.find(colour);
    if (state == m_states.end()) {
        return false;
    }
    state->second.position = cell;
    m_bFound = true;
    return true;
}

std::optional<QPoint> ColorFindStates::LastFound() const {
    const tagFindColor* state = CurrentState();
    if (!m_bFound || state == nullptr) {
        return std::nullopt;
    }
    return state->position;
}

}  // namespace tarvex
