/*
 * Shows the craft rows of a body or neck section as an editable table. The cells are built from
 * m_rows by ShowRow, under the display modes read from the craft parameters, and OnItemChanged
 * undoes the same conversions when the user edits a cell. The menu commands work on m_rows
 * directly, then redraw where the rows have changed and report through Changed. Code that fills
 * cells sets m_filling first, so that its own itemChanged signals are not taken for edits.
 */
#include "flatmachine/craft/grids/CraftCxGridCtrl.h"

#include "flatmachine/dialogs/CycleDlg.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/PropertyItems.h"
#include "settings/groups/CraftBillSettings.h"

#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <set>

namespace velmar {
namespace {

constexpr int kGridNumberWidth = 30;
constexpr int kBodyWidth = 35;
constexpr int kNeckWidth = 50;
constexpr int kListWidth = 40;
constexpr int kTextMargin = 12;

// A text's place in the list is the value it stands for: the cells store that number and the menu
// looks texts up by it. Reordering the list would change the meaning of stored rows.
const QStringList& OtherTexts() {
    static const QStringList texts{{},         u"Mark"_qs, u"Hole"_qs, u"Cotton Yarn"_qs,
                                   u"Clip"_qs, u"Cable"_qs};
    return texts;
}

const QStringList& KnitTexts() {
    static const QStringList texts{u"Foreground"_qs, u"Background"_qs, u"Ribbing"_qs};
    return texts;
}

}  // namespace

CCraftCxGridCtrl::CCraftCxGridCtrl(CraftCxRows& rows, const CraftCxRows& opposite, QWidget* parent)
    : prefsmith::CustomGrid(0, rows.IsBody() ? BodyColumns : NeckColumns, parent),
      m_rows(rows),
      m_opposite(opposite),
      m_modes(ReadModes()) {
    // Rows added later take their knit value from here, so it is set before any command can run.
    m_rows.SetNewKnit(m_modes.knit);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Both calls depend on m_modes, and Refresh comes before the connect, so the first filling
    // raises no edits.
    BuildColumns();
    Refresh();
    connect(this, &QTableWidget::itemChanged, this, &CCraftCxGridCtrl::OnItemChanged);
    // Cell editors are created as children of the viewport; watching it lets eventFilter catch
    // each one as it appears.
    viewport()->installEventFilter(this);
}

CCraftCxGridCtrl::Modes CCraftCxGridCtrl::ReadModes() {
    return {GetCraftCxParameters(CraftCxNeedleMode), GetCraftCxParameters(CraftCxRevolutionMode),
            GetCraftCxParameters(CraftCxSectionCustomOther), GetCraftCxParameters(CraftCxKnitMode)};
}

// Measures the header and, for the two list columns, every text the list can show. With a header
// of 30 pixels and a longest list text of 63, the result is 75.
int CCraftCxGridCtrl::FittingWidth(int column, const QString& header) const {
    // Translated headers and list texts are often wider than the least widths.
    QStringList texts{header};
    if (column == OtherColumn)
        texts << TranslatedEach(OtherTexts());
    else if (column == KnitColumn)
        texts << TranslatedEach(KnitTexts());
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + kTextMargin;
}

// Runs again when the revolution mode changes, because the second header depends on it. The list
// must have one header for each column, 7 for the neck and 15 for the body, as the width loop
// indexes it by column.
void CCraftCxGridCtrl::BuildColumns() {
    QStringList headers{u"#"_qs,
                        Translated(m_modes.revolution != 0 ? u"Revolution" : u"Row"),
                        Translated(u"Needle"),
                        Translated(u"Times"),
                        Translated(u"Margin"),
                        Translated(u"Hide Needles"),
                        Translated(u"Valid Needles")};
    if (m_rows.IsBody())
        headers << Translated(u"Other") << Translated(u"Knit") << Translated(u"Stitch 1")
                << Translated(u"Stitch 2") << Translated(u"Speed 1") << Translated(u"Speed 2")
                << Translated(u"Roll 1") << Translated(u"Roll 2");
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setSortIndicatorShown(false);
    verticalHeader()->hide();
    const int width = m_rows.IsBody() ? kBodyWidth : kNeckWidth;
    for (int column = 0; column < columnCount(); ++column) {
        // Columns before OtherColumn get the least width of the section, 35 for the body or 50 for
        // the neck; the list and machine columns get 40.
        const int least = column == NumberColumn ? kGridNumberWidth
                          : column < OtherColumn ? width
                                                 : kListWidth;
        setColumnWidth(column, std::max(least, FittingWidth(column, headers[column])));
    }
}

// Turns the needle's sign for the body when the needle mode is 0. It is its own inverse, so
// OnItemChanged uses it for the way back too: a stored -3 shows as 3, and a typed 3 is stored as
// -3.
int CCraftCxGridCtrl::Shown(int needle) const {
    return m_rows.IsBody() && m_modes.needle == 0 ? -needle : needle;
}

void CCraftCxGridCtrl::Refresh() {
    m_filling = true;
    setRowCount(m_rows.RowCount());
    for (int row = 0; row < m_rows.RowCount(); ++row)
        ShowRow(row);
    m_filling = false;
}

// The cell is enabled but neither selectable nor editable, so it does not count in SelectedRange
// or OnDelete. The number shown is one above the row index.
void CCraftCxGridCtrl::SetNumberCell(QTableWidget& grid, int row) {
    auto* fixed = new QTableWidgetItem(QString::number(row + 1));
    fixed->setFlags(Qt::ItemIsEnabled);
    fixed->setBackground(QColor(255, 255, 128));
    fixed->setForeground(Qt::red);
    grid.setItem(row, NumberColumn, fixed);
}

// Replaces all cells of one row with new items. The caller must have set m_filling, or each new
// cell would come back through OnItemChanged.
void CCraftCxGridCtrl::ShowRow(int row) {
    const tagCraftCx10DataRow r = *m_rows.GetRowData(row);
    const auto number = [&](int column, double value, int decimals, bool negatives,
                            bool enabled = true) {
        auto* cell = new prefsmith::NumericItem(decimals, negatives);
        cell->setData(Qt::EditRole, value);
        if (!enabled)
            cell->setFlags(cell->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsEditable));
        setItem(row, column, cell);
    };
    SetNumberCell(*this, row);
    // The record holds revolutions, and one revolution is two rows. A stored 2.5 shows as 2.5 in
    // revolution mode and as 5 in row mode.
    if (m_modes.revolution != 0)
        number(RevolutionColumn, r.revolutions, 1, false);
    else
        number(RevolutionColumn, r.revolutions * 2.0, 0, false);
    // With any other kind in Other, the needle cell is shown disabled.
    const bool needleEditable = r.Other >= OtherNone && r.Other <= OtherCable;
    number(NeedleColumn, Shown(r.Needle), 0, true, needleEditable);
    number(TimesColumn, r.Times, 0, false);
    number(MarginColumn, r.Margin, 0, false);
    number(HideColumn, r.HideNeedles, 0, false);
    number(ValidColumn, r.ValidNeedles, 0, false);
    if (!m_rows.IsBody())
        return;
    // The item's value is the index into its texts. A change of either list goes through OnOther
    // or OnKnit, since OnItemChanged stores nothing for these columns.
    const auto list = [&](int column, const QStringList& texts, int value) {
        auto* cell = new prefsmith::ComboBoxItem(TranslatedEach(texts));
        cell->setData(Qt::EditRole, value);
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        setItem(row, column, cell);
    };
    list(OtherColumn, OtherTexts(), r.Other);
    list(KnitColumn, KnitTexts(), r.Knit);
    // machine[i] stands i columns after FirstMachineColumn, and OnItemChanged reverses that sum.
    // The cells can be edited only when the custom-other mode is on.
    for (std::size_t i = 0; i < r.machine.size(); ++i)
        number(FirstMachineColumn + static_cast<int>(i), r.machine[i], 0, false,
               m_modes.customOther != 0);
}

void CCraftCxGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling || cell->column() == NumberColumn)
        return;
    const int row = cell->row();
    // Works on a copy of the row, so the fields behind the other columns keep their exact values
    // when the copy is stored again.
    tagCraftCx10DataRow r = *m_rows.GetRowData(row);
    const double value = cell->data(Qt::EditRole).toDouble();
    const int whole = static_cast<int>(value);
    switch (cell->column()) {
        case RevolutionColumn:
            // The reverse of ShowRow: 7 typed in row mode is stored as 3.5 revolutions.
            r.revolutions = m_modes.revolution != 0 ? value : value / 2.0;
            break;
        case NeedleColumn:
            r.Needle = Shown(whole);
            break;
        case TimesColumn:
            r.Times = whole;
            break;
        case MarginColumn:
            r.Margin = whole;
            break;
        case HideColumn:
            r.HideNeedles = whole;
            break;
        case ValidColumn:
            r.ValidNeedles = whole;
            break;
        default:
            // The Other and Knit columns lie before FirstMachineColumn and fall through unchanged,
            // so the redraw below puts their stored value back.
            if (cell->column() >= FirstMachineColumn)
                r.machine[static_cast<std::size_t>(cell->column() - FirstMachineColumn)] = whole;
            break;
    }
    m_rows.SetRowData(r, row);
    // AutoHide is given only the row index, so the new needle must already be stored.
    if (cell->column() == NeedleColumn && GetCraftCxParameters(CraftCxAutoHide) != 0)
        m_rows.AutoHide(row);
    // Redraws from the stored row, which may now differ from what was typed. The new items replace
    // the old ones, and Qt deletes those, so `cell` must not be used after this.
    m_filling = true;
    ShowRow(row);
    m_filling = false;
    Changed();
}

