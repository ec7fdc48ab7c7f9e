/*
 * Reads and writes settings by group and key number, taking value names and defaults from the
 * group's tables and the file from the host's workspace. An integer read tries the key's external
 * function, then settles for the default if there is no workspace, then tries the cache and last
 * the file; strings skip the cache. Workspace, registry base and cache are shared state, so file
 * access here happens under a GroupBase, which sets the base and puts the old one back.
 * StartPrefsmith has to run before the file is used.
 */
#include "settings/store/SettingsStore.h"

#include "language/LanguageHelper.h"
#include "platform/journal/Journal.h"
#include "platform/registry/Registry.h"
#include "settings/boxes/Message.h"
#include "settings/store/SettingsWorkspace.h"

#include <algorithm>
#include <map>

namespace prefsmith {
namespace {

SettingsWorkspace* g_workspace = nullptr;

// Group cache name -> key -> value, looked up by the group's name as it stands in its table,
// without a copy: cached reads are the hot path of every drawing tool.
using Cache = std::map<QString, std::map<int, int>, std::less<>>;

Cache& cache() {
    static Cache values;
    return values;
}

template <typename Entry>
const Entry* findKey(std::span<const Entry> table, int key) {
    // With a key listed twice the first entry wins. The result points into the group's own table.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [key](const Entry& entry) { return entry.key == key; });
    return found == table.end() ? nullptr : &*found;
}

// Points the workspace at a group's key for the life of the object and puts
// back the base it found.
class GroupBase {
public:
    // Needs a workspace: m_saved is read through g_workspace unchecked, so callers test the
    // pointer first.
    explicit GroupBase(const SettingsGroup& group) : GroupBase(group.registryName) {}
    // "Settings" for a null name, else "Settings\<name>".
    explicit GroupBase(QStringView registryName) : m_saved(g_workspace->GetRegistryBase()) {
        if (registryName.isNull()) {
            SetSettingsRegistry(nullptr);
        } else {
            SetSettingsRegistry(registryName.toString());
        }
    }
    ~GroupBase() { g_workspace->SetRegistryBase(m_saved); }
    GroupBase(const GroupBase&) = delete;
    GroupBase& operator=(const GroupBase&) = delete;

private:
    QString m_saved;
};

void cacheValue(const SettingsGroup& group, int key, int value) {
    cache()[group.cacheName.toString()][key] = value;
}

// The value the file now holds goes into the cache: after a failed write
// that is the value cached before, if any.
void storeInt(const SettingsGroup& group, int key, int value) {
    bool written = false;
    {
        const GroupBase base(group);
        written = g_workspace->WriteInt(keyName(group, key), value);
    }
    if (written) {
        cacheValue(group, key, value);
    }
}

}  // namespace

QString keyName(const SettingsGroup& group, int key) {
    const KeyName* entry = findKey(group.names, key);
    return entry != nullptr ? entry->name.toString() : QString(u""_qs);
}

int intDefault(const SettingsGroup& group, int key) {
    const IntDefault* entry = findKey(group.intDefaults, key);
    // Only a key absent from the table gets the group's fallback; a listed one uses its function
    // if it has one, and its fixed value is then ignored.
    if (entry == nullptr) {
        return group.fallbackDefault;
    }
    return entry->computed != nullptr ? entry->computed() : entry->value;
}

QString textDefault(const SettingsGroup& group, int key) {
    const TextDefault* entry = findKey(group.textDefaults, key);
    if (entry == nullptr) {
        return QString(u""_qs);
    }
    return entry->computed != nullptr ? entry->computed() : entry->text.toString();
}

int readInt(const SettingsGroup& group, int key) {
    // Asked before the cache, which writeDefault may have filled for such a key with a value that
    // must not be served.
    if (const ExternalKey* external = findKey(group.externalKeys, key)) {
        return external->read();
    }
    if (g_workspace == nullptr) {
        // Not cached, so a default given out before StartPrefsmith does not hide the file's value
        // later.
        return intDefault(group, key);
    }
    if (const auto cachedGroup = cache().find(group.cacheName); cachedGroup != cache().end()) {
        if (const auto cached = cachedGroup->second.find(key);
            cached != cachedGroup->second.end()) {
            return cached->second;
        }
    }
    int value = 0;
    {
        const GroupBase base(group);
        // A computed default may read other groups; each such read puts back the base it found, so
        // GetInt below still looks in this group.
        const int fallback = intDefault(group, key);
        value = g_workspace->GetInt(keyName(group, key), fallback);
    }
    // A fallback is cached like a stored value, so a computed default stays fixed for later reads
    // until the key is written or the cache emptied.
    cacheValue(group, key, value);
    return value;
}

void writeInt(const SettingsGroup& group, int key, int value) {
    if (const ExternalKey* external = findKey(group.externalKeys, key)) {
        // The cache is left alone, since readInt does not consult it for such a key.
        external->write(value);
        return;
    }
    if (g_workspace != nullptr) {
        storeInt(group, key, value);
    }
}

QString readString(const SettingsGroup& group, int key) {
    if (g_workspace == nullptr) {
        return textDefault(group, key);
    }
    const GroupBase base(group);
    const QString fallback = textDefault(group, key);
    return g_workspace->GetString(keyName(group, key), fallback);
}

void writeString(const SettingsGroup& group, int key, const QString& value) {
    if (g_workspace == nullptr) {
        return;
    }
    const GroupBase base(group);
    g_workspace->WriteString(keyName(group, key), value);
}

QString readSectionString(const QString& section, const QString& name) {
    if (g_workspace == nullptr) {
        return {};
    }
    // No group table is consulted: the section goes straight into the base, so "Grid" reads below
    // "Settings\Grid".
    const GroupBase base(section);
    return g_workspace->GetString(name, {});
}

void writeSectionString(const QString& section, const QString& name, const QString& value) {
    if (g_workspace == nullptr) {
        return;
    }
    const GroupBase base(section);
    g_workspace->WriteString(name, value);
}

bool readPair(const SettingsGroup& group, int key, QString& name, int& value) {
    // Set even when the call fails, where it ends up empty.
    name = keyName(group, key);
    if (name.isEmpty()) {
        return false;
    }
    value = readInt(group, key);
    return true;
}

// Also for a key kept outside the file: the default reaches the file and the
// cache, where nobody reads it.
void writeDefault(const SettingsGroup& group, int key) {
    if (g_workspace != nullptr) {
        // A computed default is worked out now and stored as a plain number, which no longer
        // follows the settings it came from.
        storeInt(group, key, intDefault(group, key));
    }
}

}  // namespace prefsmith

