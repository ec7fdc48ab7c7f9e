/*
 * Draws a block of cells enlarged in a frame and drives a tip that follows the pointer. SetBlock
 * supplies both the painting and the tip, and the mouse events show or hide the tip depending on
 * whether there is a block.
 */
#include "app/dialogs/BlockPreview.h"

#include "settings/popups/BitmapToolTipCtrl.h"
#include "utility/geometry/RectFit.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tarvex {
namespace {

constexpr int kTipDelayMs = 500;

}  // namespace

BlockPreview::BlockPreview(const std::map<int, int>& markers, QWidget* parent)
    : QFrame(parent), m_tip(new prefsmith::CBitmapToolTipCtrl(this)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    m_tip->SetDelayTime(kTipDelayMs);
    m_tip->SetColor(markers);
}

void BlockPreview::SetBlock(const QImage& block, int tipScale) {
    m_block = block;
    // The tip gets the address of the member, which outlives the caller's image.
    m_tip->SetBitmap(HasBlock() ? &m_block : nullptr, tipScale);
    update();
}

void BlockPreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // This also keeps the divisions below from dividing by zero.
    if (!HasBlock()) {
        return;
    }
    const QRect inside = contentsRect();
    const platform::Rect area{inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1};
    // Whole pixels a cell, as many as fit, so that a small block can be seen.
    const int cell =
        std::max(1, std::min(inside.width() / m_block.width(), inside.height() / m_block.height()));
    // A block of 30 x 16 in 200 x 120 gets min(6, 7) = 6 pixels a cell, so 180 x 96.
    const platform::Rect place =
        handykit::StretchRect(area, m_block.width() * cell, m_block.height() * cell);
    QPainter painter(this);
    painter.drawImage(place.toQRect(), m_block);
}

void BlockPreview::mouseMoveEvent(QMouseEvent* event) {
    QFrame::mouseMoveEvent(event);
    if (HasBlock()) {
        m_tip->Popup(event->globalPosition().toPoint());
    } else {
        m_tip->Pop();
    }
}

void BlockPreview::leaveEvent(QEvent* event) {
    QFrame::leaveEvent(event);
    m_tip->Pop();
}

}  // namespace tarvex
