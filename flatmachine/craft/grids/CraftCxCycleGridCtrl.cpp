/*
 * Shows the row cycles as an editable table and writes edits back to the CraftCxCycles object it
 * was given. Refresh builds the cells from the cycles, and OnItemChanged turns a changed row back
 * into a whole cycle. The menu commands change the cycles first and then call Refresh, so the
 * cells are a copy and the cycles hold the data. m_filling tells cells set by Refresh from cells
 * changed by the user.
 */
#include "flatmachine/craft/grids/CraftCxCycleGridCtrl.h"

#include "flatmachine/craft/grids/CraftCxGridCtrl.h"

#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/PropertyItems.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>

namespace velmar {
namespace {

constexpr int kCycleNumberWidth = 30;
constexpr int kColumnWidth = 60;

}  // namespace

// Only a reference to the cycles is kept, so they must outlive the grid.
CCraftCxCycleGridCtrl::CCraftCxCycleGridCtrl(CraftCxCycles& cycles, QWidget* parent)
    : prefsmith::CustomGrid(0, TimesColumn + 1, parent), m_cycles(cycles) {
    // The headers must stand in the order of the Column enum, since the width loop looks them up
    // by column number.
    QStringList headers{u"#"_qs};
    for (const QString& base :
         {u"Body"_qs, u"Left"_qs, u"Start Rows"_qs, u"End Rows"_qs, u"Cycle Times"_qs})
        headers << CLanguageHelper::GetLangString(base);
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setSortIndicatorShown(false);
    verticalHeader()->hide();
    // A translated header may need more than the least width: a text of 70 pixels gives a column
    // of 82, one of 40 stays at 60.
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, std::max(column == NumberColumn ? kCycleNumberWidth : kColumnWidth,
                                        fontMetrics().horizontalAdvance(headers[column]) + 12));
    Refresh();
    connect(this, &QTableWidget::itemChanged, this, &CCraftCxCycleGridCtrl::OnItemChanged);
}

void CCraftCxCycleGridCtrl::Refresh() {
    // Setting items and check states emits itemChanged, which would otherwise write half-filled
    // rows back into the cycles.
    m_filling = true;
    setRowCount(m_cycles.RowCount());
    for (int row = 0; row < m_cycles.RowCount(); ++row) {
        const tagCraftCxCycle c = *m_cycles.GetCycle(row);
        CCraftCxGridCtrl::SetNumberCell(*this, row);
        for (const auto& [column, on] : {std::pair{BodyColumn, c.Body}, {LeftColumn, c.Left}}) {
            CWorkParamGridCtrl::SetTickItem(*this, row, column);
            item(row, column)->setCheckState(on != 0 ? Qt::Checked : Qt::Unchecked);
        }
        for (const auto& [column, value] : {std::pair{StartColumn, c.StartRows},
                                            {EndColumn, c.EndRows},
                                            {TimesColumn, c.CycleTimes}}) {
            auto* cell = new prefsmith::NumericItem(0, false);
            cell->setData(Qt::EditRole, value);
            setItem(row, column, cell);
        }
    }
    m_filling = false;
}

void CCraftCxCycleGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling || cell->column() == NumberColumn)
        return;
    const int row = cell->row();
    const auto checked = [&](int column) {
        return item(row, column)->checkState() == Qt::Checked ? 1 : 0;
    };
    const auto value = [&](int column) { return item(row, column)->data(Qt::EditRole).toInt(); };
    // Refresh fills this column last, so without its item the row is incomplete and the lookups
    // below could meet a null item.
    if (item(row, TimesColumn) == nullptr)
        return;
    // The whole cycle is rebuilt from the row's cells, whichever one changed; the last member gets
    // its default value.
    m_cycles.EditCycle(tagCraftCxCycle{checked(BodyColumn),
                                       checked(LeftColumn),
                                       value(StartColumn),
                                       value(EndColumn),
                                       value(TimesColumn),
                                       {}},
                       row);
}

QMenu* CCraftCxCycleGridCtrl::BuildMenu() {
    auto* menu = new QMenu(this);
    connect(menu->addAction(u"Append"_qs), &QAction::triggered, this,
            &CCraftCxCycleGridCtrl::OnAppend);
    connect(menu->addAction(u"Delete"_qs), &QAction::triggered, this,
            &CCraftCxCycleGridCtrl::OnDelete);
    connect(menu->addAction(u"Clear"_qs), &QAction::triggered, this,
            &CCraftCxCycleGridCtrl::OnClear);
    CLanguageHelper::UpdateMenuLang(menu);
    return menu;
}

void CCraftCxCycleGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildMenu();
    // popup returns at once, so the menu has to live on the heap and delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CCraftCxCycleGridCtrl::OnAppend() {
    m_cycles.AppendRows();
    Refresh();
}

void CCraftCxCycleGridCtrl::OnDelete() {
    m_cycles.DeleteRow(currentRow());
    Refresh();
}

void CCraftCxCycleGridCtrl::OnClear() {
    if (!prefsmith::MessageOkCancel(CLanguageHelper::GetLangString(u"Are you sure to clear?"_qs),
                                    this))
        return;
    // An edit still open must be settled while its row exists.
    commitPendingEdit();
    m_cycles.ClearRows();
    Refresh();
}

}  // namespace velmar
