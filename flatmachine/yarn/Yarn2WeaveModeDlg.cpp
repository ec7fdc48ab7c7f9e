/*
 * Shows a table of carriers in which the user picks those to turn into weave modes. The grid is
 * filled from the caller's map and then reacts to its own cells: a tick unlocks the row's modes,
 * and the first mode decides the list of the second. OK gathers the ticked rows and overwrites the
 * caller's map, which the dialog holds by reference and which must therefore outlive it.
 */
#include "flatmachine/yarn/Yarn2WeaveModeDlg.h"

#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "settings/controls/OkCancelButtons.h"
#include "settings/controls/PropertyItems.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <array>

namespace velmar {
namespace {

// One width for each value of Column, in that order; the array's size is also the grid's column
// count.
constexpr std::array kWeaveModeColumnWidths{40, 80, 50, 100, 100, 100};
constexpr int kReversed = 100;

QStringList TranslatedModes(std::initializer_list<const char16_t*> texts) {
    QStringList bases;
    for (const char16_t* text : texts) {
        bases.append(QString::fromUtf16(text));
    }
    return TranslatedEach(bases);
}

void SetChoosable(QTableWidgetItem& cell, bool choosable) {
    cell.setFlags(choosable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::NoItemFlags);
}

// Combo choices, typed numbers and carriers are all read this way; data that is not a number gives
// 0, which counts as no choice.
int IndexOf(const QTableWidgetItem& cell) {
    return static_cast<int>(cell.data(Qt::EditRole).toDouble());
}

}  // namespace

// An entry's place in its list is the index stored in the map. In the first list "2Colors" to
// "6Colors" are 1 to 5, the range IsJacquardWeaveMode tests, and GetWeaveModeCode has one code for
// each of the 8 entries, so the lists can't be reordered on their own.
CYarn2WeaveModeGridCtrl::CYarn2WeaveModeGridCtrl(const Yarn2WeaveModeMap& modes, QWidget* parent)
    : prefsmith::CustomGrid(static_cast<int>(modes.size()), kWeaveModeColumnWidths.size(), parent),
      m_modes1(TranslatedModes({u"", u"2Colors", u"3Colors", u"4Colors", u"5Colors", u"6Colors",
                                u"Intarsia", u"v neck"})),
      m_jacquardModes2(TranslatedModes(
          {u"", u"empty needle", u"Select All", u"1X1-A", u"1X1-B", u"deer", u"bag", u"bag(deer)",
           u"1x1 mesh", u"1x2 mesh", u"1x3 mesh", u"1x4 mesh", u"1x5 mesh", u"1x1x2 mesh",
           u"1x3x2 mesh", u"1x5x2 mesh", u"user", u"1x2x2 mesh", u"mesh"})),
      m_otherModes2(TranslatedModes({u"", u"empty needle", u"user"})) {
    CWorkParamGridCtrl::SetColumns(
        *this,
        {u"#"_qs, Translated(u"Split's Yarn"_qs), Translated(u"Yarn"_qs),
         Translated(u"weave mode(1)"_qs), Translated(u"weave mode(2)"_qs),
         Translated(u"weave mode(3)"_qs)},
        kWeaveModeColumnWidths);
    m_filling = true;
    int row = 0;
    for (const auto& [carrier, mode] : modes) {
        CWorkParamGridCtrl::SetFixedItem(*this, row, Number, row + 1);
        CWorkParamGridCtrl::SetTickItem(*this, row, Chosen);
        CWorkParamGridCtrl::SetFixedItem(*this, row, Carrier, carrier);
        auto* mode1 = new prefsmith::ComboBoxItem(m_modes1);
        mode1->setData(Qt::EditRole, mode.weaveMode1);
        setItem(row, Mode1, mode1);
        auto* mode2 = new prefsmith::ComboBoxItem(m_jacquardModes2);
        mode2->setData(Qt::EditRole, mode.weaveMode2);
        setItem(row, Mode2, mode2);
        auto* mode3 = new prefsmith::NumericItem(0, false);
        mode3->setData(Qt::EditRole, mode.weaveMode3);
        setItem(row, Mode3, mode3);
        for (const int column : {Mode1, Mode2, Mode3}) {
            SetChoosable(*item(row, column), false);
        }
        ++row;
    }
    m_filling = false;
    // Connected last, when every row has all its cells, because the handler reads other cells of
    // the changed row.
    connect(this, &QTableWidget::itemChanged, this, &CYarn2WeaveModeGridCtrl::OnItemChanged);
}

Yarn2WeaveModeMap CYarn2WeaveModeGridCtrl::ChosenModes(bool reverseJacquard) const {
    Yarn2WeaveModeMap chosen;
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row, Chosen)->checkState() != Qt::Checked) {
            continue;
        }
        tagYarn2WeaveMode mode{.weaveMode1 = IndexOf(*item(row, Mode1)),
                               .weaveMode2 = IndexOf(*item(row, Mode2)),
                               .weaveMode3 = IndexOf(*item(row, Mode3))};
        // A ticked row without a first or second mode is left out, so its carrier stays as it is
        // in the pattern. The third mode may be 0.
        if (mode.weaveMode1 <= 0 || mode.weaveMode2 <= 0) {
            continue;
        }
        // With the box ticked, second mode 5 of a "3Colors" row becomes 105; an "Intarsia" row
        // keeps its plain index.
        if (reverseJacquard && IsJacquardWeaveMode(mode.weaveMode1)) {
            mode.weaveMode2 += kReversed;
        }
        chosen[static_cast<std::uint8_t>(IndexOf(*item(row, Carrier)))] = mode;
    }
    return chosen;
}

void CYarn2WeaveModeGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling) {
        return;
    }
    // Changing a cell's flags or entries emits itemChanged again. The flag makes those nested
    // calls return at once.
    m_filling = true;
    const int row = cell->row();
    if (cell->column() == Chosen) {
        for (const int column : {Mode1, Mode2, Mode3}) {
            SetChoosable(*item(row, column), cell->checkState() == Qt::Checked);
        }
    } else if (cell->column() == Mode1) {
        auto* mode2 = static_cast<prefsmith::ComboBoxItem*>(item(row, Mode2));
        const QStringList& wanted =
            IsJacquardWeaveMode(IndexOf(*cell)) ? m_jacquardModes2 : m_otherModes2;
        // The lists have 19 and 3 entries, so their sizes tell them apart. Going from "2Colors" to
        // "4Colors" needs no other list and leaves the second choice alone.
        if (mode2->entries().size() != wanted.size()) {
            mode2->replaceEntries(wanted);
        }
    }
    m_filling = false;
}

CYarn2WeaveModeDlg::CYarn2WeaveModeDlg(Yarn2WeaveModeMap& modes, QWidget* parent)
    : QDialog(parent),
      m_modes(modes),
      m_grid(new CYarn2WeaveModeGridCtrl(modes, this)),
      m_reverse(new QCheckBox(Translated(u"Reverse Jacquard"_qs), this)) {
    setWindowTitle(Translated(u"Yarn -> Weave Mode"_qs));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_reverse);
    bottom->addStretch();
    bottom->addWidget(prefsmith::OkCancelButtons(*this));
    layout->addLayout(bottom);
    resize(520, 290);
}

void CYarn2WeaveModeDlg::accept() {
    // A cell editor may still be open when OK is clicked; its value has to reach the cell before
    // the rows are read.
    m_grid->commitPendingEdit();
    m_modes = m_grid->ChosenModes(m_reverse->isChecked());
    QDialog::accept();
}

}  // namespace velmar
