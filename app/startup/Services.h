#pragma once

#include "platform/registry/Registry.h"
#include "settings/store/SettingsWorkspace.h"

namespace tarvex {

// The language service and the settings store for the life of the editor:
// started in this order by the constructor, stopped in reverse by the
// destructor, also when the start ends early.
class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    platform::Registry m_registry;
    prefsmith::SettingsWorkspace m_workspace;
};

}  // namespace tarvex
