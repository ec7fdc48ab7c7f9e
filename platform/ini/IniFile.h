#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// A private-profile file as Windows reads one: "[section]" lines and
// "key=value" lines, names compared without case, blanks around names and
// values dropped, one pair of matching quotes around a value dropped, lines
// starting with ';' ignored; the first section of a name and the first key
// of a name in it count. Text is in the system code page unless the file
// starts with a UTF-16 byte-order mark.
class VEK_EXPORT IniFile {
public:
    // Larger files are no profile of ours and are not read.
    static constexpr qint64 kMaxBytes = qint64{1} << 20;

    static IniFile parse(QByteArrayView bytes);
    // Nothing when the file is missing, no regular file, unreadable or too large.
    static std::optional<IniFile> read(const QString& path);

    // The value of `key` in `section`; nothing when either is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

private:
    struct Entry {
        std::size_t section;  // index into m_sections
        QString key;
        QString value;
    };

    std::vector<QString> m_sections;
    std::vector<Entry> m_entries;
};

}  // namespace platform
