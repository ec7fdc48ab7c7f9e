#pragma once

#include "drawing/dialogs/RowColOptions.h"
#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

namespace prefsmith {
class CustomList;
}
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;

namespace sketchkit {

// What the insertion and deletion dialogs share: the pattern of inserted (or
// deleted) and passed lines, the range, and the local and function-line
// switches. The caller sets `m_bRow` before running the dialog; without it
// the function-line switch is hidden and stored off.
class VEK_EXPORT RowColDialog : public ToolDialog {
    Q_OBJECT

public:
    // The command inserts or deletes rows.
    bool m_bRow = false;

protected:
    // `texts` are the base texts of the pattern box and of the increment,
    // local and function-line switches.
    struct Texts {
        QString caption;
        QString pattern;
        QString increment;
        QString local;
        QString funcLine;
    };
    RowColDialog(const Texts& texts, QWidget* parent);

    void bindCommon(RowColOptions& options);
    // Hides the function-line switch and stores it off when the command
    // does not work on rows.
    void OnInitDialog() override;
    // The custom numbers are open with the custom pattern only.
    void OnCustom();
    QWidget* controlFor(RowColOptions::Field field) const;

    RowColOptions* m_common = nullptr;
    QGroupBox* m_pattern;
    QButtonGroup* m_modes;
    QLineEdit* m_insertNumber;
    QLineEdit* m_passNumber;
    QCheckBox* m_splitFuncLine;
    QLineEdit* m_colEnd;
    QLineEdit* m_rowEnd;
    // Below the range, for the dialog's own controls.
    QVBoxLayout* m_own;

private:
    QCheckBox* m_incrementInsert;
    QCheckBox* m_incrementPass;
    QCheckBox* m_localSplit;
    QLineEdit* m_colStart;
    QLineEdit* m_rowStart;
};

// "Insert Row or Col", titled after the command (shapes 32 to 35). The caller
// sets `m_bUseClip` when the clipboard holds a pattern to insert.
class VEK_EXPORT CInsertRowColDlg : public RowColDialog {
    Q_OBJECT

public:
    CInsertRowColDlg(int colStart, int rowStart, int colEnd, int rowEnd, int shape,
                     QWidget* parent = nullptr);

    bool m_bUseClip = false;

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    void OnUseClipData();
    // "Add" and "Delete" are open only with "Assign Color".
    void OnAssignColor();
    // Asks for a colour the list does not hold yet.
    void OnAdd();
    void OnDelete();
    void showColors();

    InsertRowColOptions m_options;
    QCheckBox* m_useClipData;
    QCheckBox* m_fillAvailable;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    prefsmith::CustomList* m_colors;
};

// "Delete Row or Col", titled after the command (shapes 36 and 37). Deleting
// by colour stands in for the pattern and the function-line switch.
class VEK_EXPORT CDeleteRowColDlg : public RowColDialog {
    Q_OBJECT

public:
    CDeleteRowColDlg(int colStart, int rowStart, int colEnd, int rowEnd, int shape,
                     QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    void OnAssignColor();

    DeleteRowColOptions m_options;
    QLineEdit* m_deleteColor;
};

}  // namespace sketchkit
