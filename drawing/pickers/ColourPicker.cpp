/*
 * Paints a button with its owner's current fill and a caption, and opens the colour pop-up with
 * the current colour. A picked colour comes back through takeValue, which changes only
 * m_background and repaints; the fill description and the no-fill flag stay as they are.
 */
#include "drawing/pickers/ColourPicker.h"

#include "drawing/pickers/ColourPopupWnd.h"
#include "drawing/pickers/ColourTable.h"
#include "settings/controls/ColorRef.h"

#include <QPainter>

namespace sketchkit {
namespace {

// "Automatic" draws black.
QColor solidColour(std::uint32_t colour) {
    return prefsmith::toQColor(colour == kAutomaticColour ? 0 : colour);
}

}  // namespace

// Both colours are read from the palette once, so a later palette change does not reach them.
CColourPicker::CColourPicker(int controlId, QWidget* parent)
    : DropDownButton(kFirstMessage, controlId, parent),
      m_background(prefsmith::fromQColor(palette().color(QPalette::Button))),
      m_text(prefsmith::fromQColor(palette().color(QPalette::ButtonText))) {}

CColourPicker* NewTablePicker(int controlId, const QString& name, QWidget* parent) {
    auto* picker = new CColourPicker(controlId, parent);
    picker->setObjectName(name);
    // Empty texts leave these two rows out of the pop-up, so the picker offers plain colours only.
    picker->m_strEffectText.clear();
    picker->m_strNoFillText.clear();
    return picker;
}

void CColourPicker::SetCurrentColour(std::uint32_t colour) {
    m_background = colour;
    update();
}

void CColourPicker::takeValue(std::uint32_t value) {
    SetCurrentColour(value);
}

void CColourPicker::openPopup(QPoint corner) {
    new CColourPopupWnd(corner, m_background, *this);
}

void CColourPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = paintFrame(painter);
    if (!m_bNoFill) {
        // Only a picture fill asks the cache for its file. The const reference keeps the temporary
        // image alive until PaintFill is done.
        const QImage& picture =
            m_fill.fillKind == kPictureFill ? m_picture.picture(m_fill.pictureFile) : QImage();
        PaintFill(painter, area, m_fill, solidColour(m_background), picture);
    }
    paintCaption(painter, area);
    paintFocus(painter, area);
}

void CColourPicker::paintCaption(QPainter& painter, const QRect& area) const {
    if (text().isEmpty()) {
        return;
    }
    constexpr int kFlags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Light));
        // A disabled caption looks engraved: a light copy one pixel down and right, then the dark
        // text over it.
        painter.drawText(area.translated(1, 1), kFlags, text());
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(solidColour(m_text));
    }
    painter.drawText(area, kFlags, text());
}

}  // namespace sketchkit
