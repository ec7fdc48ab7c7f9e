#pragma once

#include "flatmachine/simulation/KnitReplay.h"
#include "flatmachine/simulation/SimulateOptions.h"

#include <QImage>
#include <QRgb>

namespace velmar {

class CVelmarType;

// What the replay takes of the flat machine and of the simulation's options:
// the stored machine kind's systems, "MachineNeedle", the yarn stop mode and
// distance, and the first 128 bytes of the machine's yarn stop table.
KnitReplayMachine ReplayMachineOf(const CVelmarType& machine, const tagSimulateOptions& options);
// The colour of carrier `carrier` (1 to 8) in the machine's colour table.
QRgb CarrierColor(CVelmarType& machine, int carrier);
// The document's PAT canvas; null when it has none.
const QImage* PatCanvasOf(CVelmarType& machine);

}  // namespace velmar
