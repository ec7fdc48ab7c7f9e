#pragma once

#include "platform/support/Export.h"
#include "settings/popups/NoticeWnd.h"

#include <QStringList>

namespace prefsmith {

// The notice that slides up out of the bottom edge of the work area, stays
// five seconds and slides down again, with a caption and centred message
// lines. Notices open at the same time share one slide height.
class VEK_EXPORT CMsnWnd : public CNoticeWnd {
    Q_OBJECT

public:
    // The caption is "Hint".
    CMsnWnd();

    // Starts the rise; show the window after adding the lines.
    void CreateMsgWindow();
    // Appends the translation of `text` as one more line.
    void SetPromptMessage(const QString& text);
    const QStringList& messages() const { return m_listMsg; }

    // One tick of the rise and of the fall, as their 20 ms timers run them.
    void OnRiseTick();
    void OnFallTick();
    bool rising() const { return m_rise.isActive(); }
    bool falling() const { return m_fall.isActive(); }

    // The visible height shared by all sliding notices of the process.
    static int slideHeight();

    void onStayOver() override;

protected:
    void drawMessage(QPainter& painter) override;

private:
    QStringList m_listMsg;
    QTimer m_rise;
    QTimer m_fall;
};

}  // namespace prefsmith
