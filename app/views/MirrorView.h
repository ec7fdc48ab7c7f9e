#pragma once

#include "app/views/PicView.h"

#include <cstdint>
#include <optional>

namespace tarvex {

// The pattern view of the window's second column, which shows the page of
// the active tab beside it; its top margin keeps its rows level with the
// tab's, below the tab strip.
class CMirrorView : public CPicView {
    Q_OBJECT

public:
    explicit CMirrorView(QWidget* parent = nullptr);

    void AddMarginY(int pixels);
    int GetMarginY() const { return m_nMarginY; }

private:
    int m_nMarginY = 0;
};

// The view of the function-line canvas in the window's third column; its
// strokes run down one column. A right click offers the machine's values of
// the clicked function-line type, and the value chosen lands in the clicked
// row; the arrow keys step between the types.
class CFuncView : public CMirrorView {
    Q_OBJECT

public:
    explicit CFuncView(QWidget* parent = nullptr);

    bool IsFuncView() const override { return true; }

    // Notes the item at `cell` (or beside it) and the cell's row as the ones
    // the value menu writes to; false, noting nothing, without an item.
    bool SelectItemAt(QPoint cell);
    int GetSelectedItem() const { return m_nSelectedItem; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    // Carries out command `id` of the value menu: its values land in the
    // selected row as one undoable paste; then the palette takes the value
    // and the Line tool draws more of it. A cancelled value entry changes
    // nothing.
    void OnFuncLineCommand(std::uint32_t id);
    // The indicator moves to the next (previous) type of the items at the
    // top-left visible cell.
    void StepFuncType(bool backwards);

protected:
    // Its horizontal scrolling is its own: the pattern pane's ruler does not
    // follow it.
    void NotifyRulers(RulerNotice::Kind kind, QPoint cursor) override;
    // Cancels an edit under way, or else shows the machine's value menu of
    // the item under the pointer.
    void OnContextMenu(QPoint client) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The cell that puts `value` into the item `offset` places after the
    // first item of the selected item's type, at the selected row; none when
    // there is no such item or row.
    std::optional<sketchkit::ViewBitmapTag> ItemValueCell(int offset, std::uint8_t value);
    std::span<const stitchbed::FuncLineItem> Items() const;

    int m_nSelectedItem = -1;
    int m_nSelectedRow = -1;
};

}  // namespace tarvex
