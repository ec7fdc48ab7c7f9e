/*
 * Keeps a grid of owned cells with a size for each row and column, and scrolls, paints and edits
 * it. Geometry goes through Axis, a short-lived view of one direction built afresh from the scroll
 * bar and viewport, so the first and last visible cells are computed and not stored. A mouse press
 * or key moves m_focusCell and may open an in-place editor; when that ends, OnEndInPlaceEdit
 * stores the text and passes the ending key to HandleKey, which may lead to the next edit. Set the
 * row and column counts before the fixed counts, because marking header cells touches only cells
 * that already exist.
 */
#include "flatmachine/controls/TableCtrl.h"

#include "flatmachine/controls/InPlaceEdit.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/MainSettings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace velmar {
namespace {

constexpr int kDigitPad = 0;

// Does no range check, so callers make sure of the index first, mostly through IsValid or the
// visible range. A const vector gives a const reference.
template <typename Vector>
auto& At(Vector& vector, int index) {
    return vector[static_cast<std::size_t>(index)];
}
constexpr int kNoValue = -1;

// One direction of the table: the sizes of its rows (or columns), how many
// are fixed, the scroll position and the client extent along it.
struct Axis {
    // A reference to the table's own vector, so an Axis must not outlive the table, and it sees
    // later size changes while its scroll and client values stay as they were taken.
    const std::vector<int>& sizes;
    int fixed;
    int scroll;
    int client;

    int Count() const { return static_cast<int>(sizes.size()); }
    int Size(int index) const { return sizes[static_cast<std::size_t>(index)]; }
    // Sums the half-open range from `from` up to `to`. It needs 0 <= from <= to <= Count(), which
    // is why a fixed count is clamped before it gets here.
    int Sum(int from, int to) const {
        return std::accumulate(sizes.begin() + from, sizes.begin() + to, 0);
    }
    int FixedExtent() const { return Sum(0, std::min(fixed, Count())); }

    // Finds the first non-fixed cell in view. A scroll position inside a cell counts that cell as
    // passed, so the view starts on a whole cell. With one fixed row and others of 30, scroll 30
    // gives index 2 and scroll 31 gives index 3. The search stops at the last cell, but with no
    // non-fixed cells the result is `fixed`, which can be Count() or more.
    int TopLeft() const {
        int index = fixed;
        for (int passed = 0; passed < scroll && index < Count() - 1; ++index) {
            passed += Size(index);
        }
        return index;
    }
    // Finds the last cell that is at least partly in view. With a fixed extent of 20, cells of 30
    // and a client of 100, the reach goes 50, 80, 110, so the third cell is the last and is cut
    // off. When `topLeft` is past the end, the result is smaller than `topLeft`, which leaves the
    // painting loops empty.
    int BottomRight(int topLeft) const {
        int index = topLeft;
        for (int reach = FixedExtent(); index < Count(); ++index) {
            reach += Size(index);
            if (reach >= client) {
                break;
            }
        }
        return std::min(index, Count() - 1);
    }
    // Counts a cut last cell in full, so the result can exceed the room in the client: 90 for a
    // room of 80 in the case of three cells of 30 behind a fixed extent of 20.
    int VisibleExtent(int topLeft) const {
        return topLeft < Count() ? Sum(topLeft, BottomRight(topLeft) + 1) : 0;
    }
    // Where a visible non-fixed row (column) starts.
    int Start(int topLeft, int index) const { return FixedExtent() + Sum(topLeft, index); }
    // Gives the index under a client coordinate, or -1 outside the cells. Fixed cells are searched
    // from 0, the others from `topLeft`, since what lies between is scrolled off. A border belongs
    // to the next cell: with fixed extent 20 and cells of 30, coordinate 49 hits `topLeft` and 50
    // the one after it. Cells of size 0 are never hit.
    int HitTest(int topLeft, int at) const {
        if (at < 0) {
            return -1;
        }
        const bool inFixed = at < FixedExtent();
        int reach = inFixed ? 0 : FixedExtent();
        for (int index = inFixed ? 0 : topLeft; index < Count(); ++index) {
            reach += Size(index);
            if (reach > at) {
                return index;
            }
        }
        return -1;
    }
};

// Tells which keys reported by an editor are passed on to HandleKey. For the others the text is
// stored and nothing more happens.
bool EndsAnEdit(int key) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_End:
        case Qt::Key_Home:
            return true;
        default:
            return IsEditMoveKey(key);
    }
}

}  // namespace

