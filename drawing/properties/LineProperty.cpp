/*
 * Builds the page that edits an object's fill, line and arrow heads, and carries those values
 * between the object and the controls. ReadFromObject fills the controls, OnInitDialog enables or
 * greys the arrow part, and WriteToObject puts the values back. Fill and line go through the
 * shared LookControls, while the arrow heads and their sizes are handled here. ReadFromObject has
 * to come before OnInitDialog, because the arrow flag it takes from the object is applied to the
 * controls there and nowhere else.
 */
#include "drawing/properties/LineProperty.h"

#include "drawing/document/DrawObj.h"
#include "drawing/pickers/ArrowPicker.h"
#include "drawing/pickers/ArrowStyles.h"
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/LinePicker.h"
#include "drawing/pickers/PercentBar.h"
#include "settings/pages/PageBindings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sketchkit {

// The initialiser list creates the controls as children of the page, so they exist before the
// groups below place them. Adding one to a group's layout moves it under that group, and Qt's
// parent chain deletes it with the page.
CLineProperty::CLineProperty(QWidget* parent)
    : PropertyPage(u"Line / Border"_qs, parent),
      m_look(*this),
      m_endArrow(new CArrowPicker(1026, this)),
      m_startArrow(new CArrowPicker(1024, this)),
      m_startSize(NewPercentEdit(u"startSize"_qs, this)),
      m_endSize(NewPercentEdit(u"endSize"_qs, this)) {
    m_endArrow->setObjectName(u"endArrow"_qs);
    m_startArrow->setObjectName(u"startArrow"_qs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_look.NewFillGroup());
    layout->addWidget(newLine());
    layout->addWidget(newArrows());
    layout->addStretch(1);
}

QWidget* CLineProperty::newLine() {
    auto* group = new QGroupBox(u"Line"_qs);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"Color:"_qs), 0, 0);
    grid->addWidget(m_look.line, 0, 1);
    grid->addWidget(new QLabel(u"Dash Style:"_qs), 1, 0);
    grid->addWidget(m_look.dashStyle, 1, 1);
    grid->addWidget(new QLabel(u"Size:"_qs), 0, 2);
    grid->addWidget(m_look.lineWidth, 0, 3);
    // Offered as it always was; the object keeps its own dash cap.
    auto* capStyle = new QComboBox;
    capStyle->setObjectName(u"capStyle"_qs);
    prefsmith::fillTranslated(*capStyle, {u"Flat End"_qs, u"Round End"_qs, u"Triangle End"_qs});
    grid->addWidget(new QLabel(u"Cap Style:"_qs), 1, 2);
    grid->addWidget(capStyle, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* CLineProperty::newArrows() {
    auto* group = new QGroupBox(u"Arrow "_qs);
    auto* grid = new QGridLayout(group);
    auto* beginStyle = new QLabel(u"Begin Style:"_qs);
    auto* endStyle = new QLabel(u"End Style:"_qs);
    auto* beginSize = new QLabel(u"Begin Size:"_qs);
    auto* endSize = new QLabel(u"End Size:"_qs);
    grid->addWidget(beginStyle, 0, 0);
    grid->addWidget(m_startArrow, 0, 1);
    grid->addWidget(endStyle, 0, 2);
    grid->addWidget(m_endArrow, 0, 3);
    grid->addWidget(beginSize, 1, 0);
    grid->addWidget(m_startSize, 1, 1);
    grid->addWidget(endSize, 1, 2);
    grid->addWidget(m_endSize, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The labels are listed with the pickers and sizes so that a whole row greys together.
    m_arrowControls = {m_startArrow, m_endArrow, m_startSize, m_endSize,
                       beginStyle,   endStyle,   beginSize,   endSize};
    return group;
}

void CLineProperty::ReadFromObject(const CDrawObj& object) {
    const ObjectLook look = object.GetLook();
    m_look.Read(look);
    m_startSize->setValue(look.startArrowSize);
    m_endSize->setValue(look.endArrowSize);
    // WriteToObject converts the styles back to caps, so the two conversions have to stay
    // inverses, or OK without a change would alter the line's ends.
    m_startArrow->SetArrowStyle(LineCapToArrowStyle(look.startCap));
    m_endArrow->SetArrowStyle(LineCapToArrowStyle(look.endCap));
    m_bArrowsEnabled = object.HasArrowEnds();
}

void CLineProperty::OnInitDialog() {
    for (QWidget* control : m_arrowControls) {
        control->setEnabled(m_bArrowsEnabled);
    }
    prefsmith::translateCaptions(*this);
}

void CLineProperty::WriteToObject(CDrawObj& object) const {
    // Starting from the object's current look lets the fields that no control shows pass through
    // SetLook unchanged.
    ObjectLook look = object.GetLook();
    m_look.Write(look);
    // The look keeps sizes as bytes and the cast keeps the low eight bits: 256 would be stored as
    // 0.
    look.startArrowSize = static_cast<std::uint8_t>(m_startSize->value());
    look.endArrowSize = static_cast<std::uint8_t>(m_endSize->value());
    look.endCap = ArrowStyleToLineCap(m_endArrow->GetArrowStyle());
    look.startCap = ArrowStyleToLineCap(m_startArrow->GetArrowStyle());
    object.SetLook(look);
}

}  // namespace sketchkit