// Takes over changed craft parameters. The old modes are kept for comparison, because existing
// rows get the new knit value only if that mode really changed; otherwise a knit chosen for a
// single row would be lost.
void CCraftCxGridCtrl::ApplyCraftSettings() {
    const Modes old = m_modes;
    m_modes = ReadModes();
    // Must come before the loop, which reads the value back through NewRow().
    m_rows.SetNewKnit(m_modes.knit);
    if (m_rows.IsBody() && m_modes.knit != old.knit)
        for (int row = 0; row < m_rows.RowCount(); ++row)
            m_rows.SetKnit(row, m_rows.NewRow().Knit);
    if (m_modes.revolution != old.revolution)
        BuildColumns();
    // Needed even without new headers, since the needle mode changes the signs shown and the
    // custom-other mode changes which cells can be edited.
    Refresh();
}

// Gives nothing when there is no current cell or when it lies beyond the stored rows, so callers
// can use the result as an index.
std::optional<int> CCraftCxGridCtrl::CurrentRow() const {
    const int row = currentRow();
    if (row < 0 || row >= m_rows.RowCount())
        return std::nullopt;
    return row;
}

// Gives the first and last row touched by the selection, counting unselected rows between them:
// cells in rows 2 and 5 give 2 to 5. Copy, cut and cycle use this span, while OnDelete takes only
// the rows really selected.
std::optional<std::pair<int, int>> CCraftCxGridCtrl::SelectedRange() const {
    const QList<QTableWidgetItem*> cells = selectedItems();
    if (cells.isEmpty())
        return std::nullopt;
    int low = cells.front()->row();
    int high = low;
    for (const QTableWidgetItem* cell : cells) {
        low = std::min(low, cell->row());
        high = std::max(high, cell->row());
    }
    return std::pair{low, high};
}

// The callback is optional.
void CCraftCxGridCtrl::Changed() {
    if (m_changed)
        m_changed();
}

