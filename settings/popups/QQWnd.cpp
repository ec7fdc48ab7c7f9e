/*
 * Runs a fade-in and a collapse on one timer, with m_phase choosing what a tick does and m_elapsed
 * giving its progress. CreateMsgWindow places and shows the notice and starts both the animation
 * and the stay timer. When the stay is over, onStayOver rewinds the time and starts the collapse,
 * whose last tick closes and so deletes the notice.
 */
#include "settings/popups/QQWnd.h"

#include "language/LanguageHelper.h"
#include "settings/popups/NoticeLayout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace prefsmith {

namespace {

constexpr int kAnimationStep = 40;
constexpr int kAnimationTime = 2000;
constexpr int kStay = 3000;

}  // namespace

CQQWnd::CQQWnd()
    : CNoticeWnd(u"Monitor Messager"_qs),
      m_strMessage(CLanguageHelper::GetLangString(u"The Message To Prompt..."_qs)) {
    m_animation.setInterval(kAnimationStep);
    connect(&m_animation, &QTimer::timeout, this, &CQQWnd::OnAnimationTick);
}

void CQQWnd::CreateMsgWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize work = screen != nullptr ? screen->availableGeometry().size() : QSize();
    const QSize size = prefsmith::notice::kFadingSize;
    m_full = QRect(QPoint(work.width() - size.width(), work.height() - size.height()), size);
    setGeometry(m_full);
    // Set before show(), or the notice would flash at full opacity before the first tick.
    setWindowOpacity(0.0);
    show();
    // The base class restarts a stopped wait when the focus is lost, which can happen only if the
    // notice had it.
    activateWindow();
    m_animation.start();
    // The stay starts together with the fade-in, so of its 3000 ms about 1000 are left at full
    // opacity.
    stayTimer().start(kStay);
}

void CQQWnd::SetPromptMessage(const QString& text) {
    m_strMessage = CLanguageHelper::GetLangString(text);
    update();
}

void CQQWnd::OnAnimationTick() {
    // Time is counted in ticks, not read from a clock: 25 ticks give 1000 / 2000 = 0.5 and 50
    // complete the phase, so late ticks make it longer.
    m_elapsed += kAnimationStep;
    const double progress = std::min(1.0, static_cast<double>(m_elapsed) / kAnimationTime);
    if (m_phase == Phase::FadingIn) {
        setWindowOpacity(progress);
        if (progress >= 1.0) {
            m_animation.stop();
            m_phase = Phase::Staying;
        }
        return;
    }
    if (m_phase == Phase::Collapsing) {
        // Worked out from the full rectangle each time, so rounding does not add up from tick to
        // tick.
        setGeometry(prefsmith::notice::collapsedGeometry(m_full, progress));
        if (progress >= 1.0) {
            m_animation.stop();
            close();
        }
    }
}

void CQQWnd::onStayOver() {
    m_phase = Phase::Collapsing;
    // After the fade-in this stands at 2000; left so, the first collapse tick would have progress
    // 1 and close the notice at once.
    m_elapsed = 0;
    m_animation.start();
}

void CQQWnd::drawMessage(QPainter& painter) {
    const QFontMetrics metrics(painter.font());
    painter.drawText(QRect(30, 10, width() - 30, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     caption());
    // The message is centred in the area below the top 30 pixels, clear of the caption.
    painter.drawText(rect().adjusted(0, 30, 0, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     m_strMessage);
}

}  // namespace prefsmith
