#pragma once

#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

#include <QSize>

class QLineEdit;

namespace sketchkit {

// `old` scaled by `percent`, each side cut to whole cells.
VEK_EXPORT QSize StretchedSize(QSize old, int percent);

// "Stretch": the width and height a selected range is stretched to, typed or
// as a share of the old size. The tool stretches the range to the new size
// after OK.
class VEK_EXPORT CStretchDlg : public ToolDialog {
    Q_OBJECT

public:
    CStretchDlg(int width, int height, QWidget* parent = nullptr);

    int m_nOldWidth;
    int m_nOldHeight;
    int m_nNewWidth;
    int m_nNewHeight;

    // The new size becomes `percent` of the old one; what the "Select" menu
    // does.
    void OnSelect(int percent);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    QLineEdit* m_newWidth;
    QLineEdit* m_newHeight;
    QLineEdit* m_oldWidth;
    QLineEdit* m_oldHeight;
};

}  // namespace sketchkit
