#pragma once

#include "platform/support/Export.h"

#include <QDialog>

class QLineEdit;

namespace stitchbed {

// Asks for the new size of a base-unit template. The old size is shown
// read-only; the new one starts equal to it and may only grow. The dialog
// closes with OK only when both new sides are whole numbers no smaller than
// the old ones; the caller then reads `m_nNewWidth` and `m_nNewHeight`.
class VEK_EXPORT CModifySizeDlg : public QDialog {
    Q_OBJECT

public:
    CModifySizeDlg(int oldWidth, int oldHeight, QWidget* parent = nullptr);

    // True when neither new side is smaller than the old one; else tells the
    // user, puts the focus on the offending box and answers false.
    bool CheckSize();

    int m_nOldWidth;
    int m_nOldHeight;
    int m_nNewWidth;
    int m_nNewHeight;

private:
    void OnOkButton();
    // Reads the new boxes into the fields; a box that does not hold a whole
    // number is refused the way CheckSize refuses, leaving the fields as
    // they were.
    bool DoDataExchange();
    static void refuse(QLineEdit* box);

    QLineEdit* m_editNewWidth;
    QLineEdit* m_editNewHeight;
};

}  // namespace stitchbed
