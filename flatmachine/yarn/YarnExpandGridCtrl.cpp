/*
 * Shows the used yarns of an expand table as grid rows and writes the chosen expand yarns back on
 * request. The constructor copies the table into cells; from then on edits live in the cells
 * alone, and the table changes when CheckData finds no conflict. Both checks read the cells
 * through UsedYarn and ExpandYarn, which turn a row back into yarn numbers. The grid keeps a plain
 * pointer to the table, so the table has to outlive it.
 */
#include "flatmachine/yarn/YarnExpandGridCtrl.h"

#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"
#include "settings/controls/PropertyItems.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace velmar {
namespace {

constexpr std::array kExpandColumnWidths{40, 80, 80};
constexpr int kExpandYarns = 8;

QStringList ExpandYarnChoices() {
    QStringList choices;
    for (int yarn = CYarnExpandGridCtrl::kFirstExpandYarn;
         yarn < CYarnExpandGridCtrl::kFirstExpandYarn + kExpandYarns; ++yarn) {
        choices.append(Translated(QString::number(yarn)));
    }
    return choices;
}

// Gives the base class its row count, so it must apply the same test as the constructor's loop,
// which sets one row for each used yarn.
int UsedYarnCount(const compile::tagYarnExpand* record) {
    if (record == nullptr) {
        return 0;
    }
    return static_cast<int>(std::count_if(record->used.begin(), record->used.end(),
                                          [](auto used) { return used != 0; }));
}

}  // namespace

CYarnExpandGridCtrl::CYarnExpandGridCtrl(compile::tagYarnExpand* record, QWidget* owner,
                                         QWidget* parent)
    : prefsmith::CustomGrid(UsedYarnCount(record), kExpandColumnWidths.size(), parent),
      m_record(record),
      m_owner(owner),
      m_choices(ExpandYarnChoices()) {
    CWorkParamGridCtrl::SetColumns(
        *this, {u"#"_qs, Translated(u"Left Side"_qs), Translated(u"Right Side"_qs)},
        kExpandColumnWidths);
    m_filling = true;
    int row = 0;
    for (std::size_t yarn = 0; m_record != nullptr && yarn < m_record->used.size(); ++yarn) {
        if (m_record->used[yarn] == 0) {
            continue;
        }
        CWorkParamGridCtrl::SetFixedItem(*this, row, Number, row + 1);
        CWorkParamGridCtrl::SetFixedItem(*this, row, LeftSide, static_cast<double>(yarn));
        // An expand yarn outside 11 to 18 shows no choice and is kept as it is.
        auto* expand = new prefsmith::ComboBoxItem(m_choices);
        // The cell holds the index of the choice, not the yarn: 13 is stored as 2, and ExpandYarn
        // adds 11 to get it back.
        expand->setData(Qt::EditRole, m_record->expand[yarn] - kFirstExpandYarn);
        setItem(row, RightSide, expand);
        ++row;
    }
    m_filling = false;
    connect(this, &QTableWidget::itemChanged, this, &CYarnExpandGridCtrl::OnItemChanged);
}

int CYarnExpandGridCtrl::UsedYarn(int row) const {
    return static_cast<int>(item(row, LeftSide)->data(Qt::EditRole).toDouble());
}

int CYarnExpandGridCtrl::ExpandYarn(int row) const {
    return item(row, RightSide)->data(Qt::EditRole).toInt() + kFirstExpandYarn;
}

bool CYarnExpandGridCtrl::CheckData() {
    if (m_record == nullptr) {
        return true;
    }
    // An editor still open in a cell would otherwise keep its value out of the check.
    commitPendingEdit();
    // Left and right sides share the flags: an expand yarn may neither
    // repeat nor be a yarn in use.
    std::bitset<256> taken;
    // Checks every row before the first write. With 3 into 11 and 5 into 11, the second 11 is
    // already taken; 12 into 12 fails within its own row.
    for (int row = 0; row < rowCount(); ++row) {
        for (const int yarn : {UsedYarn(row), ExpandYarn(row)}) {
            if (taken.test(static_cast<std::size_t>(yarn))) {
                prefsmith::Message(u"yarn conflict"_qs, {}, prefsmith::MB_ICONINFORMATION);
                return false;
            }
            taken.set(static_cast<std::size_t>(yarn));
        }
    }
    for (int row = 0; row < rowCount(); ++row) {
        m_record->expand[static_cast<std::size_t>(UsedYarn(row))] =
            static_cast<std::uint8_t>(ExpandYarn(row));
    }
    return true;
}

bool CYarnExpandGridCtrl::HasMatchingExpandYarn() const {
    for (int row = 0; row < rowCount(); ++row) {
        // Yarn 3 matches 13 but not 11.
        if (UsedYarn(row) % 10 == ExpandYarn(row) % 10) {
            return true;
        }
    }
    return false;
}

void CYarnExpandGridCtrl::OnItemChanged(QTableWidgetItem*) {
    // A QPointer turns null once the owner is destroyed, and then nothing is sent.
    if (!m_filling && m_owner) {
        platform::sendWindowMessage(m_owner, platform::WM_SET_MODIFIED, 0, 0, this);
    }
}

}  // namespace velmar
