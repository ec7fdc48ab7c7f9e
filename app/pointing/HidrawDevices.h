#pragma once

#include "app/pointing/AuxMotion.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex {

// Where the kernel lists its raw HID devices and where their nodes are.
struct HidrawFolders {
    QString classFolder = QStringLiteral("/sys/class/hidraw");
    QString deviceFolder = QStringLiteral("/dev");
};

struct HidrawDevice {
    AuxKind kind = AuxKind::None;
    QString node;  // the device node, as "/dev/hidraw3"
};

// The USB vendor and product of a device's "uevent" text (its line
// "HID_ID=bus:vendor:product" in hexadecimal); nothing without that line.
std::optional<std::pair<std::uint16_t, std::uint16_t>> ParseHidId(const QString& uevent);

// The raw HID devices of the folders in name order whose ids are those of
// an auxiliary pointing device kind.
std::vector<HidrawDevice> ListAuxDevices(const HidrawFolders& folders);

}  // namespace tarvex