// Entries are enabled from the selection, current row and clipboard at this moment, so the menu is
// built anew each time it is shown. The caller has to see to its deletion; until then the grid
// owns it.
QMenu* CCraftCxGridCtrl::BuildMenu() {
    auto* menu = new QMenu(this);
    const auto add = [this](QMenu* to, const char16_t* base, auto command) {
        QAction* action = to->addAction(QString::fromUtf16(base));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    const std::optional<int> current = CurrentRow();
    const std::optional<std::pair<int, int>> range = SelectedRange();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    const bool canPaste = clip != nullptr && clip->hasFormat(QString::fromLatin1(kCraftCxMimeType));

    add(menu, u"Copy", &CCraftCxGridCtrl::OnCopy);
    add(menu, u"Cut", &CCraftCxGridCtrl::OnCut);
    QMenu* paste = menu->addMenu(u"Paste"_qs);
    add(paste, u"Insert Mode", [this] { OnPaste(CraftCxRows::PasteMode::Insert); });
    add(paste, u"Override Mode", [this] { OnPaste(CraftCxRows::PasteMode::Override); });
    add(paste, u"Append Mode", [this] { OnPaste(CraftCxRows::PasteMode::Append); });
    paste->setEnabled(canPaste);
    menu->addSeparator();
    // Stays enabled when no symmetry callback is set; with one, it is disabled while the callback
    // reports symmetry.
    add(menu, u"Mirror Copy", &CCraftCxGridCtrl::OnMirrorCopy)
        ->setEnabled(!m_symmetric || !m_symmetric());
    // A cycle needs a span of at least two rows.
    add(menu, u"Cycle", &CCraftCxGridCtrl::OnCycle)
        ->setEnabled(range && range->first < range->second);
    menu->addSeparator();
    add(menu, u"Insert", &CCraftCxGridCtrl::OnInsert)->setEnabled(current.has_value());
    add(menu, u"Delete", &CCraftCxGridCtrl::OnDelete)->setEnabled(current.has_value());
    add(menu, u"Append", &CCraftCxGridCtrl::OnAppend);
    const bool bodyRow = current && m_rows.IsBody();
    QMenu* other = menu->addMenu(u"Other"_qs);
    add(other, u"None", [this] { OnOther(OtherNone); })->setEnabled(bodyRow);
    // Starts at OtherMark because the list's first text is blank; None has its own entry above.
    for (int kind = OtherMark; kind <= OtherCable; ++kind) {
        QAction* action = other->addAction(OtherTexts()[kind]);
        action->setEnabled(bodyRow);
        connect(action, &QAction::triggered, this, [this, kind] { OnOther(kind); });
    }
    QMenu* knit = menu->addMenu(u"Knit"_qs);
    for (int kind = KnitForeground; kind <= KnitRibbing; ++kind) {
        QAction* action = knit->addAction(KnitTexts()[kind]);
        action->setEnabled(bodyRow);
        connect(action, &QAction::triggered, this, [this, kind] { OnKnit(kind); });
    }
    menu->addSeparator();
    add(menu, u"Clear", &CCraftCxGridCtrl::OnClear);
    // Comes last, when all entries are in place with their base texts.
    CLanguageHelper::UpdateMenuLang(menu);
    return menu;
}

void CCraftCxGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    ShowMenu(event->globalPos());
}

// Gives new children of the viewport this same filter. A right click inside an open cell editor
// then shows the grid's menu, and returning true keeps the editor from opening its own.
bool CCraftCxGridCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (watched != viewport() && event->type() == QEvent::ContextMenu) {
        ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return prefsmith::CustomGrid::eventFilter(watched, event);
}

