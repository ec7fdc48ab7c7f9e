#include "platform/ini/IniFile.h"

#include "platform/codepage/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace platform {
namespace {

QString decode(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        bytes = bytes.sliced(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                  bytes.size() / 2);
    }
    return decodeAnsi(bytes);
}

QString unquoted(QString value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

}  // namespace

IniFile IniFile::parse(QByteArrayView bytes) {
    IniFile file;
    for (const QString& raw : decode(bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            file.m_sections.push_back(line.sliced(1, (end < 0 ? line.size() : end) - 1).trimmed());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (file.m_sections.empty() || equals <= 0) {
            continue;
        }
        file.m_entries.push_back({file.m_sections.size() - 1, line.first(equals).trimmed(),
                                  unquoted(line.sliced(equals + 1).trimmed())});
    }
    return file;
}

std::optional<IniFile> IniFile::read(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) {
        return std::nullopt;
    }
    return parse(file.read(kMaxBytes));
}

// Only the first section of a name is looked into, as Windows does.
std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    const auto named = [](const QString& name, QStringView wanted) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    const auto first = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&](const QString& name) { return named(name, section); });
    const auto index = static_cast<std::size_t>(first - m_sections.begin());
    for (const Entry& entry : m_entries) {
        if (entry.section == index && named(entry.key, key)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

}  // namespace platform