void StartPrefsmith(prefsmith::SettingsWorkspace* workspace) {
    // Null detaches the store: reads then give the defaults, external keys aside, and writes to
    // the file are dropped.
    prefsmith::g_workspace = workspace;
    if (workspace == nullptr) {
        return;
    }
    const platform::RegistryLoad& load = workspace->registry().loadReport();
    if (load.outcome != platform::RegistryLoad::Outcome::Damaged) {
        return;
    }
    const QString text =
        CLanguageHelper::GetLangString(
            u"The settings file could not be read (%1). The default settings are used; the "
            "damaged file is kept as %2."_qs)
            .arg(load.problem, load.damagedCopy);
    platform::String_Print(u"Prefsmith"_qs, __LINE__, platform::kJournalError, text);
    prefsmith::Message(text, {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
}

void StopPrefsmith() {
    // The workspace stays attached; StartPrefsmith(nullptr) is what detaches it.
    prefsmith::cache().clear();
}

void SetSettingsRegistry(std::nullptr_t) {
    if (prefsmith::g_workspace != nullptr) {
        prefsmith::g_workspace->SetRegistryBase(u"Settings"_qs);
    }
}

void SetSettingsRegistry(const QString& group) {
    if (prefsmith::g_workspace != nullptr) {
        // The name "Pen" gives the base "Settings\Pen", which stays until the base is set again.
        prefsmith::g_workspace->SetRegistryBase(u"Settings\\"_qs + group);
    }
}
