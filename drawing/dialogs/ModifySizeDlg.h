#pragma once

#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

class QAction;
class QLineEdit;
class QMenu;

namespace sketchkit {

class CNetworkView;

// "Modify Size": the new canvas size, as a target or as rows and columns to
// add (negative to remove), with ready-made sizes by machine type. The caller
// sets the current size and the target (equal to it) before running it. OK
// takes over what was typed last on each axis, also without leaving the edit,
// and refuses a size below one row or column. It opens where it is put.
class VEK_EXPORT CModifySizeDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CModifySizeDlg(int machineType, QWidget* parent = nullptr);

    int m_nToRows = 0;
    int m_nToCols = 0;
    int m_nAddRows = 0;
    int m_nAddCols = 0;
    int m_nCurRows = 0;
    int m_nCurCols = 0;
    int m_nMachineType;

    // The ready-made size of `command`, then the add values for the target;
    // what the "Select" menu does.
    void OnSelect(int command);

protected:
    void OnInitDialog() override;
    bool Apply() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Typed { Nothing, Target, Add };
    // One axis: its fields, its edits and which of them was typed into last
    // without being taken over yet.
    struct Axis {
        int& target;
        int& add;
        const int& current;
        QLineEdit* targetEdit;
        QLineEdit* addEdit;
        Typed typed = Typed::Nothing;
    };

    void bindAxis(Axis& axis);
    // Leaving an edit takes it over.
    void OnLeave(const QObject* edit);
    // The add value follows the target.
    void TakeTarget(Axis& axis);
    // The target follows the add value; false, with "error value", when that
    // leaves less than one row or column.
    bool TakeAdd(Axis& axis);
    // Takes over what was typed last; false after a refusal.
    bool Settle(Axis& axis);

    QMenu* m_menu;
    Axis m_rows;
    Axis m_cols;
};

// After OK: resizes the view's canvases by the add values as one undoable
// step, when both targets are set.
VEK_EXPORT void ResizeCanvas(const CModifySizeDlg& answer, CNetworkView& view);

}  // namespace sketchkit
