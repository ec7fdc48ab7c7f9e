#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace prefsmith {

// One settings group: its value names and defaults by key number. Integer and
// string keys share one key-number space and one name table.

struct KeyName {
    int key;
    QStringView name;
};

// A default worked out at the moment of the read, from other settings or the system.
using ComputedDefault = int (*)();
using ComputedText = QString (*)();

struct IntDefault {
    int key;
    int value;
    ComputedDefault computed = nullptr;
};

struct TextDefault {
    int key;
    QStringView text;
    ComputedText computed = nullptr;
};

// A key whose value is kept outside the settings file.
struct ExternalKey {
    int key;
    int (*read)();
    void (*write)(int value);
};

struct SettingsGroup {
    // The sub-key below "Settings"; null for the group kept in "Settings" itself.
    QStringView registryName;
    // The group's name in the integer cache.
    QStringView cacheName;
    std::span<const KeyName> names;
    std::span<const IntDefault> intDefaults;
    std::span<const TextDefault> textDefaults = {};
    // The default of every key the default table does not list.
    int fallbackDefault = 0;
    std::span<const ExternalKey> externalKeys = {};
};

}  // namespace prefsmith
