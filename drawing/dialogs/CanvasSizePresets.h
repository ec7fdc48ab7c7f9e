#pragma once

#include "platform/support/Export.h"

#include <QSize>
#include <QString>

#include <optional>
#include <span>

namespace sketchkit {

// A ready-made canvas size of the "Select" menu of "Modify Size": its command
// and its size as columns (width) by rows (height).
struct VEK_EXPORT CanvasSizePreset {
    int command;
    QSize size;

    // "512*1024": columns first.
    QString Text() const;
};

// The menu that machine type `machineType` shows: the flat machine's sizes
// for every type without sizes of its own.
VEK_EXPORT std::span<const CanvasSizePreset> CanvasSizeMenu(int machineType);
// The size that `command` sets on machine type `machineType`; none for a type
// without sizes of its own or a command not among them.
VEK_EXPORT std::optional<QSize> CanvasSizeOf(int machineType, int command);

}  // namespace sketchkit
