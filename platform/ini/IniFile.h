#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// A private-profile file as Windows reads and writes one: "[section]" lines
// and "key=value" lines, names compared without case, blanks around names
// and values dropped, one pair of matching quotes around a value dropped,
// lines starting with ';' ignored; the first section of a name and the first
// key of a name in it count. Text is in the system code page unless the file
// starts with a UTF-16 byte-order mark. Every line, comments included, is
// kept, so that a file written back differs only where a value was set.
class VEK_EXPORT IniFile {
public:
    // Larger files are no profile of ours and are not read.
    static constexpr qint64 kMaxBytes = qint64{1} << 20;

    static IniFile parse(QByteArrayView bytes);
    // Nothing when the file is missing, no regular file, unreadable or too large.
    static std::optional<IniFile> read(const QString& path);

    bool hasSection(QStringView section) const { return sectionLine(section).has_value(); }
    // The value of `key` in `section`; nothing when either is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Replaces the line of `key` in `section`, or adds it after the section's
    // last key; a missing section is added at the end of the file.
    void setValue(QStringView section, QStringView key, const QString& value);

    // The text in the file's own form (a new file takes the system code page),
    // every line ended by CR LF; nothing when the text has a character that
    // the code page cannot hold.
    std::optional<QByteArray> bytes() const;
    // Replaces the file at `path` as a whole; false, with the reason in
    // `problem`, when it could not, and the old file then stays.
    bool write(const QString& path, QString* problem = nullptr) const;

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        QString text;
        LineKind kind = LineKind::Other;
        QString name;  // of the section or key
        QString value;
    };

    static Line classify(QString text);
    std::optional<std::size_t> sectionLine(QStringView section) const;
    // The line of `key` among the lines after `section`'s header; nothing
    // when the section has none.
    std::optional<std::size_t> keyLine(std::size_t section, QStringView key) const;
    // The line after the last key of the section, or after its header.
    std::size_t insertionLine(std::size_t section) const;

    std::vector<Line> m_lines;
    bool m_utf16 = false;
};

}  // namespace platform