// A nested class, so that it can read the table's private sizes and fixed counts for the
// file-local Axis.
class CTableCtrl::Axes {
public:
    static Axis Rows(const CTableCtrl& table) {
        return {table.m_rowHeights, table.m_nFixedRows, table.verticalScrollBar()->value(),
                table.viewport()->height()};
    }
    static Axis Columns(const CTableCtrl& table) {
        return {table.m_columnWidths, table.m_nFixedColumns, table.horizontalScrollBar()->value(),
                table.viewport()->width()};
    }
    static Axis Along(const CTableCtrl& table, Qt::Orientation orientation) {
        return orientation == Qt::Vertical ? Rows(table) : Columns(table);
    }
};

CTableCtrl::CTableCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    // Neither a click nor Tab gives the table the focus; OnScrollAction takes it with an explicit
    // call.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = Bar(orientation);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, orientation](int action) { OnScrollAction(orientation, action); });
    }
}

CTableCtrl::~CTableCtrl() {
    // An editor still open ends when the widgets go; its end must not reach
    // a table whose cells are gone.
    for (CInPlaceEdit* editor : viewport()->findChildren<CInPlaceEdit*>()) {
        editor->disconnect(this);
    }
}

QScrollBar* CTableCtrl::Bar(Qt::Orientation orientation) const {
    return orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

std::unique_ptr<CTableCell> CTableCtrl::NewCell() {
    auto cell = std::make_unique<CTableCell>();
    cell->SetOwner(this);
    return cell;
}

// A new row gets plain cells without header state, even in a fixed column. A negative count is
// refused and leaves the table as it was.
bool CTableCtrl::SetRowCount(int rows) {
    if (rows < 0) {
        return false;
    }
    if (rows == m_nRows) {
        return true;
    }
    // The minimum makes this resize only shrink. The loop below then adds the missing rows one at
    // a time, keeping the heights, the cells and m_nRows in step.
    m_rows.resize(std::min<std::size_t>(m_rows.size(), static_cast<std::size_t>(rows)));
    m_rowHeights.resize(m_rows.size());
    m_nRows = static_cast<int>(m_rows.size());
    while (m_nRows < rows) {
        m_rowHeights.push_back(kNewRowHeight);
        auto& row = m_rows.emplace_back();
        for (int column = 0; column < m_nColumns; ++column) {
            row.push_back(NewCell());
        }
        ++m_nRows;
    }
    ResetScrollBars();
    return true;
}

bool CTableCtrl::SetColumnCount(int columns) {
    if (columns < 0) {
        return false;
    }
    if (columns == m_nColumns) {
        return true;
    }
    const auto kept =
        std::min<std::size_t>(m_columnWidths.size(), static_cast<std::size_t>(columns));
    m_columnWidths.resize(kept);
    for (auto& row : m_rows) {
        row.resize(kept);
    }
    m_nColumns = static_cast<int>(kept);
    while (m_nColumns < columns) {
        m_columnWidths.push_back(0);
        // Goes through SetColumnWidth so that column 0 gets its special width. The entry has to be
        // in m_columnWidths already, because that call checks its index against the vector and not
        // against m_nColumns, which is raised last.
        SetColumnWidth(m_nColumns, kNewColumnWidth);
        for (auto& row : m_rows) {
            row.push_back(NewCell());
        }
        ++m_nColumns;
    }
    ResetScrollBars();
    return true;
}

void CTableCtrl::SetFixedRowCount(int rows) {
    // Must run before the member changes, since MarkFixedCells compares the new count with the old
    // one still stored there.
    MarkFixedCells(Qt::Vertical, rows);
    m_nFixedRows = rows;
}

void CTableCtrl::SetFixedColumnCount(int columns) {
    MarkFixedCells(Qt::Horizontal, columns);
    m_nFixedColumns = columns;
}

// Changes only the cells between the old and the new count. Going from 1 fixed row to 3 marks rows
// 1 and 2; going back to 1 unmarks the same two. Other state bits are kept.
void CTableCtrl::MarkFixedCells(Qt::Orientation orientation, int count) {
    const bool rows = orientation == Qt::Vertical;
    const int was = rows ? m_nFixedRows : m_nFixedColumns;
    const int fixedAcross = rows ? m_nFixedColumns : m_nFixedRows;
    for (int row = 0; row < m_nRows; ++row) {
        for (int column = 0; column < m_nColumns; ++column) {
            CTableCell& cell = *At(At(m_rows, row), column);
            const int along = rows ? row : column;
            const int across = rows ? column : row;
            if (along >= was && along < count) {
                cell.SetState(cell.GetState() | kCellHeader);
            } else if (along >= count && along < was) {
                // A cell that stays a header across keeps its raised edge.
                const std::uint32_t dropped = across < fixedAcross ? kCellFixed : kCellHeader;
                cell.SetState(cell.GetState() & ~dropped);
            }
        }
    }
}

int CTableCtrl::GetRowHeight(int row) const {
    return row >= 0 && row < m_nRows ? At(m_rowHeights, row) : 0;
}

void CTableCtrl::SetRowHeight(int row, int height) {
    if (row >= 0 && row < m_nRows) {
        At(m_rowHeights, row) = height;
    }
}

int CTableCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < static_cast<int>(m_columnWidths.size())
               ? At(m_columnWidths, column)
               : 0;
}

