#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace platform {
class Registry;
}

namespace prefsmith {

// The host program's access to its settings: values below the application's
// key, at a base path that each access may move and restore. The host owns it
// and hands it to StartPrefsmith.
class VEK_EXPORT SettingsWorkspace {
public:
    explicit SettingsWorkspace(platform::Registry& registry,
                               QString applicationKey = QStringLiteral("Software\\Morvalt VEK"));

    const QString& GetRegistryBase() const { return m_base; }
    void SetRegistryBase(const QString& base) { m_base = base; }

    // A value that is missing, or stored with another type, reads as the default.
    int GetInt(const QString& name, int defaultValue) const;
    QString GetString(const QString& name, const QString& defaultValue) const;

    // Whether the settings file now holds the value.
    bool WriteInt(const QString& name, int value);
    bool WriteString(const QString& name, const QString& value);

    platform::Registry& registry() const { return m_registry; }

private:
    QString keyPath() const;

    platform::Registry& m_registry;
    QString m_applicationKey;
    QString m_base;
};

}  // namespace prefsmith
