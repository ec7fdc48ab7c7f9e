/*
 * Holds the fill and line controls that two pages share and translates between them and an
 * ObjectLook. The constructor creates the controls on the page, NewFillGroup lays out the fill
 * half, and the page places the line controls itself. Read spreads a look over the pickers and
 * spin boxes, and Write gathers the same fields again, so a field added to one needs its
 * counterpart in the other. Outline and fill visibility travel as flag bits, which the pickers
 * hold inverted as m_bNoFill.
 */
#include "drawing/properties/LookControls.h"

#include "drawing/document/DrawObj.h"
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/LinePicker.h"
#include "drawing/pickers/PercentBar.h"
#include "drawing/pickers/PickerColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace sketchkit {
namespace {

// The dash styles that objects offer: solid to dash dot dot.
constexpr int kOfferedDashStyles = 5;

// Sets or clears the bits of `flag` and keeps the rest: flags 5 with flag 4 gives 1 when cleared
// and stays 5 when set. The operators work on int, hence the cast back to a byte.
std::uint8_t withFlag(std::uint8_t flags, std::uint8_t flag, bool set) {
    return static_cast<std::uint8_t>(set ? flags | flag : flags & ~flag);
}

}  // namespace

LookControls::LookControls(QWidget& page)
    : fill(new CColourPicker(1000, &page)),
      transparencyBar(NewPercentBar(u"transparencyBar"_qs, &page)),
      transparency(NewPercentEdit(u"transparency"_qs, &page)),
      line(new CColourPicker(1003, &page)),
      dashStyle(new CLinePicker(1038, &page)),
      lineWidth(NewPercentEdit(u"lineWidth"_qs, &page)) {
    fill->setObjectName(u"fillColour"_qs);
    line->setObjectName(u"lineColour"_qs);
    dashStyle->setObjectName(u"dashStyle"_qs);
    // Write takes just the kind, two colours and gradient mode from the line picker, so a picture
    // or hatch chosen for a line would have no field to go to.
    line->m_nEffectMask = CEffectDlg::kGradientPage;
    dashStyle->SetStyleCount(kOfferedDashStyles);
    // Read and Write use the spin box alone, so a move of the bar reaches the look through this
    // link.
    ShowPositionIn(*transparencyBar, *transparency);
}

// Meant for one call per page: a second call would pull the same controls out of the first group
// into the new one.
QWidget* LookControls::NewFillGroup() const {
    auto* group = new QGroupBox(u"Fill"_qs);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"Color:"_qs), 0, 0);
    grid->addWidget(fill, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"Transparency:"_qs), 1, 0);
    grid->addWidget(transparencyBar, 1, 1);
    grid->addWidget(transparency, 1, 2);
    grid->setColumnStretch(1, 1);
    return group;
}

void LookControls::Read(const ObjectLook& look) {
    fill->m_fill = {.fillKind = look.fillStyle,
                    .fore = look.fillColor,
                    .back = look.secondColor,
                    .gradientMode = look.gradientDirection,
                    .pictureFile = look.fillPictureName,
                    .hatchStyle = look.hatchStyle,
                    .wrapMode = look.wrapMode,
                    .centre = look.swapGradientCentre,
                    .stretch = look.stretchPicture};
    // The whole description is replaced, so the members not named here go back to their defaults.
    line->m_fill = {.fillKind = look.penBrushMode,
                    .fore = look.lineColor,
                    .back = look.penEndColor,
                    .gradientMode = look.penGradientMode};
    lineWidth->setValue(look.lineWidth);
    transparency->setValue(look.transparency);
    dashStyle->SetLineStyle(look.dashStyle);
    fill->SetCurrentColour(ColorRefOf(look.fillColor));
    line->SetCurrentColour(ColorRefOf(look.lineColor));
    // The flags are read after the colours are set, so the look's own visibility bits have the
    // last word.
    line->m_bNoFill = (look.flags & CDrawObj::kOutline) == 0;
    fill->m_bNoFill = (look.flags & CDrawObj::kFill) == 0;
}

void LookControls::Write(ObjectLook& look) const {
    const FillDescription& shownFill = fill->m_fill;
    const FillDescription& shownLine = line->m_fill;
    look.fillStyle = shownFill.fillKind;
    look.fillColor = shownFill.fore;
    look.secondColor = shownFill.back;
    look.penBrushMode = shownLine.fillKind;
    look.lineColor = shownLine.fore;
    look.penEndColor = shownLine.back;
    look.lineWidth = static_cast<std::uint8_t>(lineWidth->value());
    look.gradientDirection = shownFill.gradientMode;
    look.penGradientMode = shownLine.gradientMode;
    look.hatchStyle = shownFill.hatchStyle;
    look.fillPictureName = shownFill.pictureFile;
    look.wrapMode = shownFill.wrapMode;
    look.swapGradientCentre = shownFill.centre;
    look.stretchPicture = shownFill.stretch;
    look.dashStyle = dashStyle->GetLineStyle();
    // The kind tested is the one just copied from the picker, not the object's earlier one. For a
    // solid fill the picker's current colour replaces the `fore` stored above; other kinds keep
    // `fore`.
    if (look.fillStyle == kSolidFill) {
        look.fillColor = ArgbOf(fill->GetCurrentColour());
    }
    look.transparency = static_cast<std::uint8_t>(transparency->value());
    if (look.penBrushMode == kSolidFill) {
        look.lineColor = ArgbOf(line->GetCurrentColour());
    }
    look.flags = withFlag(look.flags, CDrawObj::kFill, !fill->m_bNoFill);
    look.flags = withFlag(look.flags, CDrawObj::kOutline, !line->m_bNoFill);
}

}  // namespace sketchkit