void CTableCtrl::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < static_cast<int>(m_columnWidths.size())) {
        // Column 0 has kFirstColumnWidth whatever width is asked for.
        At(m_columnWidths, column) = column == 0 ? kFirstColumnWidth : width;
    }
}

CTableCell* CTableCtrl::GetCell(int row, int column) const {
    return IsValid(row, column) ? At(At(m_rows, row), column).get() : nullptr;
}

bool CTableCtrl::SetCellType(int row, int column, const TableCellFactory& make) {
    if (!IsValid(row, column)) {
        return false;
    }
    // The factory must return a cell, since the result is used at once. The old cell is destroyed
    // by the assignment below, so its settings are taken over before that.
    std::unique_ptr<CTableCell> cell = make();
    cell->TakeOver(*At(At(m_rows, row), column));
    At(At(m_rows, row), column) = std::move(cell);
    return true;
}

// Fields that the mask does not name are ignored. A null item or a position outside the table
// changes nothing.
void CTableCtrl::SetItem(const tagTableItem* item) {
    CTableCell* cell = item != nullptr ? GetCell(item->row, item->column) : nullptr;
    if (cell == nullptr) {
        return;
    }
    const std::uint32_t mask = item->mask;
    if ((mask & tagTableItem::Text) != 0) {
        cell->SetText(item->text);
    }
    if ((mask & tagTableItem::Image) != 0) {
        cell->SetImage(item->image);
    }
    if ((mask & tagTableItem::Param) != 0) {
        cell->SetParam(item->param);
    }
    if ((mask & tagTableItem::State) != 0) {
        // Replaces the whole state, so an item for a header cell has to carry the header bits
        // again.
        cell->SetState(item->state);
    }
    if ((mask & tagTableItem::BkColor) != 0) {
        cell->SetBkColor(item->bkColor);
    }
    if ((mask & tagTableItem::TextColor) != 0) {
        cell->SetTextColor(item->textColor);
    }
    if ((mask & tagTableItem::Format) != 0) {
        cell->SetFormat(item->format);
    }
    if ((mask & tagTableItem::Font) != 0) {
        cell->SetFont(item->font);
    }
}

void CTableCtrl::SetItemText(int row, int column, const QString& text) {
    if (CTableCell* cell = GetCell(row, column)) {
        cell->SetText(text);
    }
}

QString CTableCtrl::GetItemText(int row, int column) const {
    const CTableCell* cell = GetCell(row, column);
    return cell != nullptr ? cell->GetText() : QString();
}

bool CTableCtrl::SetItemState(int row, int column, std::uint32_t state) {
    CTableCell* cell = GetCell(row, column);
    if (cell == nullptr) {
        return false;
    }
    cell->SetState(state);
    return true;
}

