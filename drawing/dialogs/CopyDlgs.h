#pragma once

#include "drawing/dialogs/CopyOptions.h"
#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

namespace prefsmith {
class CRoundSliderCtrl;
}
class QLineEdit;

namespace sketchkit {

// The option dialogs of the copy tools. Each reads its options when built
// and writes them on OK; the tool reads them when it copies.

// "Line Copy": the angle of the line, on a dial as well as in figures, the
// way it is counted and the number of copies.
class VEK_EXPORT CLineCopyDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CLineCopyDlg(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    // The dial turns the way the chosen direction counts and shows the angle.
    void OnDirection();
    void OnAngleChange();
    void OnDialMoved(int angle);

    LineCopyOptions m_options;
    prefsmith::CRoundSliderCtrl* m_dial;
    QLineEdit* m_number;
};

// "Matrix Copy": the corner the copies go towards and how many across and
// down.
class VEK_EXPORT CMatrixCopyDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CMatrixCopyDlg(QWidget* parent = nullptr);

protected:
    bool Apply() override;

private:
    MatrixCopyOptions m_options;
    QLineEdit* m_horz;
    QLineEdit* m_vert;
};

// "Batch Copy": how often the batch copy repeats, or clearing beside the
// batch areas. The number is open only when the tool has batch areas.
class VEK_EXPORT CBatchCopyDlg : public ToolDialog {
    Q_OBJECT

public:
    CBatchCopyDlg(bool numberEnabled, QWidget* parent = nullptr);

    // What the tool reads after OK: -1 clear left of the areas, 1 clear right
    // of them, 0 repeat the copy.
    int m_nClearSide = 0;
    bool m_bNumberEnabled;

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    // Stores the number unchecked and closes with OK.
    void OnClear(int side);

    BatchCopyOptions m_options;
    QLineEdit* m_number;
};

}  // namespace sketchkit
