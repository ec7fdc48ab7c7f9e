#pragma once

#include "flatmachine/controls/TableCell.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <memory>
#include <vector>

namespace velmar {

// A cell position; (-1, -1) for none.
struct TableCellPos {
    int row = -1;
    int column = -1;

    bool operator==(const TableCellPos&) const = default;
};

// A small scrolling table of cells painted by the control itself: header
// rows and columns at the top and left, one height a row and one width a
// column, a focus cell moved by the mouse and the keys, the number picker or
// an in-place editor on a click. Rows and columns count from 0 and include
// the fixed ones; positions are pixels of the cell area, and the scroll
// positions pixels of the non-fixed part.
class CTableCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kNewRowHeight = 30;
    static constexpr int kNewColumnWidth = 92;
    static constexpr int kFirstColumnWidth = 60;
    static constexpr int kEditorId = 5001;

    explicit CTableCtrl(QWidget* parent = nullptr);
    ~CTableCtrl() override;

    // New rows are 30 high, new columns 92 wide; every new cell a CTableCell.
    bool SetRowCount(int rows);
    bool SetColumnCount(int columns);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // The header cells of the rows (columns) that become fixed get 0x30; those
    // that stop being fixed lose it (0x20 only in a fixed column or row).
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int columns);
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedColumns; }
    int GetRowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int GetColumnWidth(int column) const;
    // Column 0 is always 60 wide, whatever width is given.
    void SetColumnWidth(int column, int width);
    // The images that cells draw; not owned.
    void SetImageList(const std::vector<QPixmap>* images) { m_pImageList = images; }
    const std::vector<QPixmap>* GetImageList() const { return m_pImageList; }

    // Null outside the table.
    CTableCell* GetCell(int row, int column) const;
    // Replaces one cell by one of another class, which keeps the old cell's
    // owner, editor, colours and image; false outside the table.
    bool SetCellType(int row, int column, const TableCellFactory& make);
    // Sets the fields the item's mask names; nothing without an item or a cell.
    void SetItem(const tagTableItem* item);
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    bool SetItemState(int row, int column, std::uint32_t state);

    TableCellPos GetFocusCell() const { return m_focusCell; }
    // Returns the previous focus cell.
    TableCellPos SetFocusCell(int row, int column);
    bool IsValid(int row, int column) const;
    // In the table, at or after the top-left non-fixed cell.
    bool IsCellVisible(int row, int column) const;
    bool IsEditMode() const { return m_bEditMode; }

    TableCellPos GetCellFromPt(QPoint point) const;
    // The rectangle of a visible non-fixed cell inside its grid lines; empty
    // for any other cell.
    QRect GetCellRect(int row, int column) const;
    TableCellPos GetTopleftNonFixedCell() const;
    // The bottom-right cell in view, partly visible included.
    TableCellPos GetVisibleNonFixedCellRange() const;
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    // The widths of all non-fixed columns and the heights of all non-fixed rows.
    QSize GetVirtualSize() const;
    // The same from the top-left to the bottom-right visible cell.
    QSize GetVisibleNonFixedExtent() const;

    // Shows a bar over the virtual size (range 0 to it, less a page) when
    // it does not fit in view, else hides it.
    void ResetScrollBars();
    // Scrolls to the end: the last rows, the last columns.
    void SyncScrollPos(bool vertical, bool horizontal);

    virtual bool EditCell(int row, int column);

protected:
    virtual void DrawCorner(QPainter& painter, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Axes;

    // The table's road of a key; true when it opened an editor.
    bool HandleKey(int key);
    void OnEndInPlaceEdit(const tagTableItem& item);
    // The text of an edit or a pick, set only when it differs.
    void ApplyEditedText(int row, int column, const QString& text);
    void PickDigit(const TableCellPos& cell, int x);
    // The header marks of the rows (columns) that become or stop being fixed.
    void MarkFixedCells(Qt::Orientation orientation, int count);
    void OnScrollAction(Qt::Orientation orientation, int action);
    void ScrollLine(Qt::Orientation orientation, int direction);
    void ResetScrollBar(Qt::Orientation orientation);
    QScrollBar* Bar(Qt::Orientation orientation) const;
    std::unique_ptr<CTableCell> NewCell();
    void PaintFixedCells(QPainter& painter, const TableCellPos& topLeft,
                         const TableCellPos& bottomRight);
    void PaintGrid(QPainter& painter, const TableCellPos& topLeft, const TableCellPos& bottomRight);

    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nFixedRows = 0;
    int m_nFixedColumns = 0;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    std::vector<std::vector<std::unique_ptr<CTableCell>>> m_rows;
    std::uint32_t m_crGridColor = 0xC0C0C0;
    TableCellPos m_focusCell;
    bool m_bEditMode = false;
    const std::vector<QPixmap>* m_pImageList = nullptr;
};

}  // namespace velmar
