/*
 * Keeps a set of icons scaled to the tool-bar size and draws the selected one, with a key deciding
 * whether a new set needs copying.
 */
#include "settings/popups/CustomToolTipCtrl.h"

#include "settings/groups/MainSettings.h"

#include <QPainter>
#include <QRect>

namespace prefsmith {

void CCustomToolTipCtrl::SetImages(int key, const std::vector<QPixmap>& images) {
    if (key == m_nImagesKey || key < 1) {
        return;
    }
    // The size is read once per copy, so a held set keeps its scale until another key arrives.
    const QSize size = GetIconSize();
    m_images.clear();
    for (const QPixmap& image : images) {
        m_images.push_back(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_nImagesKey = key;
}

QSize CCustomToolTipCtrl::GetIconSize() const {
    const int side = GetMainIconSize(GetMainParameters(MainIconMode), true);
    return {side, side};
}

bool CCustomToolTipCtrl::OnDrawIcon(QPainter& painter, const QRect& rectImage) const {
    if (m_nIcon < 0) {
        return false;
    }
    if (static_cast<std::size_t>(m_nIcon) < m_images.size()) {
        painter.drawPixmap(rectImage.topLeft(), m_images[static_cast<std::size_t>(m_nIcon)]);
    }
    return true;
}

}  // namespace prefsmith
