/*
 * Chooses what to show at start-up: the movie box if a movie is found, else a splash picture
 * chosen by the clock. Show() returns how long the box should stay, and the caller ends it with
 * Close(). The folder is searched anew on each call, so a movie added later is found.
 */
#include "app/about/StartupBox.h"

#include "app/about/AboutZdDlg.h"
#include "app/about/SplashPictures.h"
#include "app/about/SplashWnd.h"
#include "app/about/StartMovie.h"
#include "app/document/MachineKind.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace tarvex {
namespace {

void centreOnScreen(QWidget& box) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        box.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, box.size(),
                                     screen->availableGeometry())
                     .topLeft());
    }
}

void showNow(QWidget& box) {
    // Both boxes move themselves to the screen's origin while being set up, so centring has to
    // come after that.
    centreOnScreen(box);
    box.show();
    box.update();
}

}  // namespace

StartupBox::StartupBox(QString programFolder) : m_programFolder(std::move(programFolder)) {}

// Defined here because the unique_ptr members need the complete box types to delete them.
StartupBox::~StartupBox() = default;

// The frame is the Qt parent, but the unique_ptr owns the box, so the box must be closed before
// the frame deletes its children.
std::chrono::milliseconds StartupBox::Show(QWidget& frame, int machineKind, std::int64_t clockMs) {
    QString movie;
    if (FindStartMovie(m_programFolder, movie)) {
        m_pMovieDlg = std::make_unique<CAboutZdDlg>(movie, &frame);
        m_pMovieDlg->CreateSplash();
        showNow(*m_pMovieDlg);
        return kMovieTime;
    }
    m_pSplashWnd =
        std::make_unique<CSplashWnd>(SplashPictureId(clockMs), machineKind == KindFlat, &frame);
    m_pSplashWnd->Create();
    showNow(*m_pSplashWnd);
    return kSplashTime;
}

void StartupBox::Close() {
    m_pSplashWnd.reset();
    m_pMovieDlg.reset();
}

void StartupBox::OnAboutBox(QWidget& frame) const {
    QString movie;
    if (FindStartMovie(m_programFolder, movie)) {
        CAboutZdDlg about(movie, &frame);
        about.exec();
    }
}

bool StartupBox::HasMovie() const {
    QString movie;
    return FindStartMovie(m_programFolder, movie);
}

}  // namespace tarvex
