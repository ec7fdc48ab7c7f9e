/*
 * Reads the active machine on each call, so callers never see a stale kind.
 */
#include "app/help/HelpHost.h"

#include "app/document/MachineKind.h"

namespace tarvex {

int CurrentMachineKind(const HelpHost& host) {
    return GetMachineKind(host.activeMachine().machineType, host.programFolder);
}

}  // namespace tarvex