void CCraftCxGridCtrl::ShowMenu(const QPoint& globalPos) {
    QMenu* menu = BuildMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CCraftCxGridCtrl::OnCopy() {
    const auto range = SelectedRange();
    if (!CurrentRow() || !range)
        return;
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto* copied = new QMimeData;
    copied->setData(QString::fromLatin1(kCraftCxMimeType),
                    CraftCxClipboardData(m_rows.CopyRows(range->first, range->second)));
    QApplication::clipboard()->setMimeData(copied);
}

void CCraftCxGridCtrl::OnCut() {
    const auto range = SelectedRange();
    if (!CurrentRow() || !range)
        return;
    // The rows must be copied before CutRows removes them.
    OnCopy();
    m_rows.CutRows(range->first, range->second);
    Refresh();
    Changed();
}

void CCraftCxGridCtrl::OnPaste(CraftCxRows::PasteMode mode) {
    // The clipboard may have changed since the menu was built, so its content is checked again
    // here.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    if (clip == nullptr)
        return;
    const auto records =
        ReadCraftCxClipboardData(clip->data(QString::fromLatin1(kCraftCxMimeType)));
    if (!records)
        return;
    // The current row may be empty here, for example when pasting into a grid without rows.
    m_rows.Paste(mode, CurrentRow(), *records);
    Refresh();
    Changed();
}

void CCraftCxGridCtrl::OnMirrorCopy() {
    if (!prefsmith::MessageOkCancel(Translated(u"Are you sure to copy?"), this))
        return;
    m_rows.MirrorFrom(m_opposite);
    Refresh();
    Changed();
}

void CCraftCxGridCtrl::OnCycle() {
    const auto range = SelectedRange();
    if (!range || range->first >= range->second)
        return;
    CCycleDlg dialog(static_cast<unsigned>(m_rows.RowCount()), this);
    // The dialog counts rows from 1 like the number column, so a span of indexes 2 to 4 is offered
    // as 3 to 5.
    dialog.SetRows(static_cast<unsigned>(range->first + 1),
                   static_cast<unsigned>(range->second + 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Takes the numbers from the dialog, not from the selection, as the user may have changed
    // them.
    if (!m_rows.AddCycle(static_cast<int>(dialog.StartRows()), static_cast<int>(dialog.EndRows()),
                         static_cast<int>(dialog.CycleTimes())))
        prefsmith::Message(Translated(u"cycle data error"));
    Changed();
}

void CCraftCxGridCtrl::OnInsert() {
    const auto current = CurrentRow();
    if (!current || !m_rows.InsertBefore(*current))
        return;
    Refresh();
    // The new row takes the old index, so the row that was current is now one further down and the
    // cursor follows it.
    setCurrentCell(*current + 1, currentColumn());
    Changed();
}

void CCraftCxGridCtrl::OnDelete() {
    // A set, because several selected cells can share a row: it names each row once and in rising
    // order.
    std::set<int> rows;
    for (const QTableWidgetItem* cell : selectedItems())
        rows.insert(cell->row());
    // Without a selection the current row is deleted instead.
    if (rows.empty())
        if (const auto current = CurrentRow())
            rows.insert(*current);
    m_rows.DeleteRows({rows.begin(), rows.end()});
    Refresh();
    Changed();
}

void CCraftCxGridCtrl::OnAppend() {
    m_rows.AppendRows();
    Refresh();
    Changed();
}

// Acts on the current row alone, even if more rows are selected, and does nothing for a neck.
void CCraftCxGridCtrl::OnOther(int other) {
    if (const auto current = CurrentRow(); current && m_rows.IsBody()) {
        m_rows.SetOther(*current, other);
        // The new value also decides whether the needle cell can be edited, so a redraw is needed.
        Refresh();
        Changed();
    }
}

void CCraftCxGridCtrl::OnKnit(int knit) {
    if (const auto current = CurrentRow(); current && m_rows.IsBody()) {
        m_rows.SetKnit(*current, knit);
        Refresh();
        Changed();
    }
}

void CCraftCxGridCtrl::OnClear() {
    if (!prefsmith::MessageOkCancel(Translated(u"Are you sure to clear?"), this))
        return;
    // An edit still open must be settled while its row exists, and only after the user has agreed
    // to clear.
    commitPendingEdit();
    m_rows.ClearAll();
    Refresh();
    Changed();
}

}  // namespace velmar
