#pragma once

#include "flatmachine/workparams/WorkParamValues.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;

namespace velmar {

class CStitchGridCtrl;
class CWorkParamGridCtrl;

// Edits one table of the work parameters: the stitch table (type 0) in a
// stitch grid, or rolls, sub rolls, roll switches or speeds (types 1 to 4)
// in a value grid. The caller sets the type and the range, fills the value
// buffer (512 values, or the first 32), runs the dialog and reads the buffer
// back after OK.
class CEditWorkParamDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kStitchTable = 0;
    static constexpr int kTableTypes = 5;

    explicit CEditWorkParamDlg(QWidget* parent = nullptr);

    // The base text of a table type's "... Setting" caption.
    static QString TableCaption(int tableType);

    void SetTableType(int tableType) { m_tableType = tableType; }
    void SetValueRange(int maximum, int minimum);
    std::array<std::uint16_t, kStitchValues>& Values() { return m_values; }

    // Null until the dialog is shown, and for the other kind of table.
    CStitchGridCtrl* StitchGrid() const { return m_stitchGrid; }
    CWorkParamGridCtrl* ValueGrid() const { return m_valueGrid; }
    QPushButton& DefaultButton() const { return *m_default; }
    QPushButton& ClearButton() const { return *m_clear; }

    // The grid of the table type is made as the dialog is first shown.
    void setVisible(bool visible) override;
    // Takes the grid's values into the buffer.
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildContents();
    void ShowValues();
    void FillValues(std::uint16_t value);
    bool IsStitchTable() const { return m_tableType == kStitchTable; }

    int m_tableType = -1;
    int m_maximum = kByteTableMaximum;
    int m_minimum = 0;
    std::array<std::uint16_t, kStitchValues> m_values{};
    CStitchGridCtrl* m_stitchGrid = nullptr;
    CWorkParamGridCtrl* m_valueGrid = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_default;
    QPushButton* m_clear;
    bool m_built = false;
};

}  // namespace velmar
