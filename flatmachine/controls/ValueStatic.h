#pragma once

#include <QString>
#include "flatmachine/controls/DragStatic.h"

namespace velmar {

// A value from 0 to a maximum, shown as a bar filled in proportion with the
// number on it. While editable, dragging with the left button sets the value
// where the pointer is, and a double click asks for it on a calculator; each
// change by the user is told to the parent (WM_CONTROL_CHANGED).
class CValueStatic : public CDragStatic {
    Q_OBJECT

public:
    // `title` heads the calculator (translated when shown); `fontKind` 2
    // draws the number small, any other value large.
    CValueStatic(const QString& title, int fontKind, QWidget* parent = nullptr);

    // Clamps to the maximum, and anything below 1 to 0.
    void SetValue(int value);
    int GetValue() const { return m_nValue; }
    // Leaves the value as it is, even above the new maximum.
    void SetMaximum(int maximum);
    int GetMaximum() const { return m_nMaximum; }
    void SetEditable(bool editable);
    bool IsEditable() const { return m_bEditable; }
    const QString& Title() const { return m_strTitle; }

    QSize sizeHint() const override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect BarArea() const;
    // The calculator that suits the maximum; false when it was cancelled.
    bool AskValue(int& value) const;
    void TakeUserValue(int value);

    QString m_strTitle;
    int m_nValue = 0;
    int m_nMaximum = 32;
    int m_nFontKind;
    bool m_bEditable = true;
};

}  // namespace velmar
