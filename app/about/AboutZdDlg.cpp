/*
 * Plays a movie in a borderless box, or paints a still picture when no player was made. The
 * constructor fixes the size and starts the player at once. A timer then passes the player's
 * position to the end watch, and the end-of-media signal passes it a 0, so both routes close the
 * box through the same test. accept() and reject() lead to done(), which stops the timer and the
 * player before the dialog ends.
 */
#include "app/about/AboutZdDlg.h"

#include "app/about/SplashPictures.h"
#include "app/about/SwfFrameSize.h"

#include <QMouseEvent>
#include <QPainter>

#ifdef VEK_HAS_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#endif

namespace tarvex {

// m_size is worked out from m_bMovie, so the class must keep m_bMovie declared before it: members
// are initialised in order of declaration.
CAboutZdDlg::CAboutZdDlg(const QString& path, QWidget* parent)
    : QDialog(parent),
      m_path(path),
      m_bMovie(path.endsWith(u".mp4"_qs, Qt::CaseInsensitive)),
      m_size(m_bMovie ? kDefaultMovieSize : LoadSwfFrameSize(path)) {
    setObjectName(u"AboutZdDlg"_qs);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(m_size);
    // The modal box stands at the screen's corner; the start-up box is
    // centred by the frame.
    move(0, 0);
    m_positionTimer.setInterval(kPositionPollMs);
    StartPlayer();
}

CAboutZdDlg::~CAboutZdDlg() {
    StopPlayers();
}

void CAboutZdDlg::CreateSplash() {
    // Changing the window flags hides a widget that is already visible, so this has to run before
    // show().
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void CAboutZdDlg::StartPlayer() {
#ifdef VEK_HAS_MULTIMEDIA
    if (!m_bMovie) {
        return;
    }
    m_player = new QMediaPlayer(this);
    auto* video = new QVideoWidget(this);
    video->setGeometry(rect());
    // A press on the movie ends the box like one on the box.
    video->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_player->setVideoOutput(video);
    m_player->setAudioOutput(new QAudioOutput(this));
    m_player->setSource(QUrl::fromLocalFile(m_path));
    connect(&m_positionTimer, &QTimer::timeout, this,
            [this] { OnMoviePosition(m_player->position()); });
    // The player stops at the end instead of rewinding: an ended movie
    // counts as back at its start.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    OnMoviePosition(0);
                }
            });
    m_player->play();
    m_positionTimer.start();
#endif
}

void CAboutZdDlg::StopPlayers() {
    m_positionTimer.stop();
#ifdef VEK_HAS_MULTIMEDIA
    if (m_player != nullptr) {
        m_player->stop();
    }
#endif
}

void CAboutZdDlg::OnMoviePosition(std::int64_t positionMs) {
    if (m_end.OnPosition(positionMs)) {
        reject();
    }
}

void CAboutZdDlg::done(int result) {
    // The poll timer stops first, so that no later position can call reject() on a box that has
    // ended.
    StopPlayers();
    QDialog::done(result);
}

void CAboutZdDlg::paintEvent(QPaintEvent*) {
    // With a player the video widget covers the whole box, so there is nothing to paint.
    if (m_player != nullptr) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(rect(), SplashPicture(kSplashPictures[0]));
}

void CAboutZdDlg::mousePressEvent(QMouseEvent* event) {
    event->accept();
    accept();
}

}  // namespace tarvex
