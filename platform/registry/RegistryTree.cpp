/*
 * Keeps the keys of a registry in one sorted map and answers questions about the tree by walking
 * runs of neighbouring paths. The keys below a path start with that path and a backslash, so they
 * sit side by side: firstDescendant finds where the run begins, and listing, the subkey check and
 * deletion go on from there until the prefix stops matching. This rests on createKey adding each
 * missing ancestor. Lookups take the path as given, so it must be normalised already.
 */
#include "platform/registry/RegistryTree.h"

#include <iterator>

namespace platform {

QString normalizedKeyPath(const QString& path) {
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

RegistryTree::RegistryTree() {
    m_keys.try_emplace(QString());
}

bool RegistryTree::hasKey(const QString& path) const {
    return m_keys.contains(path);
}

const RegistryTree::Values* RegistryTree::values(const QString& path) const {
    const auto key = m_keys.find(path);
    return key == m_keys.end() ? nullptr : &key->second;
}

RegistryTree::Values* RegistryTree::values(const QString& path) {
    const auto key = m_keys.find(path);
    return key == m_keys.end() ? nullptr : &key->second;
}

RegistryTree::Keys::const_iterator RegistryTree::firstDescendant(const QString& path,
                                                                 QString* prefix) const {
    if (path.isEmpty()) {
        prefix->clear();
        return std::next(m_keys.begin());  // past the root, which sorts first
    }
    *prefix = path + u'\\';
    // The search starts at the prefix and not at the key, because a space sorts before a
    // backslash: "Draw More" stands between "Draw" and "Draw\Shapes".
    return m_keys.lower_bound(*prefix);
}

QStringList RegistryTree::subkeyNames(const QString& path) const {
    QStringList names;
    QString prefix;
    for (auto key = firstDescendant(path, &prefix);
         key != m_keys.end() && key->first.startsWith(prefix, Qt::CaseInsensitive); ++key) {
        const QStringView rest = QStringView(key->first).mid(prefix.size());
        if (!rest.contains(u'\\')) {
            names.append(rest.toString());
        }
    }
    return names;
}

bool RegistryTree::hasSubkeys(const QString& path) const {
    QString prefix;
    const auto key = firstDescendant(path, &prefix);
    return key != m_keys.end() && key->first.startsWith(prefix, Qt::CaseInsensitive);
}

RegistryTree::Values& RegistryTree::createKey(const QString& path) {
    auto key = m_keys.begin();
    QString spelled;
    // With "Software" stored, "SOFTWARE\New" finds that entry first and becomes "Software\New". An
    // empty path skips the loop and yields the root.
    for (const QString& name : path.split(u'\\', Qt::SkipEmptyParts)) {
        key = m_keys.try_emplace(spelled.isEmpty() ? name : spelled + u'\\' + name).first;
        spelled = key->first;
    }
    return key->second;
}

void RegistryTree::deleteKey(const QString& path) {
    QString prefix;
    const auto first = firstDescendant(path, &prefix);
    auto last = first;
    while (last != m_keys.end() && last->first.startsWith(prefix, Qt::CaseInsensitive)) {
        ++last;
    }
    m_keys.erase(first, last);
    // The root entry must stay, as firstDescendant steps past the first entry without checking
    // that there is one.
    if (path.isEmpty()) {
        m_keys.begin()->second.clear();
    } else {
        m_keys.erase(path);
    }
}

}  // namespace platform
