#pragma once

#include "app/document/ApplicationProfile.h"
#include "platform/registry/Registry.h"
#include "settings/store/SettingsWorkspace.h"

namespace tarvex {

// The language service, the settings store and the profile for the life of
// the editor: started in this order by the constructor, stopped in reverse by
// the destructor, also when the start ends early.
class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ApplicationProfile& profile() { return m_profile; }

private:
    platform::Registry m_registry;
    prefsmith::SettingsWorkspace m_workspace;
    ApplicationProfile m_profile;
};

}  // namespace tarvex
