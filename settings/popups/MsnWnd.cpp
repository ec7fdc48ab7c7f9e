/*
 * Moves a notice up and down by changing one height shared by the whole process. CreateMsgWindow
 * starts the rise timer, whose ticks place the window until the rise is complete and then start
 * the base class's stay timer. When that runs out, onStayOver starts the fall timer, and the end
 * of the fall closes the window, which also deletes it.
 */
#include "settings/popups/MsnWnd.h"

#include "language/LanguageHelper.h"
#include "settings/popups/NoticeLayout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace prefsmith {

namespace {

constexpr int kSlideInterval = 20;
constexpr int kStayAfterRise = 5000;

// Not reset between notices: one that has slid down leaves it at -1 and the
// next rises from there.
int s_nSlideHeight = 0;

QSize workArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize();
}

}  // namespace

CMsnWnd::CMsnWnd() : CNoticeWnd(u"Hint"_qs) {
    m_rise.setInterval(kSlideInterval);
    m_fall.setInterval(kSlideInterval);
    connect(&m_rise, &QTimer::timeout, this, &CMsnWnd::OnRiseTick);
    connect(&m_fall, &QTimer::timeout, this, &CMsnWnd::OnFallTick);
}

int CMsnWnd::slideHeight() {
    return s_nSlideHeight;
}

void CMsnWnd::CreateMsgWindow() {
    setGeometry(0, 0, 0, 0);
    m_rise.start();
}

void CMsnWnd::SetPromptMessage(const QString& text) {
    m_listMsg.append(CLanguageHelper::GetLangString(text));
}

void CMsnWnd::OnRiseTick() {
    // The slide only holds a reference to the shared height, so a new one each tick loses nothing.
    // Two notices rising together both move that height, and each then climbs about twice as fast.
    prefsmith::notice::NoticeSlide slide(s_nSlideHeight);
    // From 0 the height goes up to 117 in 117 ticks, about 2.3 seconds; the next tick finds the
    // rise complete and begins the stay.
    if (!slide.rise()) {
        m_rise.stop();
        stayTimer().start(kStayAfterRise);
        return;
    }
    setGeometry(slide.risingGeometry(workArea()));
    update();
}

void CMsnWnd::onStayOver() {
    m_fall.start();
}

void CMsnWnd::OnFallTick() {
    prefsmith::notice::NoticeSlide slide(s_nSlideHeight);
    if (!slide.fall()) {
        // Stopped first, since close() deletes the notice only later, from the event loop.
        m_fall.stop();
        close();
        return;
    }
    setGeometry(slide.fallingGeometry(workArea()));
}

void CMsnWnd::drawMessage(QPainter& painter) {
    const QFontMetrics metrics(painter.font());
    painter.drawText(QRect(30, 5, width() - 30, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     caption());
    if (m_listMsg.isEmpty()) {
        return;
    }
    const int lineHeight = metrics.height();
    // One top for each message, so the index below stays in range. In the fall height() shrinks
    // with every tick and the lines are centred anew.
    const std::vector<int> tops =
        prefsmith::notice::lineTops(height(), lineHeight, static_cast<int>(m_listMsg.size()));
    for (qsizetype line = 0; line < m_listMsg.size(); ++line) {
        painter.drawText(QRect(0, tops[static_cast<std::size_t>(line)], width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_listMsg[line]);
    }
}

}  // namespace prefsmith
