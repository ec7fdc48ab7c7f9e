/*
 * A push button that works as a state selector: a left press or SetIndex changes the index, and
 * DrawImage then derives the icon and the tooltip from it. Loading images or tips redraws nothing
 * by itself, so a DrawImage, SetIndex or left press has to follow. Until a count is set, SetIndex
 * rejects every index.
 */
#include "flatmachine/yarn/YarnInOutButton.h"

#include <QIcon>
#include <QMouseEvent>

namespace velmar {

CYarnInOutButton::CYarnInOutButton(QWidget* parent) : QPushButton(parent) {}

void CYarnInOutButton::SetIndex(int index) {
    if (index < 0 || index >= m_nCount) {
        return;
    }
    m_nIndex = index;
    DrawImage();
}

void CYarnInOutButton::LoadImages(int size, const QImage& strip) {
    m_images.clear();
    if (size < 1) {
        return;
    }
    // A remainder narrower than `size` is dropped: a width of 50 with size 20 gives images at 0
    // and 20.
    for (int left = 0; left + size <= strip.width(); left += size) {
        m_images.push_back(QPixmap::fromImage(strip.copy(left, 0, size, size)));
    }
    setIconSize({size, size});
}

void CYarnInOutButton::AddTips(const QString& tip, bool clearFirst) {
    if (clearFirst) {
        m_tips.clear();
    }
    m_tips.append(tip);
}

void CYarnInOutButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    ++m_nIndex;
    if (m_nIndex >= m_nCount) {
        m_nIndex = 0;
    }
    DrawImage();
}

void CYarnInOutButton::DrawImage() {
    const auto index = static_cast<std::size_t>(m_nIndex);
    setIcon(index < m_images.size() ? QIcon(m_images[index]) : QIcon());
    update();
    setToolTip(m_nIndex < m_tips.size() ? m_tips[m_nIndex] : QString());
}

}  // namespace velmar
