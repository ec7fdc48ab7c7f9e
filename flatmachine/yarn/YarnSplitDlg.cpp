/*
 * Shows a carrier map as a grid and, on OK, replaces the map with the ticked rows. The grid
 * constructor makes one row for each map entry; after that itemChanged leads to OnItemChanged,
 * which locks or unlocks the second carrier and checks its value. The dialog's accept commits the
 * open editor before it collects the rows, so the last typed value takes part too.
 */
#include "flatmachine/yarn/YarnSplitDlg.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace velmar {
namespace {

const QString kLayoutName = QStringLiteral("YarnSplitGrid");
constexpr std::array kSplitColumnWidths{60, 100, 80, 80};
constexpr unsigned kCarrierColours = 1;

void SetEditable(QTableWidgetItem& cell, bool editable) {
    cell.setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags);
}

std::uint8_t CarrierOf(const QTableWidgetItem& cell) {
    return static_cast<std::uint8_t>(cell.data(Qt::EditRole).toInt());
}

}  // namespace

CYarnSplitGridCtrl::CYarnSplitGridCtrl(const YarnSplitMap& split, QWidget* parent)
    : prefsmith::CustomGrid(static_cast<int>(split.size()), kSplitColumnWidths.size(), parent) {
    CWorkParamGridCtrl::SetColumns(*this,
                                   {u"#"_qs, Translated(u"Split's Yarn"_qs),
                                    Translated(u"Yarn 1"_qs), Translated(u"Yarn 2"_qs)},
                                   kSplitColumnWidths);
    m_filling = true;
    int row = 0;
    for (const auto& [carrier, second] : split) {
        CWorkParamGridCtrl::SetFixedItem(*this, row, 0, row + 1);
        CWorkParamGridCtrl::SetTickItem(*this, row, kSplitColumn);
        CWorkParamGridCtrl::SetFixedItem(*this, row, kFirstColumn, carrier);
        CWorkParamGridCtrl::SetNumericItem(*this, row, kSecondColumn, second, kCarrierColours);
        // Locked until OnItemChanged sees the row ticked.
        SetEditable(*item(row, kSecondColumn), false);
        ++row;
    }
    m_filling = false;
    loadLayout(kLayoutName);
    // Connected after the rows are filled, so building them does not run the handler.
    connect(this, &QTableWidget::itemChanged, this, &CYarnSplitGridCtrl::OnItemChanged);
}

CYarnSplitGridCtrl::~CYarnSplitGridCtrl() {
    saveLayout(kLayoutName);
}

YarnSplitMap CYarnSplitGridCtrl::TickedSplit() const {
    YarnSplitMap ticked;
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row, kSplitColumn)->checkState() == Qt::Checked) {
            // Unticked rows are left out, so with no row ticked the result is an empty map.
            ticked[CarrierOf(*item(row, kFirstColumn))] = CarrierOf(*item(row, kSecondColumn));
        }
    }
    return ticked;
}

void CYarnSplitGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling) {
        return;
    }
    // setFlags and setData emit itemChanged themselves; the flag stops the handler from
    // re-entering while it changes cells.
    m_filling = true;
    if (cell->column() == kSplitColumn) {
        SetEditable(*item(cell->row(), kSecondColumn), cell->checkState() == Qt::Checked);
    } else if (cell->column() == kSecondColumn) {
        KeepCarrierColour(*cell);
    }
    m_filling = false;
}

void CYarnSplitGridCtrl::KeepCarrierColour(QTableWidgetItem& cell) {
    const int value = cell.data(Qt::EditRole).toInt();
    // The range test must come before the cast, which would fold 257 to 1 and let it pass as
    // another colour.
    const bool isCarrier =
        value >= 0 && value <= 0xFF &&
        compile::CCompileAssist::Color2YarnNo(static_cast<std::uint8_t>(value)) !=
            compile::CCompileAssist::kNotACarrier;
    if (!isCarrier) {
        prefsmith::Message(u"data is out of range"_qs);
        cell.setData(Qt::EditRole, CarrierOf(*item(cell.row(), kFirstColumn)));
    }
}

CYarnSplitDlg::CYarnSplitDlg(YarnSplitMap& split, QWidget* parent)
    : QDialog(parent), m_split(split), m_grid(new CYarnSplitGridCtrl(split, this)) {
    setWindowTitle(Translated(u"Yarn Split"_qs));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
    resize(390, 290);
}

void CYarnSplitDlg::accept() {
    // Committing can trigger KeepCarrierColour, so a bad value is put back before TickedSplit
    // reads the cell.
    m_grid->commitPendingEdit();
    // m_split refers to the map given to the constructor, which must outlive the dialog.
    m_split = m_grid->TickedSplit();
    QDialog::accept();
}

}  // namespace velmar
