#pragma once

#include <QDialog>

namespace prefsmith {
class CustomList;
}
class QPushButton;

namespace velmar {

class CSysWnd;

// "CNT Find": lists the rows of the machine-file page `parent` in which
// some system meets the system page entered as the condition. A double
// click on a line shows that row on the page (message 3045).
class CCntFindDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CCntFindDlg(QWidget* parent);

    void OnFind();
    // Shows an empty condition.
    void OnClear();

    CSysWnd& Condition() const { return *m_condition; }
    prefsmith::CustomList& ResultList() const { return *m_results; }
    QPushButton& FindButton() const { return *m_find; }
    QPushButton& ClearButton() const { return *m_clear; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CSysWnd* m_condition;
    prefsmith::CustomList* m_results;
    QPushButton* m_find;
    QPushButton* m_clear;
};

}  // namespace velmar
