/*
 * Answers reads from a tree in memory and turns each write into a RegistryChanges that goes
 * through apply(). Reads reach the tree through tree(), which lets refresh() load the file again
 * when the path names another version. apply() works out the changed tree under the lock, has
 * store() replace the file, and only then takes that tree into memory. m_version, m_tree and
 * m_damagedFileInPlace describe one and the same reading of the file, so they have to change
 * together.
 */
#include "platform/registry/Registry.h"
#include "platform/support/Overloaded.h"

#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"
#include "platform/registry/RegistryFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace platform {
namespace {

const QString kSource = QStringLiteral("Registry");

// Settings are small; a file past this size is not a settings file, and the
// store never writes one it would refuse to read back.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// A writer holds the lock only while it reads and replaces the file.
constexpr int kLockWaitMilliseconds = 5000;

void report(int line, const QString& text) {
    String_Print(kSource, line, kJournalError, text);
}

}  // namespace

RegistryChanges& RegistryChanges::writeValue(const QString& key, const QString& name,
                                             RegistryValue value) {
    // Paths are normalized when a change is recorded, so appliedTo() can use them as they are:
    // "Settings\" and "Settings" become the same key.
    m_changes.emplace_back(WriteValue{normalizedKeyPath(key), name, std::move(value)});
    return *this;
}

RegistryChanges& RegistryChanges::deleteValue(const QString& key, const QString& name) {
    m_changes.emplace_back(DeleteValue{normalizedKeyPath(key), name});
    return *this;
}

RegistryChanges& RegistryChanges::createKey(const QString& key) {
    m_changes.emplace_back(CreateKey{normalizedKeyPath(key)});
    return *this;
}

RegistryChanges& RegistryChanges::deleteKey(const QString& key) {
    m_changes.emplace_back(DeleteKey{normalizedKeyPath(key)});
    return *this;
}

// Works on its own copy, so the caller can still compare the result with the tree it started from.
// Changes run in the order they were recorded: deleteKey followed by writeValue on the same key
// leaves just the new value.
RegistryTree RegistryChanges::appliedTo(RegistryTree tree) const {
    const Overloaded applyChange{
        [&](const WriteValue& write) {
            // createKey also serves for a key that exists already, and insert_or_assign leaves the
            // stored spelling of an existing name alone.
            tree.createKey(write.key).insert_or_assign(write.name, write.value);
        },
        [&](const DeleteValue& erase) {
            // Deleting a value from a key that does not exist must not create the key.
            if (RegistryTree::Values* values = tree.values(erase.key)) {
                values->erase(erase.name);
            }
        },
        [&](const CreateKey& create) { tree.createKey(create.key); },
        [&](const DeleteKey& erase) { tree.deleteKey(erase.key); },
    };
    for (const Change& change : m_changes) {
        std::visit(applyChange, change);
    }
    return tree;
}

Registry::Registry(QString filePath) : m_filePath(std::move(filePath)), m_version(m_filePath) {
    // Assigned in the body, not in the initializer list: readVersion() uses m_version and m_tree,
    // which are declared, and so constructed, after m_load.
    m_load = readVersion();
    if (m_load.outcome == RegistryLoad::Outcome::Damaged) {
        // Once the file has been moved, m_version no longer matches the path, so the next read
        // takes a fresh version and starts without the damage. m_load keeps this first report.
        m_load.damagedCopy = keepDamagedFileAside().value_or(QString());
    }
}

QString Registry::defaultFilePath() {
    return userConfigFolder() + QStringLiteral("registry.json");
}

// The reference, and pointers into the tree, hold only until the next read or write: a refresh
// replaces the tree even on a const Registry.
const RegistryTree& Registry::tree() const {
    refresh();
    return m_tree;
}

void Registry::refresh() const {
    if (!m_version.isCurrent(m_filePath)) {
        // The version comes first, since readVersion() reads from the file it holds open. The
        // report is dropped here because m_load tells only how the store was opened.
        m_version = FileVersion(m_filePath);
        readVersion();
    }
}

RegistryLoad Registry::readVersion() const {
    RegistryLoad load;
    // Cleared before anything can fail, so that each return below leaves either the new tree or an
    // empty one, never the tree of an earlier version.
    m_tree = RegistryTree();
    m_damagedFileInPlace = false;
    QFile* file = m_version.file();
    std::optional<RegistryTree> parsed;
    if (file == nullptr) {
        // No file and no error means that nothing is stored yet, which is not damage.
        if (m_version.openError().isEmpty()) {
            return load;
        }
        load.problem = m_version.openError();
    } else if (file->size() > kMaxFileSize) {
        load.problem = QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize);
    } else {
        parsed = parseRegistry(file->readAll(), &load.problem);
    }
    if (parsed) {
        load.outcome = RegistryLoad::Outcome::Loaded;
        m_tree = std::move(*parsed);
        return load;
    }
    load.outcome = RegistryLoad::Outcome::Damaged;
    // Tells store() to move this file aside before it writes a new one.
    m_damagedFileInPlace = true;
    report(__LINE__, QStringLiteral("%1 is damaged (%2); starting with empty settings")
                         .arg(m_filePath, load.problem));
    return load;
}