// Returns the previous focus cell. The new position is neither checked against the table nor
// repainted here.
TableCellPos CTableCtrl::SetFocusCell(int row, int column) {
    return std::exchange(m_focusCell, TableCellPos{row, column});
}

bool CTableCtrl::IsValid(int row, int column) const {
    return row >= 0 && row < m_nRows && column >= 0 && column < m_nColumns;
}

// Checks the near edges against the view but the far ones only against the table size. Fixed
// cells, cells scrolled off and the -1 of a missed hit test fail; a cell beyond the right or
// bottom of the client still passes.
bool CTableCtrl::IsCellVisible(int row, int column) const {
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    return row >= topLeft.row && row < m_nRows && column >= topLeft.column && column < m_nColumns;
}

TableCellPos CTableCtrl::GetTopleftNonFixedCell() const {
    return {Axes::Rows(*this).TopLeft(), Axes::Columns(*this).TopLeft()};
}

// Despite its name, this is one position: the last row and the last column in view, either of
// which may be cut off.
TableCellPos CTableCtrl::GetVisibleNonFixedCellRange() const {
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    return {Axes::Rows(*this).BottomRight(topLeft.row),
            Axes::Columns(*this).BottomRight(topLeft.column)};
}

int CTableCtrl::GetFixedRowHeight() const {
    return Axes::Rows(*this).FixedExtent();
}

int CTableCtrl::GetFixedColumnWidth() const {
    return Axes::Columns(*this).FixedExtent();
}

// The size of the non-fixed cells alone, as only these scroll. The clamps cover a fixed count
// larger than the table.
QSize CTableCtrl::GetVirtualSize() const {
    const Axis rows = Axes::Rows(*this);
    const Axis columns = Axes::Columns(*this);
    return {columns.Sum(std::min(m_nFixedColumns, m_nColumns), m_nColumns),
            rows.Sum(std::min(m_nFixedRows, m_nRows), m_nRows)};
}

QSize CTableCtrl::GetVisibleNonFixedExtent() const {
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    return {Axes::Columns(*this).VisibleExtent(topLeft.column),
            Axes::Rows(*this).VisibleExtent(topLeft.row)};
}

TableCellPos CTableCtrl::GetCellFromPt(QPoint point) const {
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    return {Axes::Rows(*this).HitTest(topLeft.row, point.y()),
            Axes::Columns(*this).HitTest(topLeft.column, point.x())};
}

// Empty for fixed cells and for cells scrolled off, so PaintFixedCells works out its own
// rectangles. With a fixed width of 20 and columns of 30, the first visible cell covers x 21 to
// 49, and the grid line runs at 50.
QRect CTableCtrl::GetCellRect(int row, int column) const {
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    if (!IsValid(row, column) || row < topLeft.row || column < topLeft.column) {
        return {};
    }
    const int top = Axes::Rows(*this).Start(topLeft.row, row);
    const int left = Axes::Columns(*this).Start(topLeft.column, column);
    // Inside the grid lines above and left of the cell.
    return {left + 1, top + 1, At(m_columnWidths, column) - 1, At(m_rowHeights, row) - 1};
}

void CTableCtrl::ResetScrollBars() {
    ResetScrollBar(Qt::Horizontal);
    ResetScrollBar(Qt::Vertical);
}

// With 300 pixels of non-fixed cells and room for 80, the bar runs from 0 to 220. If everything
// fits, the range shrinks to 0, which also brings the view back to the start.
void CTableCtrl::ResetScrollBar(Qt::Orientation orientation) {
    const Axis axis = Axes::Along(*this, orientation);
    const QSize virtualSize = GetVirtualSize();
    const int extent = orientation == Qt::Vertical ? virtualSize.height() : virtualSize.width();
    // The page is the room the client has for non-fixed cells: measured by
    // the cells in view, it would shrink as the view nears the end and let
    // the bar scroll on until a single row is left.
    const int available = std::max(axis.client - axis.FixedExtent(), 0);
    QScrollBar* bar = Bar(orientation);
    if (extent <= available) {
        bar->setRange(0, 0);
        return;
    }
    bar->setPageStep(available);
    bar->setRange(0, extent - available);
}

