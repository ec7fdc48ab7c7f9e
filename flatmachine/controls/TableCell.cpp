/*
 * Holds the text and look of one table cell and draws it into a rectangle that the table supplies.
 * The owner is a plain pointer that the cell does not own; drawing asks it for the focus cell, the
 * images and the palette, and editing cannot start without it. StartEditing and EndEditing bracket
 * an edit.
 */
#include "flatmachine/controls/TableCell.h"

#include "flatmachine/controls/InPlaceEdit.h"
#include "flatmachine/controls/TableCtrl.h"
#include "settings/controls/ColorRef.h"

#include <QPainter>

namespace velmar {
namespace {

constexpr std::uint32_t kFocusFrame = 0x0000FF;  // red

// Centring wins when its bit is set together with right or bottom, and no bit means left or top.
// The default format, 0x05, centres both ways.
Qt::Alignment TextAlignment(std::uint32_t format) {
    Qt::Alignment alignment = (format & DT_CENTER) != 0  ? Qt::AlignHCenter
                              : (format & DT_RIGHT) != 0 ? Qt::AlignRight
                                                         : Qt::AlignLeft;
    alignment |= (format & DT_VCENTER) != 0  ? Qt::AlignVCenter
                 : (format & DT_BOTTOM) != 0 ? Qt::AlignBottom
                                             : Qt::AlignTop;
    return alignment;
}

}  // namespace

CTableCell::~CTableCell() = default;

void CTableCell::SetText(const QString& text) {
    m_strText = text;
}

bool CTableCell::Edit(int row, int column, QRect rect, int id) {
    if (m_pOwner == nullptr) {
        return false;
    }
    StartEditing(new CInPlaceEdit(*m_pOwner, rect, id, row, column, m_strText));
    return true;
}

void CTableCell::StartEditing(CInPlaceEdit* editor) {
    m_bEditing = true;
    // A QPointer, so it turns null by itself if the editor widget is destroyed; the editing flag
    // stays set until EndEditing.
    m_pEditor = editor;
}

CInPlaceEdit* CTableCell::GetEditor() const {
    return m_pEditor.data();
}

void CTableCell::EndEditing() {
    m_bEditing = false;
    m_pEditor = nullptr;
}

// Text, state, format, font and parameter are not carried over, so the new cell keeps its own.
void CTableCell::TakeOver(const CTableCell& old) {
    m_pOwner = old.m_pOwner;
    m_pEditor = old.m_pEditor;
    m_crTextColor = old.m_crTextColor;
    m_crBkColor = old.m_crBkColor;
    m_nImage = old.m_nImage;
}

bool CTableCell::Draw(QPainter* painter, int row, int column, QRect rect) {
    if (painter == nullptr || rect.width() < 1 || rect.height() < 1) {
        return false;
    }
    painter->save();
    // The background colour fills only the focus cell; other cells show what was painted beneath
    // them.
    if (m_pOwner != nullptr && row >= 0 && column >= 0 &&
        m_pOwner->GetFocusCell() == TableCellPos{row, column}) {
        painter->fillRect(rect, prefsmith::toQColor(m_crBkColor));
        painter->setPen(prefsmith::toQColor(kFocusFrame));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect reach one pixel past the width and height, so the frame
        // is shrunk to stay inside the cell.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if ((m_nState & kCellRaised) != 0) {
        DrawEdges(*painter, rect);
    }
    const std::vector<QPixmap>* images = m_pOwner != nullptr ? m_pOwner->GetImageList() : nullptr;
    // The default index -1 and one past the list draw no image, and a pixmap larger than the cell
    // is left out, not clipped.
    if (images != nullptr && m_nImage >= 0 && static_cast<std::size_t>(m_nImage) < images->size()) {
        const QPixmap& image = (*images)[static_cast<std::size_t>(m_nImage)];
        if (image.width() <= rect.width() && image.height() <= rect.height()) {
            painter->drawPixmap(rect.topLeft(), image);
        }
    }
    if (m_font) {
        painter->setFont(*m_font);
    }
    painter->setPen(prefsmith::toQColor(m_crTextColor));
    const int flags = static_cast<int>(TextAlignment(m_nFormat)) |
                      ((m_nFormat & DT_SINGLELINE) != 0 ? Qt::TextSingleLine : 0);
    painter->drawText(rect, flags, m_strText);
    painter->restore();
    return true;
}

void CTableCell::DrawEdges(QPainter& painter, const QRect& rect) const {
    const QPalette& palette = m_pOwner != nullptr ? m_pOwner->palette() : QPalette();
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.left(), rect.top(), right, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), bottom);
    // Drawn after the light lines, so the shadow takes the top right and bottom left corners that
    // both share.
    painter.setPen(palette.color(QPalette::Shadow));
    painter.drawLine(right, rect.top(), right, bottom);
    painter.drawLine(rect.left(), bottom, right, bottom);
}

}  // namespace velmar
