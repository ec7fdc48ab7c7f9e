#pragma once

#include "platform/support/Export.h"
#include "settings/sheet/PropertyPage.h"

class QTabWidget;

namespace prefsmith {

class CPenBrushLineDlg;
class CPenBrushRectDlg;

// The "Pen And Brush" settings page: the dash pattern and width of the line
// pen and the hatch pattern of the shape brush, on the tabs "Line" and
// "Rectangle" (groups PenBrushLine and PenBrushRect). Its static functions
// give the drawing code the effective values of the stored keys.
class VEK_EXPORT CPropertyPenBrush : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    explicit CPropertyPenBrush(QWidget* parent = nullptr);

    // Writes the line keys, then the rectangle keys; a refusal of the
    // rectangle dialog comes after the line keys were written.
    bool OnApply() override;

    // The stored line style (clamped to 0..7) with the fill and blank it draws
    // with; mesh 0 and the stored pen size.
    static void GetPenBrushLine(int& style, int& fill, int& blank, int& mesh, int& size);
    // The stored brush style (clamped to 0..9) with its fill, blank and mesh;
    // size 1.
    static void GetPenBrushRect(int& style, int& fill, int& blank, int& mesh, int& size);
    // The line values when `line`, else the brush values.
    static void GetPenBrush(int& style, int& fill, int& blank, int& mesh, int& size, bool line);

    CPenBrushLineDlg& lineDialog() const { return *m_line; }
    CPenBrushRectDlg& rectDialog() const { return *m_rect; }

protected:
    void OnInitDialog() override;

private:
    CPenBrushLineDlg* m_line;
    CPenBrushRectDlg* m_rect;
    QTabWidget* m_tabs;
};

}  // namespace prefsmith
