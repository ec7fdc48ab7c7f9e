#pragma once

#include <QDialog>

class QLineEdit;

namespace velmar {

// "Cycle": the rows from a start row to an end row, repeated a number of
// times, within a grid of a given number of rows. OK refuses a start row
// not below the end row, rows outside 1 to the row count and fewer than two
// cycle times, naming the first one wrong and putting the focus on it.
class CCycleDlg final : public QDialog {
    Q_OBJECT

public:
    CCycleDlg(unsigned rowCount, QWidget* parent = nullptr);

    // The rows shown when the dialog opens.
    void SetRows(unsigned start, unsigned end) {
        m_nStartRows = start;
        m_nEndRows = end;
    }
    // After OK, the values accepted.
    unsigned StartRows() const { return m_nStartRows; }
    unsigned EndRows() const { return m_nEndRows; }
    unsigned CycleTimes() const { return m_nCycleTimes; }

    QLineEdit& StartEdit() const { return *m_startEdit; }
    QLineEdit& EndEdit() const { return *m_endEdit; }
    QLineEdit& TimesEdit() const { return *m_timesEdit; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    unsigned m_rowCount;
    unsigned m_nStartRows = 0;
    unsigned m_nEndRows = 0;
    unsigned m_nCycleTimes = 2;
    QLineEdit* m_startEdit;
    QLineEdit* m_endEdit;
    QLineEdit* m_timesEdit;
};

}  // namespace velmar
