/*
 * Tracks the page and the chosen position in a bar of colour ids. Clicks, digits and steps all end
 * in SelectPosition, which turns the page only when the position is not in view; TurnPage works
 * the other way, keeping the slot and changing the position. m_selected stays a valid position as
 * long as the bar is not empty.
 */
#include "app/workspace/ColorBarPaging.h"

#include <algorithm>

namespace tarvex {
namespace {

// The cells a page row gives to the step and page spinners and the
// current-colour button.
constexpr int kControlSlots = 4;

// The second modulo brings negative values back into range: -1 of 5 gives 4. The count must not be
// 0, so callers leave early for an empty bar.
int wrap(int value, int count) {
    return ((value % count) + count) % count;
}

}  // namespace

int ColorBarPaging::ColoursPerPage(int clientWidth, int cellSize, int colourCount,
                                   int colorNumber) {
    // A width of 202 with cells of 20 gives 10 cells, 6 of them for colours.
    int colours = cellSize > 0 ? (clientWidth - 2) / cellSize - kControlSlots : 1;
    colours = std::min(colours, colourCount);
    if (colorNumber != 0) {
        colours = std::min(colours, colorNumber);
    }
    return std::max(colours, 1);
}

void ColorBarPaging::SetBar(std::vector<std::uint8_t> ids, int coloursPerPage) {
    m_ids = std::move(ids);
    m_lastDigitTime.reset();
    // Reset before SetColoursPerPage, which derives the page from it.
    m_selected = 0;
    m_currentPage = 0;
    SetColoursPerPage(coloursPerPage);
}

void ColorBarPaging::SetColoursPerPage(int coloursPerPage) {
    m_coloursPerPage = std::max(coloursPerPage, 1);
    m_currentPage = m_selected / m_coloursPerPage;
}

int ColorBarPaging::GetPageCount() const {
    return (GetColorCount() + m_coloursPerPage - 1) / m_coloursPerPage;
}

int ColorBarPaging::PositionAt(int slot) const {
    // With 10 colours, 4 to a page, slot 3 of page 2 is 11 and wraps to position 1.
    const int position = m_currentPage * m_coloursPerPage + slot;
    return GetColorCount() == 0 ? 0 : position % GetColorCount();
}

int ColorBarPaging::GetLargestColor() const {
    return m_ids.empty() ? 0 : *std::max_element(m_ids.begin(), m_ids.end());
}

std::optional<int> ColorBarPaging::PositionOf(int id) const {
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - m_ids.begin());
}

int ColorBarPaging::GetCurrentColor() const {
    return m_ids.empty() ? 0 : IdAt(m_selected);
}

std::optional<int> ColorBarPaging::SelectedSlot() const {
    for (int slot = 0; slot < m_coloursPerPage; ++slot) {
        if (PositionAt(slot) == m_selected) {
            return slot;
        }
    }
    return std::nullopt;
}

bool ColorBarPaging::Shows(int position) const {
    for (int slot = 0; slot < m_coloursPerPage; ++slot) {
        if (PositionAt(slot) == position) {
            return true;
        }
    }
    return false;
}

bool ColorBarPaging::SelectPosition(int position) {
    if (position < 0 || position >= GetColorCount()) {
        return false;
    }
    m_selected = position;
    // A position repeated on the filled-up last page is chosen there, without a jump to page 0.
    if (!Shows(position)) {
        m_currentPage = position / m_coloursPerPage;
    }
    return true;
}

bool ColorBarPaging::SelectSlot(int slot) {
    return slot >= 0 && slot < m_coloursPerPage && SelectPosition(PositionAt(slot));
}

bool ColorBarPaging::SelectColor(int id) {
    const std::optional<int> position = PositionOf(id);
    return position && SelectPosition(*position);
}

bool ColorBarPaging::TypeDigit(int digit, std::uint32_t time) {
    // Unsigned subtraction keeps the interval right when the clock wraps past its largest value.
    const bool follows = m_lastDigitTime && time - *m_lastDigitTime <= kDigitWindowMs;
    m_lastDigitTime = time;
    // The chosen colour serves as the number so far: with 1 chosen, typing 2 tries 12, then 2.
    const int combined = GetCurrentColor() * 10 + digit;
    if (follows && SelectColor(combined)) {
        return true;
    }
    return SelectColor(digit);
}

bool ColorBarPaging::StepColor(int step) {
    if (m_ids.empty()) {
        return false;
    }
    return SelectPosition(wrap(m_selected + step, GetColorCount()));
}

void ColorBarPaging::TurnPage(int delta) {
    if (m_ids.empty()) {
        return;
    }
    // Read before the page changes, as SelectedSlot looks at the current page.
    const std::optional<int> slot = SelectedSlot();
    m_currentPage = wrap(m_currentPage + delta, GetPageCount());
    if (slot) {
        m_selected = PositionAt(*slot);
    }
}

}  // namespace tarvex
