/*
 * Reads and writes named strings and integers under the editor's key in the settings store. Each
 * read or write builds a fresh workspace on the shared registry, points it at the section and
 * hands the name on, so no section carries over between calls.
 */
#include "app/document/ApplicationProfile.h"

#include "settings/store/SettingsWorkspace.h"

namespace tarvex {
namespace {

// Values already stored under this path are no longer found if it changes.
const QString kProfileKey = QStringLiteral("Software\\Morvalt VEK\\ZdVEK");

}  // namespace

// Keeps a reference, not a copy, so the registry must outlive this object.
ApplicationProfile::ApplicationProfile(platform::Registry& registry) : m_registry(registry) {}

// The settings' own access, so that profile values are stored as settings are.
prefsmith::SettingsWorkspace ApplicationProfile::Section(const QString& section) const {
    prefsmith::SettingsWorkspace workspace(m_registry, kProfileKey);
    workspace.SetRegistryBase(section);
    return workspace;
}

QString ApplicationProfile::GetProfileString(const QString& section, const QString& name,
                                             const QString& defaultValue) const {
    return Section(section).GetString(name, defaultValue);
}

int ApplicationProfile::GetProfileInt(const QString& section, const QString& name,
                                      int defaultValue) const {
    return Section(section).GetInt(name, defaultValue);
}

bool ApplicationProfile::WriteProfileString(const QString& section, const QString& name,
                                            const QString& value) {
    return Section(section).WriteString(name, value);
}

bool ApplicationProfile::WriteProfileInt(const QString& section, const QString& name, int value) {
    return Section(section).WriteInt(name, value);
}

}  // namespace tarvex
