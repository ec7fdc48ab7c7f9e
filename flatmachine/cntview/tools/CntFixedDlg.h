#pragma once

#include "flatmachine/cntview/tools/SystemFix.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace velmar {

// "Fixed": asks for a range of rows, from 1 up to `rowCount`, and the
// system positions of a machine of `systems` to fix their systems onto;
// both ends start at `row`.
class CCntFixedDlg final : public QDialog {
    Q_OBJECT

public:
    CCntFixedDlg(int row, int rowCount, int systems, QWidget* parent);

    // What was entered, once the dialog ended with OK.
    int StartRow() const { return m_nStart; }
    int EndRow() const { return m_nEnd; }
    const FixedFlags& Flags() const { return m_flags; }
    // Box 1, and the machine's rightmost box.
    bool FirstFlag() const { return m_flags[0]; }
    bool LastFlag() const;

    QLineEdit& StartEdit() const { return *m_start; }
    QLineEdit& EndEdit() const { return *m_end; }
    QCheckBox& Box(int index) const { return *m_boxes.at(static_cast<std::size_t>(index)); }

    void accept() override;

private:
    // Shows `text` and puts the focus on `focus`.
    static void Refuse(const QString& text, QWidget& focus);

    int m_nRowCount;
    int m_nSystems;
    int m_nStart = 0;
    int m_nEnd = 0;
    FixedFlags m_flags{};
    QLineEdit* m_start;
    QLineEdit* m_end;
    std::array<QCheckBox*, 4> m_boxes{};
};

}  // namespace velmar
