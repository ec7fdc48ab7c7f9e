#pragma once

#include "drawing/pickers/CellGrid.h"
#include "drawing/pickers/DropDownPopup.h"
#include "platform/support/Export.h"

namespace sketchkit {

// A pop-up of styles in a grid of cells, each cell's index its style: the
// arrow grid and the line-style list. The initial style is drawn chosen
// unless it is style 0; the highlighted cell's style is the result, and a
// cancel restores the initial style.
class VEK_EXPORT CellGridPopup : public DropDownPopup {
    Q_OBJECT

public:
    QString toolTipAt(QPoint point) const override;
    const CellGrid& grid() const { return m_grid; }
    int highlighted() const override { return m_current; }
    // The cell drawn chosen; -1 for none.
    int chosenItem() const { return m_chosen; }
    int result() const { return m_result; }

protected:
    CellGridPopup(DropDownButton& owner, const CellGrid& grid, int initial);

    // The base text of a cell's tool tip.
    virtual QString cellName(int index) const = 0;
    // Draws cell `index` inside `area`.
    virtual void paintCell(QPainter& painter, const QRect& area, int index) const = 0;

    int itemAt(QPoint point) const override { return m_grid.at(point); }
    int travel(int item, Travel move) const override { return m_grid.travel(item, move); }
    bool highlight(int item, std::uint32_t& value) override;
    std::uint32_t finish(bool& chosen) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CellGrid m_grid;
    int m_initial;
    int m_result;
    int m_current = -1;
    int m_chosen;
};

// The pop-ups' margin: three edges.
inline constexpr int kGridPopupMargin = 3 * kEdgeWidth;

}  // namespace sketchkit
