#pragma once

#include "drawing/dialogs/PenBrushOptions.h"
#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace sketchkit {

// "Line": the pen of the line tool, a pattern style with its custom rhythm
// and a pen size. After OK the tool has the view read the pen again.
class VEK_EXPORT CLineDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CLineDlg(QWidget* parent = nullptr);

    // The spin beside the pen size: a step up (1) or down (-1).
    void OnSpin(int delta);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    // The custom counts are open with the custom style only.
    void OnStyle();
    void OnSizeOne();
    void takeSize(int size);

    LineOptions m_options;
    QButtonGroup* m_styles;
    QLineEdit* m_fill;
    QLineEdit* m_blank;
    QLineEdit* m_size;
};

// The brush and size of the rectangle tool, under the caller's caption.
// "Output" closes it like OK and asks the tool for a rectangle of the typed
// size at once (`m_bOutput`), anchored as Rect key 2 says.
class VEK_EXPORT CRectDlg : public ToolDialog {
    Q_OBJECT

public:
    // `title` is a base text.
    explicit CRectDlg(const QString& title, QWidget* parent = nullptr);

    // Set by "Output", even when its entries were refused; it counts only
    // once the dialog has closed with OK.
    bool m_bOutput = false;

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    // "Is Mesh" and the custom counts are open with the custom style only.
    void OnStyle();
    // A mesh leaves as many cells blank as it fills.
    void OnIsMesh();
    void OnFillChange();
    void OnOutput();

    RectOptions m_options;
    QButtonGroup* m_styles;
    QCheckBox* m_isMesh;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_fill;
    QLineEdit* m_blank;
};

}  // namespace sketchkit
