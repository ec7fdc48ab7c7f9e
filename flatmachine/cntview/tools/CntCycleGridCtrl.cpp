/*
 * Shows page cycles as rows of numeric cells, checks the user's edits and turns the rows back into
 * records. The constructor fills the cells and then connects OnItemChanged, which range-checks a
 * changed cell, warns about a bad page pair and tells the owner of the edit. Records() checks the
 * pairs again, because a pair that was warned about stays in the grid.
 */
#include "flatmachine/cntview/tools/CntCycleGridCtrl.h"

#include "flatmachine/cntview/tools/PrmRecords.h"
#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/PropertyItems.h"

#include <QHeaderView>

#include <array>
#include <limits>

namespace velmar {
namespace {

constexpr std::array<int, 4> kCycleColumnWidths{40, 80, 80, 70};
// 65535, the most a 16-bit record field holds; a larger value would wrap in the casts of
// Records().
constexpr int kLargestValue = std::numeric_limits<std::uint16_t>::max();

void SetValueItem(QTableWidget& grid, int row, int column, int value) {
    auto* cell = new prefsmith::NumericItem(0, false);
    cell->setData(Qt::EditRole, value);
    grid.setItem(row, column, cell);
}

}  // namespace

CCntCycleGridCtrl::CCntCycleGridCtrl(const std::vector<cntfile::tagPrmData>& cycles, int pageCount,
                                     QWidget* parent)
    : prefsmith::CustomGrid(static_cast<int>(cycles.size()),
                            static_cast<int>(kCycleColumnWidths.size()), parent),
      m_nPageCount(pageCount) {
    setHorizontalHeaderLabels({u"#"_qs, CLanguageHelper::GetLangString(u"Start Page"_qs),
                               CLanguageHelper::GetLangString(u"End Page"_qs),
                               CLanguageHelper::GetLangString(u"Times"_qs)});
    verticalHeader()->hide();
    for (std::size_t column = 0; column < kCycleColumnWidths.size(); ++column) {
        setColumnWidth(static_cast<int>(column), kCycleColumnWidths[column]);
    }
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const int row = static_cast<int>(i);
        CWorkParamGridCtrl::SetFixedItem(*this, row, NumberColumn, row + 1);
        SetValueItem(*this, row, StartColumn, cycles[i].startPage);
        SetValueItem(*this, row, EndColumn, cycles[i].endPage);
        SetValueItem(*this, row, TimesColumn, cycles[i].times);
    }
    // The flag starts as true and OnItemChanged returns at once while it is set, so edits count
    // from here on.
    m_filling = false;
    connect(this, &QTableWidget::itemChanged, this, &CCntCycleGridCtrl::OnItemChanged);
}

int CCntCycleGridCtrl::Value(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    // A missing cell reads as 0, so callers need no null check.
    return cell == nullptr ? 0 : cell->data(Qt::EditRole).toInt();
}

void CCntCycleGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling || cell->column() == NumberColumn) {
        return;
    }
    // Set around the range check so that a correction it makes to the cell does not re-enter this
    // handler through itemChanged.
    m_filling = true;
    const bool inRange = KeepInRange(*cell, 0, kLargestValue);
    m_filling = false;
    // Times has no part in the validity of a page pair, so editing it gives no page warning.
    if (inRange && cell->column() != TimesColumn &&
        !IsValidCycle(Value(cell->row(), StartColumn), Value(cell->row(), EndColumn),
                      m_nPageCount)) {
        prefsmith::Message(u"cycle page err."_qs);
    }
    // Runs after a warning too: a rejected pair still counts as an edit.
    if (m_edited) {
        m_edited();
    }
}

std::vector<cntfile::tagPrmData> CCntCycleGridCtrl::Records() const {
    std::vector<cntfile::tagPrmData> records;
    for (int row = 0; row < rowCount(); ++row) {
        const int start = Value(row, StartColumn);
        const int end = Value(row, EndColumn);
        if (!IsValidCycle(start, end, m_nPageCount)) {
            // Keeps one record for each row, so that record i still belongs to row i.
            records.push_back({});
            continue;
        }
        records.push_back({.startPage = static_cast<std::uint16_t>(start),
                           .endPage = static_cast<std::uint16_t>(end),
                           .times = static_cast<std::uint16_t>(Value(row, TimesColumn))});
    }
    return records;
}

}  // namespace velmar
