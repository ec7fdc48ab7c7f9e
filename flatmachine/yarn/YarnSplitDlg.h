#pragma once

#include "flatmachine/yarn/YarnSplit.h"
#include "settings/controls/CustomGrid.h"

#include <QDialog>

class QTableWidgetItem;

namespace velmar {

// The carriers of a split, one row each: its number, whether it is split,
// the carrier and its second carrier, which can be edited while the row is
// ticked. The column widths are kept in the profile.
class CYarnSplitGridCtrl final : public prefsmith::CustomGrid {
public:
    static constexpr int kSplitColumn = 1;
    static constexpr int kFirstColumn = 2;
    static constexpr int kSecondColumn = 3;

    explicit CYarnSplitGridCtrl(const YarnSplitMap& split, QWidget* parent = nullptr);
    ~CYarnSplitGridCtrl() override;

    // The ticked rows' carriers with their second carriers.
    YarnSplitMap TickedSplit() const;

private:
    void OnItemChanged(QTableWidgetItem* cell);
    // A second carrier that is no carrier colour goes back to the row's own.
    void KeepCarrierColour(QTableWidgetItem& cell);

    bool m_filling = false;
};

// "Yarn Split": OK replaces the map with the ticked rows; Cancel keeps it.
class CYarnSplitDlg final : public QDialog {
public:
    CYarnSplitDlg(YarnSplitMap& split, QWidget* parent = nullptr);

    CYarnSplitGridCtrl& Grid() const { return *m_grid; }

    void accept() override;

private:
    YarnSplitMap& m_split;
    CYarnSplitGridCtrl* m_grid;
};

}  // namespace velmar
