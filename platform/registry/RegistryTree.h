#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <variant>

namespace platform {

// A registry value: a DWORD, a text or a byte string.
using RegistryValue = std::variant<std::uint32_t, QString, QByteArray>;

// Names of keys and values compare without regard to case, as in the Windows registry.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

// A key path with its empty components dropped: "\Settings\\Draw\" is "Settings\Draw".
// The empty path is the root key.
VEK_EXPORT QString normalizedKeyPath(const QString& path);

// The keys and values of a registry held in memory. Keys are kept by their full
// path as first spelled: every key's parent is present, and the root key (the
// empty path) always exists. All paths taken here are normalised.
class VEK_EXPORT RegistryTree {
public:
    using Values = std::map<QString, RegistryValue, CaseInsensitiveLess>;
    using Keys = std::map<QString, Values, CaseInsensitiveLess>;

    RegistryTree();

    bool hasKey(const QString& path) const;
    // The values of a key; nullptr when there is no such key.
    const Values* values(const QString& path) const;
    Values* values(const QString& path);
    // The names of a key's direct subkeys, sorted without regard to case.
    QStringList subkeyNames(const QString& path) const;
    bool hasSubkeys(const QString& path) const;
    const Keys& keys() const { return m_keys; }

    // Makes the key and its missing ancestors; a new key takes the spelling of
    // the ancestors that exist. Returns its values.
    Values& createKey(const QString& path);
    // Removes a key with its subkeys and values; the root key is only emptied.
    void deleteKey(const QString& path);

    bool operator==(const RegistryTree&) const = default;

private:
    // The first key inside `path`'s subtree and the prefix that all of them share.
    Keys::const_iterator firstDescendant(const QString& path, QString* prefix) const;

    Keys m_keys;
};

}  // namespace platform
