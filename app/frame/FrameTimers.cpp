/*
 * Runs the frame's timers as one repeating QTimer per number and reports every timeout through the
 * single signal fired.
 */
#include "app/frame/FrameTimers.h"

#include "settings/groups/MainSettings.h"

namespace tarvex {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

bool runsOnce(FrameTimer timer) {
    return timer == FrameTimer::StartupBox || timer == FrameTimer::UpdateCheck ||
           timer == FrameTimer::AuxApply;
}

}  // namespace

// For example, 5 gives 300000 ms, while 0 and -1 give no value.
std::optional<milliseconds> autoSaveInterval(int minutes) {
    if (minutes <= 0) {
        return std::nullopt;
    }
    return std::chrono::minutes(minutes);
}

FrameTimers::FrameTimers(QObject* parent) : QObject(parent) {
    for (const FrameTimer id :
         {FrameTimer::AutoSave, FrameTimer::StartupBox, FrameTimer::UpdateCheck,
          FrameTimer::UpdateReminder, FrameTimer::AuxPoll, FrameTimer::AuxApply}) {
        auto* qtimer = new QTimer(this);
        m_timers.emplace(id, qtimer);
        connect(qtimer, &QTimer::timeout, this, [this, id] {
            // Stopping comes before the signal, so a handler may start the same timer again
            // without having it stopped afterwards.
            if (runsOnce(id)) {
                stop(id);
            }
            emit fired(id);
        });
    }
}

// Starting a timer that is already running begins its interval anew.
void FrameTimers::start(FrameTimer id, milliseconds interval) {
    timer(id).start(interval);
}

void FrameTimers::stop(FrameTimer id) {
    timer(id).stop();
}

bool FrameTimers::isActive(FrameTimer id) const {
    return timer(id).isActive();
}

milliseconds FrameTimers::interval(FrameTimer id) const {
    return timer(id).intervalAsDuration();
}

// To be called again after the setting changes, since the period is read only here.
void FrameTimers::SetAutoSaveTimer() {
    if (const auto period = autoSaveInterval(GetMainParameters(MainAutoSave))) {
        start(FrameTimer::AutoSave, *period);
    } else {
        stop(FrameTimer::AutoSave);
    }
}

void FrameTimers::startFrameTimers() {
    SetAutoSaveTimer();
    start(FrameTimer::UpdateCheck, 30s);
    start(FrameTimer::UpdateReminder, 30min);
}

QTimer& FrameTimers::timer(FrameTimer id) {
    // at() throws for a number without a timer, so a new FrameTimer value must also join the
    // constructor's list.
    return *m_timers.at(id);
}

const QTimer& FrameTimers::timer(FrameTimer id) const {
    return *m_timers.at(id);
}

}  // namespace tarvex
