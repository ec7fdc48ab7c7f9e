/*
 * Edits a hatch fill from a well of styles and two colour pickers. The constructor loads the
 * controls from the dialog's fill; later messages from the well and the pickers arrive in
 * customEvent, and both routes pass through TakeHatch, which writes the controls' state back into
 * the dialog and repaints the sample. The fill keeps its old kind until the first such message, so
 * merely showing the page changes nothing.
 */
#include "drawing/pickers/FillPatternDlg.h"

#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/HatchStyles.h"
#include "drawing/pickers/HatchWellWnd.h"
#include "drawing/pickers/PickerColours.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace sketchkit {

CFillPatternDlg::CFillPatternDlg(CEffectDlg& dialog, QWidget* parent)
    : QWidget(parent),
      m_dialog(dialog),
      m_well(new CHatchWellWnd(this)),
      m_sample(new CSampleButton(*this)),
      m_background(NewTablePicker(1077, u"background"_qs, this)),
      m_foreground(NewTablePicker(1076, u"foreground"_qs, this)),
      m_styleName(new QLabel(this)) {
    m_well->setObjectName(u"well"_qs);
    m_sample->setObjectName(u"sample"_qs);
    m_styleName->setObjectName(u"styleName"_qs);
    m_styleName->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Pattern:"_qs, this));
    layout->addWidget(m_well, 0, Qt::AlignHCenter);
    layout->addWidget(m_styleName);
    auto* lower = new QHBoxLayout;
    auto* colours = new QVBoxLayout;
    colours->addWidget(new QLabel(u"Foreground:"_qs, this));
    colours->addWidget(m_foreground);
    colours->addWidget(new QLabel(u"Background"_qs, this));
    colours->addWidget(m_background);
    colours->addStretch(1);
    lower->addLayout(colours);
    auto* sampleGroup = new QGroupBox(u"Sample:"_qs, this);
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(m_sample);
    m_sample->setMinimumSize(80, 60);
    lower->addWidget(sampleGroup, 1);
    layout->addLayout(lower, 1);
    // Last, since it fills in the pickers and the well created above.
    OnInitDialog();
}

void CFillPatternDlg::OnInitDialog() {
    const FillDescription& fill = m_dialog.m_fill;
    m_foreground->SetCurrentColour(ColorRefOf(fill.fore));
    m_background->SetCurrentColour(ColorRefOf(fill.back));
    m_well->m_nValue = fill.hatchStyle;
    // The page is the well's owner because its customEvent handles kChosen.
    m_well->m_pOwner = this;
    m_well->m_crFore = fill.fore;
    m_well->m_crBack = fill.back;
    m_well->LayoutGrid();
}

void CFillPatternDlg::customEvent(QEvent* event) {
    const auto* message = platform::WindowMessage::from(event);
    // The two messages differ in what must follow TakeHatch: a new style needs its name shown, new
    // colours need the well redrawn.
    if (message != nullptr && message->number() == CHatchWellWnd::kChosen) {
        OnHatchChosen();
        return;
    }
    if (message != nullptr && message->number() == kColourEnded) {
        OnColourEnded();
        return;
    }
    QWidget::customEvent(event);
}

void CFillPatternDlg::OnHatchChosen() {
    TakeHatch();
    m_styleName->setText(CLanguageHelper::GetLangString(GetHatchStyleName(m_well->m_nValue)));
}

void CFillPatternDlg::OnColourEnded() {
    TakeHatch();
    // The well holds its own copies of the colours, so they have to be handed over before it is
    // repainted. The style has not changed, so its name stays.
    m_well->m_crFore = foreColour();
    m_well->m_crBack = backColour();
    m_well->update();
}

void CFillPatternDlg::TakeHatch() {
    FillDescription& fill = m_dialog.m_fill;
    fill.fore = foreColour();
    fill.back = backColour();
    fill.hatchStyle = m_well->m_nValue;
    // Makes the fill a hatch whatever it was before. Fields of other kinds, such as the gradient
    // mode and the picture file, keep their values.
    fill.fillKind = kHatchFill;
    m_sample->update();
}

QRgb CFillPatternDlg::foreColour() const {
    // Converts from the picker's colour form to the ARGB used by the fill, the well and
    // HatchBrush.
    return ArgbOf(m_foreground->GetCurrentColour());
}

QRgb CFillPatternDlg::backColour() const {
    return ArgbOf(m_background->GetCurrentColour());
}

void CFillPatternDlg::PaintSample(QPainter& painter, const QRect& area) const {
    // Painted from the controls instead of the dialog's fill, so the sample shows a hatch even
    // while that fill is of another kind. Without a brush for the style nothing is painted.
    if (const auto brush = HatchBrush(m_well->m_nValue, foreColour(), backColour())) {
        painter.setBrushOrigin(area.topLeft());
        painter.fillRect(area, *brush);
    }
}

}  // namespace sketchkit
