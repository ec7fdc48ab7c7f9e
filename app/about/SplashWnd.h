#pragma once

#include "settings/popups/ImgDialogBase.h"

class QEvent;

namespace tarvex {

// The start-up picture: borderless, on top of the starting editor, fading
// in, with the note "Designed for 8's yarn" for the flat machine. The first
// key press or left or right click anywhere in the program hides it; the
// main frame's timer 230 ends it.
class CSplashWnd : public prefsmith::CImgDialogBase {
    Q_OBJECT

public:
    CSplashWnd(int pictureId, bool yarnNote, QWidget* parent);

    // Makes it a top-most window that is never activated, at the screen's
    // origin, fading in by 50 steps, with the hand as its cursor.
    void Create();

    // Whether `event` hides the picture.
    static bool HidesSplash(const QEvent& event);

    static constexpr int kFadeSteps = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarvex
