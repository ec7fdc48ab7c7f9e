/*
 * Keeps one raw HID device open and turns its reports into scroll calls. Each poll searches for a
 * device if none is open, then reads at most one report, which is decoded and either scrolled at
 * once or summed in the burst until enough time has passed or the apply timer fires. The
 * descriptor, kind and path are set and cleared together, and an open descriptor is what counts as
 * detected. Changes in the device folder stop the polling or start it again.
 */
#include "app/pointing/AuxPointingDevice.h"

#include "platform/journal/Journal.h"
#include "settings/groups/MainSettings.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tarvex {
namespace {

// The longest a poll waits for a report.
constexpr int kReadWaitMs = 12;

// The timer starts when the clock is made. The burst uses only differences between readings, so
// the starting point does not matter.
AuxPointingDevice::Clock processClock() {
    return [started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }()] { return started.elapsed(); };
}

}  // namespace

AuxPointingDevice::AuxPointingDevice(FrameTimers& timers, Scroll scroll, HidrawFolders folders,
                                     Clock clock, QObject* parent)
    : QObject(parent),
      m_timers(timers),
      m_scroll(std::move(scroll)),
      m_folders(std::move(folders)),
      m_clock(clock ? std::move(clock) : processClock()),
      m_burst([this](AuxMotion motion) { ScrollByAux(motion); }) {
    m_watcher.addPath(m_folders.deviceFolder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &AuxPointingDevice::OnDeviceFolderChanged);
}

AuxPointingDevice::~AuxPointingDevice() {
    CloseAuxDevice();
}

bool AuxPointingDevice::FindAuxDevice() {
    // Closing first means that a search without a match leaves no stale descriptor, kind or path
    // behind.
    CloseAuxDevice();
    for (const HidrawDevice& device : ListAuxDevices(m_folders)) {
        const QByteArray node = QFile::encodeName(device.node);
        const int fd = ::open(node.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // Usually no permission on the node: the installed udev rule
            // grants it to the user at the seat.
            if (m_refused.insert(device.node).second) {
                // Polls can repeat the search every 24 ms, so without the m_refused test this
                // message would flood the journal.
                platform::String_Print(
                    u"AuxPointingDevice"_qs, __LINE__, platform::kJournalError,
                    u"cannot open %1: %2"_qs.arg(device.node,
                                                 QString::fromLocal8Bit(std::strerror(errno))));
            }
            continue;
        }
        m_fd = fd;
        m_kind = device.kind;
        m_path = device.node;
        return true;
    }
    return false;
}

void AuxPointingDevice::StartAuxPolling() {
    if (!detected()) {
        return;
    }
    PollAuxDevice();
    // The timer starts even if the poll above has just closed the device, since later polls search
    // again.
    m_timers.start(FrameTimer::AuxPoll, kPollInterval);
}

void AuxPointingDevice::PollAuxDevice() {
    if (!detected()) {
        FindAuxDevice();
    }
    if (detected()) {
        ReadAuxInputReport();
    }
}

void AuxPointingDevice::RefindAuxDevice() {
    if (detected()) {
        return;
    }
    FindAuxDevice();
    StartAuxPolling();
}

// May be called with nothing open. It leaves the timers alone, so a failed read does not end the
// polling.
void AuxPointingDevice::CloseAuxDevice() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_path.clear();
    m_kind = AuxKind::None;
}

void AuxPointingDevice::ReadAuxInputReport() {
    m_input.fill(0);
    pollfd waiting{m_fd, POLLIN, 0};
    // This holds the caller for up to 12 ms. A timeout or an interrupting signal says nothing
    // against the device, so it stays open.
    const int ready = ::poll(&waiting, 1, kReadWaitMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
        return;
    }
    if (ready < 0 || (waiting.revents & POLLIN) == 0) {
        CloseAuxDevice();
        return;
    }
    // Kind 2 sends unnumbered reports; byte 0 stays the report id 0.
    const std::size_t offset = m_kind == AuxKind::Smoothed ? 1 : 0;
    // For the smoothed kind an 8-byte read lands at index 1, which makes the 9 bytes that the
    // decoder asks for.
    const ssize_t read = ::read(m_fd, m_input.data() + offset, m_input.size() - offset);
    if (read < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (read <= 0) {
        CloseAuxDevice();
        return;
    }
    ProcessAuxReport(std::span(m_input.data(), offset + static_cast<std::size_t>(read)));
}

void AuxPointingDevice::ProcessAuxReport(std::span<const std::uint8_t> report) {
    const auto motion = DecodeAuxReport(m_kind, report, GetMainParameters(MainAuxDirection) != 0);
    if (!motion) {
        return;
    }
    if (m_kind == AuxKind::Immediate) {
        ScrollByAux(*motion);
        return;
    }
    // Stopping and restarting makes the delay count from the last report. A report that does not
    // decode returns earlier and leaves a running delay alone.
    m_timers.stop(FrameTimer::AuxApply);
    if (m_burst.AccumulateAuxMotion(*motion, m_clock())) {
        m_timers.start(FrameTimer::AuxApply, std::chrono::milliseconds(AuxBurst::kApplyDelayMs));
    }
}

void AuxPointingDevice::ScrollByAux(AuxMotion motion) {
    // The smoothed kind arrives here already summed, so two reports of 1 at sensitivity 0 scroll
    // by 1, where single ones would truncate to nothing.
    if (const auto scaled = ScaleAuxMotion(motion, GetMainParameters(MainAuxSensitive))) {
        m_scroll(*scaled);
    }
}

void AuxPointingDevice::OnDeviceFolderChanged() {
    if (detected() && !QFileInfo::exists(m_path)) {
        // Without this stop the timer would go on searching; the next folder change starts the
        // search instead.
        m_timers.stop(FrameTimer::AuxPoll);
        CloseAuxDevice();
        return;
    }
    RefindAuxDevice();
}

}  // namespace tarvex
