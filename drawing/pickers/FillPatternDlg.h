#pragma once

#include "drawing/pickers/SampleButton.h"
#include "platform/support/Export.h"

#include <QWidget>

class QLabel;

namespace sketchkit {

class CColourPicker;
class CEffectDlg;
class CHatchWellWnd;

// "Pattern", the second page of "Effect": a hatch style from the hatch well
// in a foreground and a background colour. Choosing a style or a colour
// makes the dialog's fill that hatch.
class VEK_EXPORT CFillPatternDlg : public QWidget, public SampleSource {
    Q_OBJECT

public:
    static constexpr int kColourEnded = 2028;

    explicit CFillPatternDlg(CEffectDlg& dialog, QWidget* parent = nullptr);

    // The well's style in the two pickers' colours.
    void PaintSample(QPainter& painter, const QRect& area) const override;

protected:
    void customEvent(QEvent* event) override;

private:
    void OnInitDialog();
    void OnHatchChosen();
    void OnColourEnded();
    // The pickers' colours and the well's style become the dialog's hatch.
    void TakeHatch();
    QRgb foreColour() const;
    QRgb backColour() const;

    CEffectDlg& m_dialog;
    CHatchWellWnd* m_well;
    CSampleButton* m_sample;
    CColourPicker* m_background;
    CColourPicker* m_foreground;
    QLabel* m_styleName;
};

}  // namespace sketchkit
