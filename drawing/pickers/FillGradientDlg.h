#pragma once

#include "drawing/pickers/SampleButton.h"
#include "platform/support/Export.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QScrollBar;
class QSpinBox;

namespace sketchkit {

class CColourPicker;
class CEffectDlg;

// "Gradient", the first page of "Effect": one colour with a grey level or
// two colours, a transparency for each end and one of six shading styles,
// written into the dialog as the user picks them. Only the bars' positions
// count for the transparencies; the edits show where a bar stopped.
class VEK_EXPORT CFillGradientDlg : public QWidget, public SampleSource {
    Q_OBJECT

public:
    static constexpr int kColourEnded = 2028;

    // The page of `dialog`'s fill; shows what the fill holds at once.
    explicit CFillGradientDlg(CEffectDlg& dialog, QWidget* parent = nullptr);

    // The fill kind's gradient; nothing for any other kind.
    void PaintSample(QPainter& painter, const QRect& area) const override;

    // The shading style chosen on this page; -1 for none.
    int shadingStyle() const { return m_nShadingStyle; }

protected:
    void customEvent(QEvent* event) override;

private:
    QWidget* newColours();
    QWidget* newTransparency();
    QWidget* newShading();
    void OnInitDialog();
    void OnShadingStyle(int style);
    void OnOneColour();
    void OnTwoColours();
    // Shows the pickers and the darkness bar of the colour mode.
    void showColourMode(bool oneColour);
    // The colours, transparencies and grey into the dialog's fill.
    void UpdateColours();

    CEffectDlg& m_dialog;
    CSampleButton* m_sample;
    QScrollBar* m_darkness;
    QLabel* m_dark;
    QLabel* m_light;
    CColourPicker* m_second;
    CColourPicker* m_first;
    QScrollBar* m_toBar;
    QScrollBar* m_fromBar;
    QSpinBox* m_fromEdit;
    QSpinBox* m_toEdit;
    QAbstractButton* m_oneColour;
    QAbstractButton* m_twoColours;
    QButtonGroup* m_shading;
    int m_nShadingStyle = -1;
};

}  // namespace sketchkit
