#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace velmar {

class CVelmarType;

// "Machine Type": switches the document's machine to another machine of the
// same factory, showing the chosen machine's description as it is chosen.
class CMachineTypeDlg final : public QDialog {
    Q_OBJECT

public:
    CMachineTypeDlg(CVelmarType& machine, QWidget* parent);
    ~CMachineTypeDlg() override;

    QComboBox& Machines() const { return *m_machines; }
    QPushButton& OkButton() const { return *m_ok; }
    // The description page of the chosen machine; null without a choice.
    QWidget* InfoPage() const { return m_info; }

    void accept() override;

private:
    void OnSelchangeMachine();

    CVelmarType& m_machine;
    QComboBox* m_machines;
    QGroupBox* m_frame;
    QPushButton* m_ok;
    QPointer<QWidget> m_info;
};

}  // namespace velmar
