#pragma once

#include "flatmachine/commands/JacquardRepair.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace velmar {

// "Fill Jacquard View": which way the zigzag starts, "Left" or "Right". It
// starts with the choice last confirmed (settings group FillJacquardView)
// and stores it again on OK.
class CFillJacquardViewDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CFillJacquardViewDlg(QWidget* parent = nullptr);

    QComboBox& StartCombo() const { return *m_start; }
    QPushButton& OkButton() const { return *m_ok; }

    // The choice, once the dialog ended with OK.
    FillStart Start() const { return static_cast<FillStart>(m_nChoice); }

    void accept() override;

private:
    QComboBox* m_start;
    QPushButton* m_ok = nullptr;
    int m_nChoice;
};

}  // namespace velmar
