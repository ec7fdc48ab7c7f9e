#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmar {

// "Assign Page": asks for a page number from 1 to the largest page, other
// than the number of the page given as current (an index from 0; -1 for
// none).
class CAssignPageDlg final : public QDialog {
    Q_OBJECT

public:
    CAssignPageDlg(int maxPage, int current, QWidget* parent = nullptr);

    // Whether `page` may be chosen with these limits.
    static bool IsAllowedPage(int page, int maxPage, int current);

    // The number entered, once the dialog ended with OK.
    int Page() const { return m_nPage; }
    QLineEdit& PageEdit() const { return *m_edit; }
    QPushButton& OkButton() const { return *m_ok; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_nPage = 0;
    int m_nMaxPage;
    int m_nCurrent;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

}  // namespace velmar
