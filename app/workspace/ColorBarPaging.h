#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvex {

// Which colours of a colour bar the palette shows and which one is chosen:
// the bar's colour ids by position, shown a page of positions at a time, the
// last page filled up with the first positions again. The palette's colour
// numbers are colour ids; a position is where an id stands in the bar.
class ColorBarPaging {
public:
    // Digits typed within this time of each other make one number.
    static constexpr std::uint32_t kDigitWindowMs = 800;

    // How many colours fit a page `clientWidth` wide: the row of cells less
    // four for the controls, at least 1, at most the bar's colours and, when
    // not 0, at most `colorNumber`.
    static int ColoursPerPage(int clientWidth, int cellSize, int colourCount, int colorNumber);

    // A new bar, shown from page 0 with its first position chosen.
    void SetBar(std::vector<std::uint8_t> ids, int coloursPerPage);
    // Keeps the chosen position and shows the page holding it.
    void SetColoursPerPage(int coloursPerPage);

    int GetColorCount() const { return static_cast<int>(m_ids.size()); }
    int GetColoursPerPage() const { return m_coloursPerPage; }
    int GetPageCount() const;
    int GetCurrentPage() const { return m_currentPage; }
    // The position shown in colour slot `slot` of the current page.
    int PositionAt(int slot) const;
    std::uint8_t IdAt(int position) const { return m_ids[static_cast<std::size_t>(position)]; }
    // The largest colour id of the bar; 0 for an empty bar.
    int GetLargestColor() const;
    // The position of colour `id`; none when the bar lacks it.
    std::optional<int> PositionOf(int id) const;

    int GetSelectedPosition() const { return m_selected; }
    // The colour id of the chosen position.
    int GetCurrentColor() const;
    // The colour slot of the chosen position on the current page; none when
    // the page does not show it.
    std::optional<int> SelectedSlot() const;

    // Each of these chooses a position, turning to a page that shows it, and
    // answers false when it chose nothing.
    bool SelectPosition(int position);
    bool SelectSlot(int slot);
    bool SelectColor(int id);
    // A digit typed at `time` (ms of a monotonic clock): with the digit
    // before it, when that came within kDigitWindowMs and the bar has the
    // number they make, else alone. A number the bar lacks chooses nothing.
    bool TypeDigit(int digit, std::uint32_t time);
    // The position `step` on, wrapping at both ends.
    bool StepColor(int step);
    // Turns `delta` pages on, wrapping at both ends; the chosen slot stays
    // and takes the colour it shows there.
    void TurnPage(int delta);

private:
    bool Shows(int position) const;

    std::vector<std::uint8_t> m_ids;
    int m_coloursPerPage = 1;
    int m_currentPage = 0;
    int m_selected = 0;
    std::optional<std::uint32_t> m_lastDigitTime;
};

}  // namespace tarvex