void CTableCtrl::SyncScrollPos(bool vertical, bool horizontal) {
    const QSize extent = GetVirtualSize();
    if (vertical) {
        // The extent lies past the bar's maximum and setValue clamps it, so this scrolls to the
        // end.
        verticalScrollBar()->setValue(extent.height());
    }
    if (horizontal) {
        horizontalScrollBar()->setValue(extent.width());
    }
}

void CTableCtrl::OnScrollAction(Qt::Orientation orientation, int action) {
    setFocus();
    const Axis axis = Axes::Along(*this, orientation);
    const int topLeft = axis.TopLeft();
    QScrollBar* bar = Bar(orientation);
    const int line = topLeft < axis.Count() ? axis.Size(topLeft) : 0;
    const int page = axis.VisibleExtent(topLeft);
    // While actionTriggered is being handled, value() is still the old position. The slider
    // position set below replaces Qt's own step and becomes the value afterwards, so a line step
    // is the size of the first visible cell and a page step the extent of the cells in view.
    const int position = bar->value();
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            bar->setSliderPosition(std::min(position + line, bar->maximum()));
            break;
        case QAbstractSlider::SliderSingleStepSub:
            bar->setSliderPosition(std::max(position - line, 0));
            break;
        case QAbstractSlider::SliderPageStepAdd:
            bar->setSliderPosition(std::min(position + page, bar->maximum()));
            break;
        case QAbstractSlider::SliderPageStepSub:
            bar->setSliderPosition(std::max(position - page, 0));
            break;
        default:
            break;
    }
}

void CTableCtrl::ScrollLine(Qt::Orientation orientation, int direction) {
    QScrollBar* bar = Bar(orientation);
    // Triggering the action, not setting a value, sends the step through OnScrollAction, which
    // sizes it by the cell and also takes the focus.
    bar->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                     : QAbstractSlider::SliderSingleStepAdd);
}

void CTableCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ResetScrollBars();
}

// Refusing to move the focus lets Tab arrive as an ordinary key press, where HandleKey uses it to
// go to the next cell.
bool CTableCtrl::focusNextPrevChild(bool) {
    return false;
}

bool CTableCtrl::EditCell(int row, int column) {
    CTableCell* cell = GetCell(row, column);
    if (cell == nullptr || !cell->Edit(row, column, GetCellRect(row, column), kEditorId)) {
        return false;
    }
    // Edit is virtual, so a cell class may report success without having an editor to connect.
    if (CInPlaceEdit* editor = cell->GetEditor()) {
        connect(editor, &CInPlaceEdit::EditEnded, this, &CTableCtrl::OnEndInPlaceEdit);
    }
    return true;
}

void CTableCtrl::ApplyEditedText(int row, int column, const QString& text) {
    CTableCell* cell = GetCell(row, column);
    if (cell == nullptr) {
        return;
    }
    // SetText is virtual, so it is called only for a real change.
    if (cell->GetText() != text) {
        cell->SetText(text);
    }
    cell->EndEditing();
}

// The text is stored first, because the key may move the focus and open another editor. The item's
// param carries the key that ended the edit.
void CTableCtrl::OnEndInPlaceEdit(const tagTableItem& item) {
    ApplyEditedText(item.row, item.column, item.text);
    const int key = static_cast<int>(item.param);
    if (!EndsAnEdit(key)) {
        return;
    }
    // HandleKey returns true only when it opened an editor itself. After Tab it returns false with
    // edit mode still on, so the new focus cell is opened here; Escape, or Enter while editing,
    // has turned the mode off and nothing opens.
    if (!HandleKey(key) && m_bEditMode) {
        EditCell(m_focusCell.row, m_focusCell.column);
    }
}

void CTableCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TableCellPos cell = GetCellFromPt(at);
    // Also turns away clicks on headers and outside the cells, so the focus stays where it was.
    if (!IsCellVisible(cell.row, cell.column)) {
        return;
    }
    m_focusCell = cell;
    // This setting decides how a cell is filled: by picking a digit from the calculator, or by
    // typing into an in-place editor.
    if (GetMainParameters(MainCalculator) != 0) {
        PickDigit(cell, at.x());
    } else {
        m_bEditMode = true;
        EditCell(cell.row, cell.column);
    }
    viewport()->update();
}

