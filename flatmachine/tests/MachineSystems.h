#pragma once

#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"

namespace velmartest {

// The machine settings with `systems` knitting systems.
inline void SetMachineSystems(int systems) {
    SetVelmarParameters(VelmarSystem, prefsmith::CPropertyMachineType::GetSystem(systems));
}

}  // namespace velmartest
