/*
 * Shows a start-up picture that takes no focus and hides at the first key press or left or right
 * click in the program. Create() prepares the window before it is shown and puts an event filter
 * on the application, through which eventFilter() sees events meant for other windows.
 */
#include "app/about/SplashWnd.h"

#include "app/about/SplashPictures.h"

#include <QApplication>
#include <QMouseEvent>

namespace tarvex {

CSplashWnd::CSplashWnd(int pictureId, bool yarnNote, QWidget* parent)
    : prefsmith::CImgDialogBase(SplashPicture(pictureId), yarnNote ? 1 : 0, parent) {
    setObjectName(u"SplashWnd"_qs);
}

void CSplashWnd::Create() {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    move(0, 0);
    SetMotionSteps(kFadeSteps);
    EnableDrag(false);
    setCursor(Qt::PointingHandCursor);
    // The picture never has the focus: keys and clicks are seen wherever
    // they go in the program.
    qApp->installEventFilter(this);
}

bool CSplashWnd::HidesSplash(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
            return true;
        case QEvent::MouseButtonPress: {
            // The cast is valid because the event type has just been matched.
            const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
            return button == Qt::LeftButton || button == Qt::RightButton;
        }
        default:
            return false;
    }
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    // Hiding does not swallow the event: what happens to it is left to the base class.
    if (isVisible() && HidesSplash(*event)) {
        hide();
    }
    return prefsmith::CImgDialogBase::eventFilter(watched, event);
}

}  // namespace tarvex
