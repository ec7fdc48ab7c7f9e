#pragma once

#include "flatmachine/usermicro/ColorNumberEntry.h"
#include "flatmachine/usermicro/UwdPages.h"
#include "machinebase/MachineRecords.h"

#include <QDialog>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace velmar {

class CVelmarType;

// "User Micro": the editor of a pattern's user micros, one page an item. On
// the left the cells of the page's rows (from the bottom) and micro-colours
// 120 to 183, painted in the current colour; on the right one narrow column
// a micro function line with the rows' values. OK hands the pages to the
// machine type; the dialog stays, hidden, for the next opening.
class CUwdDlg final : public QDialog {
    Q_OBJECT

public:
    CUwdDlg(CVelmarType& owner, QWidget* parent);
    ~CUwdDlg() override;

    // Every page from `data`, cut after 64 pages; shows page 1 from its
    // first row and column.
    void SetUwdData(std::span<const std::uint8_t> micros);
    // The colour painted from now on; the user-micro colours are ignored.
    void SetCurrentColor(std::uint8_t colour);

    int CurrentPage() const { return m_nPage; }
    int CurrentColor() const { return m_nColor; }
    // The colour the colour button shows.
    int ShownColor() const { return m_nShownColor; }
    int VisibleRows() const { return m_nRows; }
    int CellSize() const { return m_nCell; }
    UwdPages& Pages() { return m_pages; }

    QWidget& CellGrid() const;
    QWidget& ValueArea() const;
    QLabel& PageLabel() const { return *m_pageLabel; }
    QPushButton& NextButton() const { return *m_next; }
    QPushButton& LoadButton() const { return *m_load; }
    QPushButton& OkButton() const { return *m_ok; }
    QPushButton& CancelButton() const { return *m_cancel; }
    QAction& NextPageAction() const { return *m_nextPage; }
    QAction& AssignPageAction() const { return *m_assignPage; }
    QAction& ClearAction() const { return *m_clear; }
    // Where cell (visible row, visible column) lies in the cell grid, and
    // value cell (column, visible row) in the value area.
    QRect CellRect(int row, int column) const;
    QRect ValueRect(int column, int row) const;

    // The choice `id` of the function-line menu of value column `column`,
    // for visible row `row`.
    void OnFuncLineCommand(int column, int row, std::uint32_t id);

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class CellGridWidget;
    class ValueAreaWidget;

    int PageRow(int visibleRow) const { return visibleRow + m_nRowScroll; }
    QString ColorName(std::uint8_t colour) const;
    std::optional<QRgb> DisplayColor(std::uint8_t colour) const;
    const QImage* Icon(std::uint8_t colour) const;

    void BuildIcons();
    void LayoutControls();
    void Refresh();
    void ShowPage(int page);
    void OnCellClicked(int row, int column);
    void OnPageLabel();
    void OnNextPage();
    void OnAssignPage();
    void OnClear();
    void OnLoad();
    // The value area's mouse: hint and tool tip, selection, menu.
    void OnValueMove(QPoint at, QPoint global);
    void OnValueLeftClick(QPoint at);
    void OnValueRightClick(QPoint at, QPoint global);
    void CancelSelection();
    // The value column and visible row under `at` of the value area.
    std::optional<QPoint> ValueCellAt(QPoint at) const;

    CVelmarType& m_owner;
    UwdPages m_pages;
    std::vector<QImage> m_icons;
    std::vector<stitchbed::FuncLineItem> m_microItems;
    int m_nRows;
    int m_nColumns;
    int m_nCell;
    QString m_strPageFormat;
    int m_nPage = 0;
    int m_nRowScroll = 0;
    int m_nColumnScroll = 0;
    int m_nColor = 0;
    int m_nShownColor = 0;
    int m_nContextItem = -1;
    int m_nContextRow = -1;
    ColorNumberEntry m_colorEntry;
    bool m_bSelecting = false;
    // Column, first page row, column, last page row.
    QRect m_selection;

    QLabel* m_pageLabel;
    QLabel* m_hint;
    CellGridWidget* m_grid;
    ValueAreaWidget* m_valueArea;
    QScrollBar* m_vertical;
    QScrollBar* m_horizontal;
    QPushButton* m_next;
    QPushButton* m_previous;
    QPushButton* m_copyTo;
    QPushButton* m_load;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::unique_ptr<QMenu> m_copyMenu;
    QAction* m_nextPage;
    QAction* m_assignPage;
    QAction* m_clear;
};

}  // namespace velmar
