#pragma once

#include "flatmachine/simulation/SimulateRecords.h"

#include <QDialog>

#include <vector>

namespace prefsmith {
class CustomList;
}
class QLabel;

namespace velmar {

// "yarn proportion": each carrier's yarn colour number, share and circles.
class CSimulateStatDlg final : public QDialog {
public:
    explicit CSimulateStatDlg(std::vector<tagYarnProportion> rows, QWidget* parent = nullptr);

    const std::vector<tagYarnProportion>& Rows() const { return m_rows; }
    prefsmith::CustomList& List() const { return *m_list; }
    QLabel& Note() const { return *m_note; }

protected:
    // The columns share the list's client width, known once it is shown.
    void showEvent(QShowEvent* event) override;

private:
    void FillList();

    std::vector<tagYarnProportion> m_rows;
    QLabel* m_note;
    prefsmith::CustomList* m_list;
};

}  // namespace velmar