void CTableCtrl::PickDigit(const TableCellPos& cell, int x) {
    int value = kNoValue;
    // A refused dialog and one that leaves the value at kNoValue both keep the cell unchanged.
    if (!prefsmith::DoEasyCalculator(kDigitPad, &value, kNoValue) || value == kNoValue) {
        return;
    }
    // The left half of the cell picks its first carrier, the right half its
    // second.
    const int left = Axes::Columns(*this).Start(GetTopleftNonFixedCell().column, cell.column);
    // In a column 40 wide, an offset of 19 gives 47 percent and place 0, while 20 gives 50 percent
    // and place 2. The character at index 1 is never touched. The maximum keeps the divisor from
    // being zero.
    const int percent = (x - left) * 100 / std::max(GetColumnWidth(cell.column), 1);
    const qsizetype place = percent < 50 ? 0 : 2;
    QString text = GetItemText(cell.row, cell.column);
    // Only an existing character is replaced; a shorter text is not extended. Picking 5 in the
    // right half turns "1 2" into "1 5", and 0 writes a space.
    if (place < text.size()) {
        text[place] = value < 1 ? QChar(u' ') : QChar(u'0' + value);
    }
    ApplyEditedText(cell.row, cell.column, text);
}

void CTableCtrl::keyPressEvent(QKeyEvent* event) {
    HandleKey(event->key());
}

// Moves the focus cell by one key and scrolls at most one line each way to follow it. Returns true
// only when Enter or Return switched edit mode on and an editor opened.
bool CTableCtrl::HandleKey(int key) {
    // The view is taken before the focus moves, so the tests below compare the new focus with the
    // cells shown until now.
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    const TableCellPos bottomRight = GetVisibleNonFixedCellRange();
    // References into m_focusCell, so the cases below move the focus directly.
    int& row = m_focusCell.row;
    int& column = m_focusCell.column;
    switch (key) {
        case Qt::Key_Tab:
            if (column < m_nColumns - 1) {
                ++column;
            } else if (row < m_nRows - 1) {
                ++row;
                // Tab past the last column goes on at the first non-fixed column of the next row,
                // and the horizontal bar returns to 0 to show it. In the last cell of the table
                // Tab moves nothing.
                column = m_nFixedColumns;
                horizontalScrollBar()->setValue(0);
                viewport()->update();
                return false;
            }
            break;
        case Qt::Key_Escape:
            m_bEditMode = false;
            break;
        case Qt::Key_Left:
            column -= column > m_nFixedColumns ? 1 : 0;
            break;
        case Qt::Key_Up:
            row -= row > m_nFixedRows ? 1 : 0;
            break;
        case Qt::Key_Right:
            column += column < m_nColumns - 1 ? 1 : 0;
            break;
        case Qt::Key_Down:
            row += row < m_nRows - 1 ? 1 : 0;
            break;
        default:
            break;
    }
    const QSize visible = GetVisibleNonFixedExtent();
    // Negative when the last visible column is cut off: a client of 100 with 20 fixed and 90
    // visible leaves -10. Moving onto that column then scrolls, although it is already partly in
    // view.
    const int widthLeft = viewport()->width() - GetFixedColumnWidth() - visible.width();
    const int heightLeft = viewport()->height() - GetFixedRowHeight() - visible.height();
    if (column < topLeft.column) {
        ScrollLine(Qt::Horizontal, -1);
    } else if (column > bottomRight.column || (column == bottomRight.column && widthLeft < 0)) {
        ScrollLine(Qt::Horizontal, 1);
    }
    if (row < topLeft.row) {
        ScrollLine(Qt::Vertical, -1);
    } else if (row > bottomRight.row || (row == bottomRight.row && heightLeft < 0)) {
        ScrollLine(Qt::Vertical, 1);
    }
    viewport()->update();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    m_bEditMode = !m_bEditMode;
    return m_bEditMode && EditCell(row, column);
}

