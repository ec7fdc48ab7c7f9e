#pragma once

#include "app/frame/FrameTimers.h"
#include "app/pointing/AuxMotion.h"
#include "app/pointing/HidrawDevices.h"

#include <QFileSystemWatcher>
#include <QObject>

#include <array>
#include <functional>
#include <set>

namespace tarvex {

// The auxiliary pointing device beside the keyboard: found among the raw
// HID devices, polled every 24 ms (timer 236) while it is there, its motion
// scaled by Main key 62 "AuxSensitive" and handed to `scroll`. Devices that
// come and go are seen by watching the device folder.
class AuxPointingDevice : public QObject {
    Q_OBJECT

public:
    using Scroll = std::function<void(AuxMotion)>;
    using Clock = std::function<std::int64_t()>;

    AuxPointingDevice(FrameTimers& timers, Scroll scroll, HidrawFolders folders = {},
                      Clock clock = {}, QObject* parent = nullptr);
    ~AuxPointingDevice() override;

    // Opens the first device of a known kind; true when one is open.
    bool FindAuxDevice();
    // With a device: one poll now, then timer 236.
    void StartAuxPolling();
    // Timer 236: searches when no device is open, else reads a report.
    void PollAuxDevice();
    // A device arrived: searches and polls when none is open.
    void RefindAuxDevice();
    void CloseAuxDevice();
    // Timer 239.
    void ApplyAuxMotion() { m_burst.ApplyAuxMotion(); }
    // Scales `motion` and scrolls the active pattern view with what is left.
    void ScrollByAux(AuxMotion motion);
    // The input report of the device (byte 0 its report id).
    void ProcessAuxReport(std::span<const std::uint8_t> report);
    // The device folder changed: the open device's node is gone (it was
    // unplugged) or others came.
    void OnDeviceFolderChanged();

    bool detected() const { return m_fd >= 0; }
    AuxKind kind() const { return m_kind; }
    const QString& devicePath() const { return m_path; }

    static constexpr std::chrono::milliseconds kPollInterval{24};

private:
    void ReadAuxInputReport();

    FrameTimers& m_timers;
    Scroll m_scroll;
    HidrawFolders m_folders;
    Clock m_clock;
    QFileSystemWatcher m_watcher;
    AuxBurst m_burst;
    int m_fd = -1;
    AuxKind m_kind = AuxKind::None;
    QString m_path;
    std::array<std::uint8_t, 256> m_input{};
    // Nodes that did not open, logged once each.
    std::set<QString> m_refused;
};

}  // namespace tarvex
