#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QWidget;

namespace tarvex {

class CAboutZdDlg;
class CSplashWnd;

// The box shown while the editor starts: the maker's movie when the program
// folder holds one, else a start-up picture. The frame's timer 230 ends it.
class StartupBox {
public:
    explicit StartupBox(QString programFolder);
    ~StartupBox();

    // Shows the movie box or, without a movie, start-up picture
    // SplashPictureId(`clockMs`) with the yarn note for machine kind 2; both
    // centred on the screen. The time after which timer 230 ends it.
    std::chrono::milliseconds Show(QWidget& frame, int machineKind, std::int64_t clockMs);
    // Timer 230, or the frame closing: ends whichever box there is.
    void Close();

    // Command 34184: the movie as the modal about box; nothing without one.
    void OnAboutBox(QWidget& frame) const;
    // Whether the about command is enabled: the program folder holds a movie.
    bool HasMovie() const;

    CSplashWnd* splash() const { return m_pSplashWnd.get(); }
    CAboutZdDlg* movie() const { return m_pMovieDlg.get(); }

    static constexpr std::chrono::milliseconds kSplashTime{5000};
    static constexpr std::chrono::milliseconds kMovieTime{50000};

private:
    QString m_programFolder;
    std::unique_ptr<CSplashWnd> m_pSplashWnd;
    std::unique_ptr<CAboutZdDlg> m_pMovieDlg;
};

}  // namespace tarvex
