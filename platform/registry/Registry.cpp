#include "platform/registry/Registry.h"
#include "platform/support/Overloaded.h"

#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"
#include "platform/registry/RegistryFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

const QString kSource = QStringLiteral("Registry");

// Settings are small; a file past this size is not a settings file, and the
// store never writes one it would refuse to read back.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

void report(int line, const QString& text) {
    String_Print(kSource, line, kJournalError, text);
}

}  // namespace

RegistryChanges& RegistryChanges::writeValue(const QString& key, const QString& name,
                                             RegistryValue value) {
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

void RegistryChanges::applyTo(RegistryTree& tree, const Change& change) {
    std::visit(Overloaded{
                   [&](const WriteValue& write) {
                       tree.createKey(write.key).insert_or_assign(write.name, write.value);
                   },
                   [&](const DeleteValue& erase) {
                       if (RegistryTree::Values* values = tree.values(erase.key)) {
                           values->erase(erase.name);
                       }
                   },
                   [&](const CreateKey& create) { tree.createKey(create.key); },
                   [&](const DeleteKey& erase) { tree.deleteKey(erase.key); },
               },
               change);
}

Registry::Registry(QString filePath) : m_filePath(std::move(filePath)) {
    load();
}

QString Registry::defaultFilePath() {
    return userConfigFolder() + QStringLiteral("registry.json");
}

void Registry::load() {
    QFile file(m_filePath);
    if (!file.exists()) {
        return;
    }
    std::optional<RegistryTree> tree;
    if (!file.open(QIODevice::ReadOnly)) {
        m_load.problem = file.errorString();
    } else if (file.size() > kMaxFileSize) {
        m_load.problem = QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize);
    } else {
        tree = parseRegistry(file.readAll(), &m_load.problem);
    }
    file.close();
    if (tree) {
        m_load.outcome = RegistryLoad::Outcome::Loaded;
        m_tree = std::move(*tree);
        return;
    }
    m_load.outcome = RegistryLoad::Outcome::Damaged;
    m_damagedFileInPlace = true;
    report(__LINE__, QStringLiteral("%1 is damaged (%2); starting with empty settings")
                         .arg(m_filePath, m_load.problem));
    keepDamagedFileAside();
}

// Moves the damaged file to a name that no earlier damaged copy has, so that
// the next write cannot replace it.
bool Registry::keepDamagedFileAside() {
    if (!QFileInfo::exists(m_filePath)) {  // someone else moved it already
        m_damagedFileInPlace = false;
        return true;
    }
    const QString stem =
        m_filePath + u".damaged-"_qs + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_qs);
    QString copy = stem;
    for (int number = 2; QFileInfo::exists(copy); ++number) {
        copy = stem + u'-' + QString::number(number);
    }
    if (!QFile::rename(m_filePath, copy)) {
        report(__LINE__, QStringLiteral("cannot keep the damaged %1 as %2").arg(m_filePath, copy));
        return false;
    }
    m_damagedFileInPlace = false;
    m_load.damagedCopy = copy;
    return true;
}

bool Registry::keyExists(const QString& key) const {
    return m_tree.hasKey(normalizedKeyPath(key));
}

QStringList Registry::subkeyNames(const QString& key) const {
    return m_tree.subkeyNames(normalizedKeyPath(key));
}

QStringList Registry::valueNames(const QString& key) const {
    QStringList names;
    if (const RegistryTree::Values* values = m_tree.values(normalizedKeyPath(key))) {
        for (const auto& entry : *values) {
            names.append(entry.first);
        }
    }
    return names;
}

std::optional<RegistryValue> Registry::readValue(const QString& key, const QString& name) const {
    const RegistryTree::Values* values = m_tree.values(normalizedKeyPath(key));
    if (values == nullptr) {
        return std::nullopt;
    }
    const auto value = values->find(name);
    return value == values->end() ? std::nullopt : std::optional(value->second);
}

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
    RegistryTree changed = m_tree;
    for (const RegistryChanges::Change& change : changes.m_changes) {
        RegistryChanges::applyTo(changed, change);
    }
    if (changed == m_tree) {
        return true;
    }
    if (!store(changed)) {
        return false;
    }
    m_tree = std::move(changed);
    return true;
}

bool Registry::store(const RegistryTree& tree) {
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
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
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
