#pragma once

#include <QString>

namespace platform {
class Registry;
}

namespace prefsmith {
class SettingsWorkspace;
}

namespace tarvex {

// The editor's profile: named values in sections, kept in the settings store
// under the editor's own key.
class ApplicationProfile {
public:
    explicit ApplicationProfile(platform::Registry& registry);

    // A value that is missing, or stored with another type, reads as the default.
    QString GetProfileString(const QString& section, const QString& name,
                             const QString& defaultValue) const;
    int GetProfileInt(const QString& section, const QString& name, int defaultValue) const;

    // Whether the store now holds the value.
    bool WriteProfileString(const QString& section, const QString& name, const QString& value);
    bool WriteProfileInt(const QString& section, const QString& name, int value);

private:
    prefsmith::SettingsWorkspace Section(const QString& section) const;

    platform::Registry& m_registry;
};

}  // namespace tarvex
