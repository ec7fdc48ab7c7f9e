#pragma once

#include <QStringList>

#include <cstdint>

namespace velmar {

// The base text of a row that holds a colour without a defined action.
inline constexpr char16_t kUndefinedColourFault[] = u"can't use undefined color";

// What the cells of one knitted row ask of the machine, gathered cell by
// cell from the left, and the combinations that one row cannot knit.
class RowActions {
public:
    // Adds a cell of action word `action`. A transfer that takes its kind
    // from the bed counts for the beds stitched so far, this cell included.
    void AddCell(std::uint32_t action);
    // Adds the path of the yarn from a cell of `colour` to `next`, the colour
    // of the same needle in the next knitted row.
    void AddConnection(std::uint8_t colour, std::uint8_t next);
    // The base texts of the row's faults in the order they are shown; none
    // when the row can be knitted. `bothWays` lets the two kinds of transfer
    // and of connection meet in one row.
    QStringList Faults(bool bothWays) const;

private:
    bool m_front = false;
    bool m_back = false;
    bool m_frontTuck = false;
    bool m_backTuck = false;
    bool m_second = false;
    bool m_halfFront = false;
    bool m_halfBack = false;
    bool m_transferA = false;
    bool m_transferB = false;
    bool m_connectA = false;
    bool m_connectB = false;
    bool m_undefined = false;
};

}  // namespace velmar
