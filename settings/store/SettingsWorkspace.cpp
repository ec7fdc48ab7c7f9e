#include "settings/store/SettingsWorkspace.h"

#include "platform/registry/Registry.h"

namespace prefsmith {

SettingsWorkspace::SettingsWorkspace(platform::Registry& registry, QString applicationKey)
    : m_registry(registry), m_applicationKey(std::move(applicationKey)) {}

QString SettingsWorkspace::keyPath() const {
    return m_applicationKey + u'\\' + m_base;
}

// Integers are kept as DWORDs: the bits of the int, as the settings files of
// installed systems hold them (colours as 0x00BBGGRR, negative numbers as
// their two's complement).
int SettingsWorkspace::GetInt(const QString& name, int defaultValue) const {
    const auto stored = m_registry.readDword(keyPath(), name);
    return stored.found() ? static_cast<int>(stored.value) : defaultValue;
}

QString SettingsWorkspace::GetString(const QString& name, const QString& defaultValue) const {
    return m_registry.readString(keyPath(), name).valueOr(defaultValue);
}

bool SettingsWorkspace::WriteInt(const QString& name, int value) {
    return m_registry.writeValue(keyPath(), name, static_cast<std::uint32_t>(value));
}

bool SettingsWorkspace::WriteString(const QString& name, const QString& value) {
    return m_registry.writeValue(keyPath(), name, value);
}

}  // namespace prefsmith
