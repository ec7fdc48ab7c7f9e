#pragma once

#include "platform/support/Export.h"
#include "settings/popups/NoticeWnd.h"

namespace prefsmith {

// The notice that fades in, stays three seconds and collapses toward its
// centre, with a caption and one centred message.
class VEK_EXPORT CQQWnd : public CNoticeWnd {
    Q_OBJECT

public:
    // The caption is "Monitor Messager", the message "The Message To Prompt...".
    CQQWnd();

    // Places the notice, fades it in and starts its stay.
    void CreateMsgWindow();
    // Replaces the message by the translation of `text`.
    void SetPromptMessage(const QString& text);
    const QString& message() const { return m_strMessage; }

    // One step of the fade-in or of the collapse, as their timer runs them.
    void OnAnimationTick();
    bool animating() const { return m_animation.isActive(); }
    bool collapsing() const { return m_phase == Phase::Collapsing; }

    void onStayOver() override;

protected:
    void drawMessage(QPainter& painter) override;

private:
    enum class Phase { FadingIn, Staying, Collapsing };

    QString m_strMessage;
    Phase m_phase = Phase::FadingIn;
    int m_elapsed = 0;
    QRect m_full;
    QTimer m_animation;
};

}  // namespace prefsmith
