#pragma once

#include "platform/support/Export.h"

#include "platform/registry/FileVersion.h"
#include "platform/registry/RegistryTree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// Key paths are backslash-separated ("Software\Morvalt VEK\Settings\Draw"),
// relative to the root of the store; empty components are ignored, so
// "Settings\" names the key "Settings" and "" the root. Names of keys and values
// compare without regard to case and keep the spelling they were first written
// with. The empty value name is a value like any other (the key's default value).

enum class ReadStatus {
    Found,
    Missing,    // no such key or value
    WrongType,  // the value exists with another type
};

template <typename T>
struct RegistryRead {
    ReadStatus status = ReadStatus::Missing;
    T value{};

    bool found() const { return status == ReadStatus::Found; }
    T valueOr(const T& fallback) const { return found() ? value : fallback; }
};

// How the file was found when the store was opened. A damaged file is reported
// here once: the next store opened on the same path finds no file (or the one
// written since), since the damaged one has been moved aside. A file found
// damaged later, when it is read again, goes only to the journal.
struct RegistryLoad {
    enum class Outcome {
        Loaded,
        NoFile,   // a store that was never written: empty
        Damaged,  // the file could not be read or is not a registry file: empty
    };
    Outcome outcome = Outcome::NoFile;
    QString problem;      // why a damaged file was not used
    QString damagedCopy;  // where the damaged file was kept; empty when it could not be moved
};

// Changes stored together: all of them or none reach the file.
class VEK_EXPORT RegistryChanges {
public:
    RegistryChanges& writeValue(const QString& key, const QString& name, RegistryValue value);
    RegistryChanges& deleteValue(const QString& key, const QString& name);
    // Makes the key (and its missing parents) without values.
    RegistryChanges& createKey(const QString& key);
    // Removes the key with all its subkeys and values; on the root key it empties the store.
    RegistryChanges& deleteKey(const QString& key);

    bool isEmpty() const { return m_changes.empty(); }

private:
    friend class Registry;

    struct WriteValue {
        QString key;
        QString name;
        RegistryValue value;
    };
    struct DeleteValue {
        QString key;
        QString name;
    };
    struct CreateKey {
        QString key;
    };
    struct DeleteKey {
        QString key;
    };
    using Change = std::variant<WriteValue, DeleteValue, CreateKey, DeleteKey>;

    RegistryTree appliedTo(RegistryTree tree) const;

    std::vector<Change> m_changes;
};

// The hierarchical key store that the suite's settings live in, kept in one
// JSON file that several programs may use at once. Reads are answered from
// memory, which is read again whenever the file on disk is no longer the
// version read last, so every read sees what other processes have written.
// A write takes the lock beside the file ("<file>.lock"), brings the store up
// to the file, applies only its own changes and replaces the whole file
// atomically (a temporary file in the same folder renamed over it): writers
// never lose each other's changes, a reader never sees a half-written file,
// and a failed or interrupted write leaves the old file as it was. A write that
// fails is logged and returns false, and the store keeps what the file holds.
class VEK_EXPORT Registry {
public:
    // Opens the store kept in `filePath`; a damaged file is moved aside to
    // "<file>.damaged-<date-time>" (with "-2", "-3" ... when that name is taken).
    explicit Registry(QString filePath = defaultFilePath());

    // registry.json in the user's configuration folder.
    static QString defaultFilePath();

    const QString& filePath() const { return m_filePath; }
    const RegistryLoad& loadReport() const { return m_load; }

    bool keyExists(const QString& key) const;
    // Direct subkeys and value names of a key, sorted without regard to case;
    // empty when there is no such key.
    QStringList subkeyNames(const QString& key) const;
    QStringList valueNames(const QString& key) const;

    std::optional<RegistryValue> readValue(const QString& key, const QString& name) const;
    RegistryRead<std::uint32_t> readDword(const QString& key, const QString& name) const;
    RegistryRead<QString> readString(const QString& key, const QString& name) const;
    RegistryRead<QByteArray> readBinary(const QString& key, const QString& name) const;

    // Each stores at once and returns whether the file now holds the change.
    // Deleting what does not exist changes nothing and succeeds.
    bool writeValue(const QString& key, const QString& name, RegistryValue value);
    bool deleteValue(const QString& key, const QString& name);
    bool createKey(const QString& key);
    bool deleteKey(const QString& key);
    bool apply(const RegistryChanges& changes);

private:
    // The tree as the file holds it now.
    const RegistryTree& tree() const;
    // Reads the file again when it is not the version read last.
    void refresh() const;
    // Takes the tree from the file that m_version holds open.
    RegistryLoad readVersion() const;
    std::optional<QString> keepDamagedFileAside();
    bool store(const RegistryTree& tree);

    template <typename T>
    RegistryRead<T> readAs(const QString& key, const QString& name) const;

    QString m_filePath;
    RegistryLoad m_load;
    // The file as it was read last: its version, its tree (empty when it was
    // damaged) and whether that damaged file still stands at the path.
    mutable FileVersion m_version;
    mutable RegistryTree m_tree;
    mutable bool m_damagedFileInPlace = false;
};

}  // namespace platform
