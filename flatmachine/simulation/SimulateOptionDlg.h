#pragma once

#include <QDialog>

#include <map>

namespace prefsmith {
class CColorButton;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmar {

class CVelmarType;

// "option settings": the SimulateKnit settings that the knitting simulation
// draws with. OK checks the number fields, then writes every key the dialog
// shows; Cancel writes none. "..." edits the machine's yarn stop table, which
// the "Settings" stop mode reads, at once and apart from OK and Cancel.
class CSimulateOptionDlg final : public QDialog {
    Q_OBJECT

public:
    // Sane bounds of the number fields: a scroll step of at least one line
    // or needle, and a fixed stop distance within what the machine's own
    // yarn stop table holds.
    static constexpr int kMinStep = 1;
    static constexpr int kMaxStep = 999;
    static constexpr int kMaxStopDistance = 99;

    CSimulateOptionDlg(CVelmarType& machine, QWidget* parent);

    QComboBox& IconCombo() const { return *m_icon; }
    // The check box of SimulateKnit key 1, 2, 22 or 26.
    QCheckBox& CheckBox(int key) const { return *m_checks.at(key); }
    QLineEdit& HorzEdit() const { return *m_horz; }
    QLineEdit& VertEdit() const { return *m_vert; }
    QRadioButton& FixedRadio() const { return *m_fixed; }
    QRadioButton& SettingsRadio() const { return *m_settings; }
    QLineEdit& StopFixEdit() const { return *m_stopFix; }
    QPushButton& StopTableButton() const { return *m_stopTable; }
    // The colour button of a SimulateKnit colour key.
    prefsmith::CColorButton& ColorButton(int key) const { return *m_colors.at(key); }

    void accept() override;

private:
    QGroupBox* BuildYarnStopGroup();
    QGroupBox* BuildCircleLoopGroup();
    void ShowStopModeEnabling();
    // The integer in `edit` from `minimum` to `maximum`; none, after telling
    // the user, when it holds anything else.
    static bool ReadNumber(QLineEdit& edit, int minimum, int maximum, int& number);

    CVelmarType& m_machine;
    QComboBox* m_icon;
    std::map<int, QCheckBox*> m_checks;
    QLineEdit* m_horz;
    QLineEdit* m_vert;
    QRadioButton* m_fixed;
    QRadioButton* m_settings;
    QLineEdit* m_stopFix;
    QPushButton* m_stopTable;
    int m_shownStopFix;
    std::map<int, prefsmith::CColorButton*> m_colors;
};

}  // namespace velmar
