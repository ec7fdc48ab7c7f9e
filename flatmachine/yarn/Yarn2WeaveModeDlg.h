#pragma once

#include "flatmachine/yarn/Yarn2WeaveMode.h"
#include "settings/controls/CustomGrid.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QTableWidgetItem;

namespace velmar {

// One row a carrier: whether it becomes a weave mode, the carrier and its
// three weave modes, which can be chosen while the row is ticked. The
// second weave mode's choices follow the first's.
class CYarn2WeaveModeGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column { Number, Chosen, Carrier, Mode1, Mode2, Mode3 };

    explicit CYarn2WeaveModeGridCtrl(const Yarn2WeaveModeMap& modes, QWidget* parent = nullptr);

    // The ticked rows whose first and second weave modes are chosen, the
    // second raised by 100 for a reversed jacquard.
    Yarn2WeaveModeMap ChosenModes(bool reverseJacquard) const;

private:
    void OnItemChanged(QTableWidgetItem* cell);

    QStringList m_modes1;
    QStringList m_jacquardModes2;
    QStringList m_otherModes2;
    bool m_filling = false;
};

// "Yarn -> Weave Mode": OK replaces the map with the chosen carriers;
// Cancel keeps it.
class CYarn2WeaveModeDlg final : public QDialog {
public:
    CYarn2WeaveModeDlg(Yarn2WeaveModeMap& modes, QWidget* parent = nullptr);

    CYarn2WeaveModeGridCtrl& Grid() const { return *m_grid; }
    QCheckBox& ReverseJacquard() const { return *m_reverse; }

    void accept() override;

private:
    Yarn2WeaveModeMap& m_modes;
    CYarn2WeaveModeGridCtrl* m_grid;
    QCheckBox* m_reverse;
};

}  // namespace velmar
