#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

#include <cstddef>

namespace prefsmith {

class SettingsWorkspace;

// Every group's operations. Integer values are cached for the life of the
// process (or until StopPrefsmith); strings are read fresh each time. Each
// operation leaves the workspace's registry base as it found it.
VEK_EXPORT int readInt(const SettingsGroup& group, int key);
VEK_EXPORT void writeInt(const SettingsGroup& group, int key, int value);
VEK_EXPORT QString readString(const SettingsGroup& group, int key);
VEK_EXPORT void writeString(const SettingsGroup& group, int key, const QString& value);
// A string of the profile's "Settings\<section>" outside the groups' tables,
// such as a grid's layout; empty when there is none.
VEK_EXPORT QString readSectionString(const QString& section, const QString& name);
VEK_EXPORT void writeSectionString(const QString& section, const QString& name,
                                   const QString& value);
// The key's name and integer value; false, with `value` untouched, for a key
// without a name.
VEK_EXPORT bool readPair(const SettingsGroup& group, int key, QString& name, int& value);
VEK_EXPORT void writeDefault(const SettingsGroup& group, int key);

VEK_EXPORT QString keyName(const SettingsGroup& group, int key);
VEK_EXPORT int intDefault(const SettingsGroup& group, int key);
VEK_EXPORT QString textDefault(const SettingsGroup& group, int key);

}  // namespace prefsmith

// Hands the store the host's workspace (kept, never owned). A settings file
// that was found damaged is reported here, once.
VEK_EXPORT void StartPrefsmith(prefsmith::SettingsWorkspace* workspace);
// Empties the integer cache; later reads fill it again.
VEK_EXPORT void StopPrefsmith();
// Points the workspace at "Settings" (null) or "Settings\<group>".
VEK_EXPORT void SetSettingsRegistry(std::nullptr_t);
VEK_EXPORT void SetSettingsRegistry(const QString& group);
