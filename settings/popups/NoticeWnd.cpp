/*
 * Gives the pop-up notices their common window, picture, caption and waiting time. Derived classes
 * run their own animation, start the stay timer and fill in onStayOver and drawMessage. Pointer
 * movement over the notice stops the wait, and losing the focus afterwards starts it again. A
 * click skips all of this and removes the notice.
 */
#include "settings/popups/NoticeWnd.h"

#include "language/LanguageHelper.h"
#include "settings/popups/NoticeLayout.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace prefsmith {

namespace {

const QColor kTextColour(0, 64, 128);
constexpr int kFontPoints = 9;

// The notice's picture: a pale blue field under a darker caption band.
QImage noticePicture() {
    QImage picture(prefsmith::notice::kPictureSize, QImage::Format_RGB888);
    QPainter painter(&picture);
    QLinearGradient field(0, 0, 0, picture.height());
    field.setColorAt(0, QColor(214, 232, 250));
    field.setColorAt(1, QColor(250, 252, 255));
    painter.fillRect(picture.rect(), field);
    painter.fillRect(QRect(0, 0, picture.width(), 28), QColor(170, 205, 240));
    painter.setPen(QColor(90, 140, 200));
    // One pixel smaller, because drawRect with a one-pixel pen also paints the column and row just
    // past the rectangle.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

}  // namespace

CNoticeWnd::CNoticeWnd(const QString& caption)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bmpBack(noticePicture()),
      m_strCaption(CLanguageHelper::GetLangString(caption)) {
    // The window has no parent to free it; it goes through close() or the deleteLater of a click,
    // so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // The wait is stopped by moves without a pressed button, which arrive only with tracking on.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_stay.setSingleShot(true);
    connect(&m_stay, &QTimer::timeout, this, [this] { onStayOver(); });
}

CNoticeWnd::~CNoticeWnd() = default;

void CNoticeWnd::SetPromptCaption(const QString& text) {
    m_strCaption = CLanguageHelper::GetLangString(text);
    update();
}

QFont CNoticeWnd::noticeFont() const {
    QFont font(u"Arial"_qs);
    font.setPointSize(kFontPoints);
    return font;
}

void CNoticeWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture is scaled to the current size, so it shrinks along with a notice whose window
    // shrinks.
    painter.drawImage(rect(), m_bmpBack);
    // Font and pen are set before drawMessage, whose overrides measure their text with the
    // painter's font.
    painter.setFont(noticeFont());
    painter.setPen(kTextColour);
    drawMessage(painter);
}

void CNoticeWnd::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held, moves are also reported from outside the window; those must not stop
    // the wait.
    if (rect().contains(event->position().toPoint())) {
        // The notice stays while the user looks at it.
        m_bMouseIn = true;
        // This stops only a wait already running: a derived class that starts the timer later
        // still gets its full wait.
        m_stay.stop();
    }
    QWidget::mouseMoveEvent(event);
}

void CNoticeWnd::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // At once, without any animation.
    hide();
    // Deletion waits for the event loop, because this handler is still running on the object. The
    // timers are members and end with it.
    deleteLater();
}

void CNoticeWnd::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Without a pointer visit the first wait was never stopped and simply runs on. The flag is not
    // cleared again, so each later loss of focus restarts the wait too.
    if (m_bMouseIn) {
        m_stay.start(kStayAfterFocus);
    }
}

}  // namespace prefsmith
