#pragma once

#include "platform/support/Export.h"

#include <QDialog>

class QLineEdit;

namespace stitchbed {

// Asks for the new size of a base-unit template. The old size is shown
// read-only; the new one starts equal to it and may only grow, up to the
// cells of a canvas. The dialog closes with OK only when both new sides are
// whole numbers that checkBaseUnitSize accepts; the caller then reads
// `m_nNewWidth` and `m_nNewHeight`.
class VEK_EXPORT CModifySizeDlg : public QDialog {
    Q_OBJECT

public:
    CModifySizeDlg(int oldWidth, int oldHeight, QWidget* parent = nullptr);

    // True when checkBaseUnitSize accepts the new size; else tells the user
    // why, puts the focus on the offending box and answers false.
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
    // Tells the user `text` and puts the focus on `box`.
    static void refuse(QLineEdit* box, const QString& text);

    QLineEdit* m_editNewWidth;
    QLineEdit* m_editNewHeight;
};

}  // namespace stitchbed
