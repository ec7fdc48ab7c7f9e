#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace velmar {

// "Set Size": the height and width of the back-intarsia grid, each 1 to 64,
// and whether the cells in use are kept. OK refuses a side out of range and
// stores the three values in the BackIntarsia settings.
class CSetSizeDlg final : public QDialog {
    Q_OBJECT

public:
    CSetSizeDlg(int height, int width, QWidget* parent);

    // The values of the last OK.
    int Height() const { return m_nHeight; }
    int Width() const { return m_nWidth; }
    bool Keep() const { return m_bKeep; }

    QLineEdit& HeightEdit() const { return *m_heightEdit; }
    QLineEdit& WidthEdit() const { return *m_widthEdit; }
    QCheckBox& KeepCheck() const { return *m_keepCheck; }

    void accept() override;

private:
    // The side in `edit`; none, after telling the user, when it is no
    // number from 1 to 64.
    bool ReadSide(QLineEdit& edit, int& side);

    QLineEdit* m_heightEdit;
    QLineEdit* m_widthEdit;
    QCheckBox* m_keepCheck;
    int m_nHeight;
    int m_nWidth;
    bool m_bKeep;
};

}  // namespace velmar