// Moves the damaged file to a name that no earlier damaged copy has, so that
// the next write cannot replace it. Returns where it went (nothing when it was
// gone already); no value when it could not be moved.
std::optional<QString> Registry::keepDamagedFileAside() {
    if (!QFileInfo::exists(m_filePath)) {  // someone else moved it already
        m_damagedFileInPlace = false;
        return QString();
    }
    const QString stem =
        m_filePath + u".damaged-"_qs + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_qs);
    QString copy = stem;
    for (int number = 2; QFileInfo::exists(copy); ++number) {
        copy = stem + u'-' + QString::number(number);
    }
    // QFile::rename does not overwrite, so a copy that appears under this name after the check
    // above is kept.
    if (!QFile::rename(m_filePath, copy)) {
        report(__LINE__, QStringLiteral("cannot keep the damaged %1 as %2").arg(m_filePath, copy));
        return std::nullopt;
    }
    m_damagedFileInPlace = false;
    return copy;
}

bool Registry::keyExists(const QString& key) const {
    return tree().hasKey(normalizedKeyPath(key));
}

QStringList Registry::subkeyNames(const QString& key) const {
    return tree().subkeyNames(normalizedKeyPath(key));
}

QStringList Registry::valueNames(const QString& key) const {
    QStringList names;
    if (const RegistryTree::Values* values = tree().values(normalizedKeyPath(key))) {
        for (const auto& entry : *values) {
            names.append(entry.first);
        }
    }
    return names;
}

// A key that does not exist and a value that does not exist look the same to the caller. The value
// is returned as a copy, so it outlives a later refresh.
std::optional<RegistryValue> Registry::readValue(const QString& key, const QString& name) const {
    const RegistryTree::Values* values = tree().values(normalizedKeyPath(key));
    if (values == nullptr) {
        return std::nullopt;
    }
    const auto value = values->find(name);
    return value == values->end() ? std::nullopt : std::optional(value->second);
}

// Types are not converted: a DWORD 5 asked for as a string gives WrongType with an empty string,
// and a value that does not exist gives the default status, Missing.
template <typename T>
RegistryRead<T> Registry::readAs(const QString& key, const QString& name) const {
    const std::optional<RegistryValue> value = readValue(key, name);
    if (!value) {
        return {};
    }
    if (const T* typed = std::get_if<T>(&*value)) {
        return {ReadStatus::Found, *typed};
    }
    return {ReadStatus::WrongType, T{}};
}

RegistryRead<std::uint32_t> Registry::readDword(const QString& key, const QString& name) const {
    return readAs<std::uint32_t>(key, name);
}

RegistryRead<QString> Registry::readString(const QString& key, const QString& name) const {
    return readAs<QString>(key, name);
}

RegistryRead<QByteArray> Registry::readBinary(const QString& key, const QString& name) const {
    return readAs<QByteArray>(key, name);
}

bool Registry::writeValue(const QString& key, const QString& name, RegistryValue value) {
    return apply(RegistryChanges().writeValue(key, name, std::move(value)));
}

bool Registry::deleteValue(const QString& key, const QString& name) {
    return apply(RegistryChanges().deleteValue(key, name));
}

bool Registry::createKey(const QString& key) {
    return apply(RegistryChanges().createKey(key));
}

bool Registry::deleteKey(const QString& key) {
    return apply(RegistryChanges().deleteKey(key));
}

bool Registry::apply(const RegistryChanges& changes) {
    // tree() refreshes m_tree before the two are compared. A change without effect, such as
    // deleting what does not exist, ends here without touching folder, lock or file.
    if (changes.appliedTo(tree()) == m_tree) {
        return true;
    }
    // The lock file lives in the same folder, so the folder must exist first. If it cannot be
    // made, tryLock() fails and reports it.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // Held until the function returns, by whichever path.
    QLockFile lock(m_filePath + u".lock"_qs);
    if (!lock.tryLock(kLockWaitMilliseconds)) {
        report(
            __LINE__,
            QStringLiteral("cannot write %1: its lock is held by another program or cannot be made")
                .arg(m_filePath));
        return false;
    }
    // Another process may have written since the check above.
    RegistryTree changed = changes.appliedTo(tree());
    // Another process may have stored the very same change while this one waited for the lock.
    if (changed == m_tree) {
        return true;
    }
    if (!store(changed)) {
        return false;
    }
    m_tree = std::move(changed);
    // Taken while the lock is still held, so no other writer that uses the lock can replace the
    // file in between. Otherwise m_tree could be paired with the version of a file it was not read
    // from, and refresh() would not notice.
    m_version = FileVersion(m_filePath);
    return true;
}

bool Registry::store(const RegistryTree& tree) {
    // Reached when the move at opening failed or the damage was found by a later read. If the file
    // cannot be moved now, the write is refused, since it would destroy the only copy.
    if (m_damagedFileInPlace && !keepDamagedFileAside()) {
        return false;
    }
    const QByteArray bytes = serializeRegistry(tree);
    if (bytes.size() > kMaxFileSize) {
        report(__LINE__, QStringLiteral("cannot write %1: the settings would exceed %2 bytes")
                             .arg(m_filePath)
                             .arg(kMaxFileSize));
        return false;
    }
    // Until commit() the bytes go to a temporary file, which QSaveFile discards when it is
    // destroyed. Each early return below therefore leaves the old file in place.
    QSaveFile file(m_filePath);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // the buffered flush inside commit() would drop the rest and still succeed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        report(__LINE__, QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    if (const qint64 written = file.write(bytes); written != bytes.size()) {
        report(__LINE__, QStringLiteral("cannot write %1: %2 of %3 bytes written (%4)")
                             .arg(m_filePath)
                             .arg(written)
                             .arg(bytes.size())
                             .arg(file.errorString()));
        return false;
    }
    if (!file.commit()) {
        report(__LINE__, QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    return true;
}

}  // namespace platform
