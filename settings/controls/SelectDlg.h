#pragma once

#include "platform/support/Export.h"

#include <QDialog>
#include <QStringList>

class QTableWidget;

namespace prefsmith {

// "Please Select...": the entries as numbered rows; OK or a double click on
// a row chooses the selected row.
class VEK_EXPORT SelectDlg : public QDialog {
public:
    // An initial row that is no entry's leaves the list unscrolled and
    // without a selection.
    SelectDlg(int initialRow, const QStringList& entries, QWidget* parent = nullptr);

    // The first selected row on OK; -1 before OK or when none was selected.
    int chosenRow() const { return m_chosen; }
    QTableWidget& list() { return *m_list; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isRow(int row) const;

    QTableWidget* m_list;
    int m_initial;
    int m_chosen = -1;
};

}  // namespace prefsmith
