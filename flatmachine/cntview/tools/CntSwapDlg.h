#pragma once

#include <QDialog>

namespace velmar {

class CValueStatic;

// "Swap": asks for two different systems of a machine of `systems`.
class CCntSwapDlg final : public QDialog {
    Q_OBJECT

public:
    CCntSwapDlg(int systems, QWidget* parent);

    // The chosen systems (from 1), once the dialog ended with OK.
    int SystemOne() const { return m_nSystemOne; }
    int SystemTwo() const { return m_nSystemTwo; }
    CValueStatic& Chooser(int index) const { return index == 0 ? *m_one : *m_two; }

    void accept() override;

private:
    int m_nSystemOne = 0;
    int m_nSystemTwo = 0;
    CValueStatic* m_one;
    CValueStatic* m_two;
};

}  // namespace velmar
