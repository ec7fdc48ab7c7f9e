/*
 * Parses a profile into a list of classified lines, answers look-ups from that list and turns it
 * back into bytes. Each line keeps its original text beside the name and value taken from it:
 * look-ups use the latter, writing uses only the former. There is no index, so a look-up scans for
 * the section header first and then for the key up to the next header. Keys above the first header
 * are therefore kept but never found.
 */
#include "platform/ini/IniFile.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/codepage/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {
namespace {

constexpr QByteArrayView kUtf16Mark("\xFF\xFE", 2);

QString unquoted(QString value) {
    // The size check keeps a lone quote from being taken as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

bool named(const QString& name, QStringView wanted) {
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Sorts by the trimmed line but stores the text untrimmed, so indentation and comments survive a
// rewrite.
IniFile::Line IniFile::classify(QString text) {
    const QString line = text.trimmed();
    if (line.isEmpty() || line.startsWith(u';')) {
        return {std::move(text), LineKind::Other, {}, {}};
    }
    if (line.startsWith(u'[')) {
        // A header without its bracket runs to the end of the line: "[Scheme" has 7 characters and
        // no end, so the 6 after the bracket give "Scheme".
        const qsizetype end = line.indexOf(u']');
        return {std::move(text),
                LineKind::Section,
                line.sliced(1, (end < 0 ? line.size() : end) - 1).trimmed(),
                {}};
    }
    const qsizetype equals = line.indexOf(u'=');
    // Covers both a line without '=' (-1) and one with nothing before it (0); neither can be
    // looked up.
    if (equals <= 0) {
        return {std::move(text), LineKind::Other, {}, {}};
    }
    return {std::move(text), LineKind::Key, line.first(equals).trimmed(),
            unquoted(line.sliced(equals + 1).trimmed())};
}

IniFile IniFile::parse(QByteArrayView bytes) {
    IniFile file;
    file.m_utf16 = bytes.startsWith(kUtf16Mark);
    QString text;
    if (file.m_utf16) {
        bytes = bytes.sliced(kUtf16Mark.size());
        // The size is halved because it counts bytes, not UTF-16 units; an odd last byte is
        // dropped.
        text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    } else {
        text = decodeAnsi(bytes);
    }
    QStringList lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty rest. Empty input splits into one empty string,
    // so it ends up with no lines at all.
    if (lines.back().isEmpty()) {
        lines.removeLast();  // the end of the last line, not a line of its own
    }
    file.m_lines.reserve(static_cast<std::size_t>(lines.size()));
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        file.m_lines.push_back(classify(std::move(line)));
    }
    return file;
}

std::optional<IniFile> IniFile::read(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) {
        return std::nullopt;
    }
    // The read is capped as well, in case the file grows after its size was checked.
    return parse(file.read(kMaxBytes));
}

std::optional<std::size_t> IniFile::sectionLine(QStringView section) const {
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        if (m_lines[line].kind == LineKind::Section && named(m_lines[line].name, section)) {
            return line;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::keyLine(std::size_t section, QStringView key) const {
    for (std::size_t line = section + 1;
         line < m_lines.size() && m_lines[line].kind != LineKind::Section; ++line) {
        if (m_lines[line].kind == LineKind::Key && named(m_lines[line].name, key)) {
            return line;
        }
    }
    return std::nullopt;
}

// Blank lines and comments behind the last key stay behind the new one: with the header at 1, a
// key at 2 and a blank at 3, the answer is 3.
std::size_t IniFile::insertionLine(std::size_t section) const {
    std::size_t after = section + 1;
    for (std::size_t line = section + 1;
         line < m_lines.size() && m_lines[line].kind != LineKind::Section; ++line) {
        if (m_lines[line].kind == LineKind::Key) {
            after = line + 1;
        }
    }
    return after;
}

// Only the first section of a name is looked into, as Windows does.
std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    const std::optional<std::size_t> header = sectionLine(section);
    const std::optional<std::size_t> line = header ? keyLine(*header, key) : std::nullopt;
    if (!line) {
        return std::nullopt;
    }
    return m_lines[*line].value;
}

void IniFile::setValue(QStringView section, QStringView key, const QString& value) {
    // Going through classify() gives the entry the same value that reading the written file would
    // give, with outer blanks and quotes dropped.
    Line entry = classify(key.toString() + u'=' + value);
    std::optional<std::size_t> header = sectionLine(section);
    if (!header) {
        m_lines.push_back(classify(u'[' + section.toString() + u']'));
        m_lines.push_back(std::move(entry));
        return;
    }
    if (const std::optional<std::size_t> line = keyLine(*header, key)) {
        // The whole line is replaced, so the key takes the caller's spelling and the old spacing
        // is lost.
        m_lines[*line] = std::move(entry);
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(insertionLine(*header));
    m_lines.insert(m_lines.begin() + at, std::move(entry));
}

std::optional<QByteArray> IniFile::bytes() const {
    QString text;
    for (const Line& line : m_lines) {
        text += line.text + QStringLiteral("\r\n");
    }
    if (!m_utf16) {
        return encodeAnsi(text);
    }
    QByteArray bytes(kUtf16Mark.data(), kUtf16Mark.size());
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

bool IniFile::write(const QString& path, QString* problem) const {
    // Encoding comes first, so text that cannot be encoded fails before the file is touched.
    const std::optional<QByteArray> text = bytes();
    if (!text) {
        if (problem != nullptr) {
            *problem = QStringLiteral("a character has no form in the system code page");
        }
        return false;
    }
    return writeFileAtomically(path, *text, problem);
}

}  // namespace platform
