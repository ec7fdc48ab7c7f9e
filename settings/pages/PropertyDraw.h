#pragma once

#include "platform/support/Export.h"
#include "settings/pages/BoundPage.h"

class QCheckBox;
class QLineEdit;

namespace prefsmith {

class CColorButton;

// The "Draw" settings page: the counts of the row and column insertion and
// deletion, border and move tools, and the selection and paste options
// (groups Draw and Move). While "Insert equal Delete" is checked, each insert
// count and its delete count follow each other.
class VEK_EXPORT CPropertyDraw : public prefsmith::BoundPage {
    Q_OBJECT

public:
    explicit CPropertyDraw(QWidget* parent = nullptr);

    bool OnApply() override;

    QLineEdit& insertRows() const { return *m_insertRows; }
    QLineEdit& insertCols() const { return *m_insertCols; }
    QLineEdit& deleteRows() const { return *m_deleteRows; }
    QLineEdit& deleteCols() const { return *m_deleteCols; }
    QLineEdit& borderWidth() const { return *m_border; }
    QLineEdit& upDown() const { return *m_upDown; }
    QLineEdit& leftRight() const { return *m_leftRight; }
    QCheckBox& insertEqualDelete() const { return *m_equal; }

protected:
    void OnInitDialog() override;
    bool CheckData() override;

private:
    // Runs the change handler, then, while the counts are coupled, copies
    // `from` into `to` and shows it.
    void couple(const int& from, int& to);
    void OnEqualClicked();
    void OnSelectionColor();

    int m_insertRowValue;
    int m_insertColValue;
    int m_deleteRowValue;
    int m_deleteColValue;
    int m_borderValue;
    int m_equalValue;
    int m_copyFuncLine;
    int m_upDownValue;
    int m_leftRightValue;
    int m_selection;
    int m_selectionColorValue;
    int m_pastePoint;
    int m_deleteOnHide;
    int m_hideRange;
    int m_mirror;
    QLineEdit* m_insertRows;
    QLineEdit* m_insertCols;
    QLineEdit* m_deleteRows;
    QLineEdit* m_deleteCols;
    QLineEdit* m_border;
    QLineEdit* m_upDown;
    QLineEdit* m_leftRight;
    QCheckBox* m_equal;
    CColorButton* m_selectionColor;
    QComboBox* m_selectionType;
    QComboBox* m_pastePointCombo;
};

}  // namespace prefsmith
