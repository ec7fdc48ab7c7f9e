#pragma once

#include "app/about/MovieEndWatch.h"

#include <QDialog>
#include <QTimer>

class QMediaPlayer;

namespace tarvex {

// The maker's movie in a borderless box: the about box (modal) and the
// start-up movie box (modeless, top-most, never activated). An ".mp4" movie
// plays where the build has a movie player; otherwise, and for a Flash
// movie, the box shows the first start-up picture at the movie's size. A
// click ends the box; so does the movie's end.
class CAboutZdDlg : public QDialog {
    Q_OBJECT

public:
    CAboutZdDlg(const QString& path, QWidget* parent);
    ~CAboutZdDlg() override;

    // The start-up movie box: top-most and shown without activating it.
    void CreateSplash();

    bool isMovie() const { return m_bMovie; }

    // Timer 237: the movie's position; the box is cancelled once the movie
    // has played to its end.
    void OnMoviePosition(std::int64_t positionMs);

    static constexpr int kPositionPollMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void StartPlayer();
    void StopPlayers();
    void done(int result) override;

    QString m_path;
    bool m_bMovie;
    QSize m_size;
    MovieEndWatch m_end;
    QTimer m_positionTimer;
    QMediaPlayer* m_player = nullptr;
};

}  // namespace tarvex