void CTableCtrl::DrawCorner(QPainter& painter, const QRect& rect) {
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    // The edges change the pen, so the caller's pen is saved here and put back for the diagonal.
    const QPen current = painter.pen();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(rect.left(), rect.top(), right, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), bottom);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(right, rect.top(), right, bottom);
    painter.drawLine(rect.left(), bottom, right, bottom);
    painter.setPen(current);
    painter.drawLine(rect.topLeft(), QPoint(right, bottom));
}

void CTableCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    const TableCellPos topLeft = GetTopleftNonFixedCell();
    const TableCellPos bottomRight = GetVisibleNonFixedCellRange();
    const QSize visible = GetVisibleNonFixedExtent();
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    const QColor outside = palette().color(QPalette::Dark);
    // The fixed and visible extents together mark where the cells end; the space to the right of
    // them and below them gets the dark colour.
    painter.fillRect(QRect(QPoint(fixedWidth + visible.width(), clip.top()), clip.bottomRight()),
                     outside);
    painter.fillRect(QRect(QPoint(clip.left(), fixedHeight + visible.height()), clip.bottomRight()),
                     outside);
    DrawCorner(painter, QRect(0, 0, fixedWidth, fixedHeight));
    PaintFixedCells(painter, topLeft, bottomRight);
    for (int row = topLeft.row; row <= bottomRight.row; ++row) {
        for (int column = topLeft.column; column <= bottomRight.column; ++column) {
            // Draw is virtual and gets the row and column so that the cell can tell whether it has
            // the focus. A column of width 0 yields a rectangle without pixels, which
            // CTableCell::Draw skips.
            At(At(m_rows, row), column)->Draw(&painter, row, column, GetCellRect(row, column));
        }
    }
    // The grid comes last, so its lines lie over whatever the cells painted.
    PaintGrid(painter, topLeft, bottomRight);
}

void CTableCtrl::PaintFixedCells(QPainter& painter, const TableCellPos& topLeft,
                                 const TableCellPos& bottomRight) {
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    // The header rows across the visible columns, then the header columns
    // down the visible rows; each cell inside a pixel of its neighbours.
    for (int row = 0, top = 1; row < std::min(m_nFixedRows, m_nRows); ++row) {
        // Starts at the first visible column, so header rows follow horizontal scrolling only, as
        // header columns below follow only vertical scrolling. Cells fixed in both directions are
        // drawn by neither loop; DrawCorner covers their area.
        for (int column = topLeft.column, left = fixedWidth + 1; column <= bottomRight.column;
             ++column) {
            At(At(m_rows, row), column)
                ->Draw(&painter, row, column,
                       {left, top, At(m_columnWidths, column) - 1, At(m_rowHeights, row) - 1});
            left += At(m_columnWidths, column);
        }
        top += At(m_rowHeights, row);
    }
    for (int row = topLeft.row, top = fixedHeight + 1; row <= bottomRight.row; ++row) {
        for (int column = 0, left = 1; column < std::min(m_nFixedColumns, m_nColumns); ++column) {
            At(At(m_rows, row), column)
                ->Draw(&painter, row, column,
                       {left, top, At(m_columnWidths, column) - 1, At(m_rowHeights, row) - 1});
            left += At(m_columnWidths, column);
        }
        top += At(m_rowHeights, row);
    }
}

void CTableCtrl::PaintGrid(QPainter& painter, const TableCellPos& topLeft,
                           const TableCellPos& bottomRight) {
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    const QSize visible = GetVisibleNonFixedExtent();
    // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling.
    painter.setPen(QPen(prefsmith::toQColor(m_crGridColor), 0));
    for (int row = topLeft.row, y = fixedHeight; row <= bottomRight.row; ++row) {
        // The size is added before drawing, so each line lies on the far edge of its cell. With a
        // fixed height of 20 and rows of 30, the lines run at 50, 80 and so on, in the gap that
        // GetCellRect leaves.
        y += At(m_rowHeights, row);
        painter.drawLine(fixedWidth, y, fixedWidth + visible.width(), y);
    }
    for (int column = topLeft.column, x = fixedWidth; column <= bottomRight.column; ++column) {
        x += At(m_columnWidths, column);
        painter.drawLine(x, fixedHeight, x, fixedHeight + visible.height());
    }
    painter.setPen(Qt::NoPen);
}

}  // namespace velmar
