#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>

namespace tarvex {

// The main frame's timers, each known by its number.
enum class FrameTimer {
    AutoSave = 228,        // saves the active document; keeps running
    StartupBox = 230,      // closes the start-up box, once
    UpdateCheck = 232,     // checks for updates once, 30 s after the start
    UpdateReminder = 233,  // reminds of updates every 30 minutes
    AuxPoll = 236,         // reads the auxiliary pointing device
    AuxApply = 239         // applies the device's pending motion, once
};

// The auto-save period for Main key 18 "AutoSave" in minutes; nothing (no
// auto-save) for 0 or less.
std::optional<std::chrono::milliseconds> autoSaveInterval(int minutes);

// The timers of the frame. Each fires `fired` with its number; a timer that
// runs once is stopped before it fires.
class FrameTimers : public QObject {
    Q_OBJECT

public:
    explicit FrameTimers(QObject* parent = nullptr);

    void start(FrameTimer timer, std::chrono::milliseconds interval);
    void stop(FrameTimer timer);
    bool isActive(FrameTimer timer) const;
    std::chrono::milliseconds interval(FrameTimer timer) const;

    // Starts the auto-save timer with Main key 18's period, or stops it.
    void SetAutoSaveTimer();
    // The timers started with the frame: auto-save, the update check and the
    // update reminder (the start-up box starts its own).
    void startFrameTimers();

signals:
    void fired(FrameTimer timer);

private:
    QTimer& timer(FrameTimer timer);
    const QTimer& timer(FrameTimer timer) const;

    std::map<FrameTimer, QTimer*> m_timers;
};

}  // namespace tarvex
