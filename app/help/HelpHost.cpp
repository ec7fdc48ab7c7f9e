#include "app/updates/HelpHost.h"

#include "app/updates/MachineKind.h"

namespace tarvex {

int CurrentMachineKind(const HelpHost& host) {
    return GetMachineKind(host.activeMachine().machineType, host.programFolder);
}

}  // namespace tarvex
