/*
 * Translates between scheme names, their files in one folder, and the entries inside them. An
 * entry such as Item_5=255,1 gives colour number 5 a pure red with the White flag set. Reading
 * looks up the key and parses its text, and writing formats the entry under the same key, so
 * SchemeKey() serves both ways. An empty scheme name stands for the default scheme.
 */
#include "flatmachine/dialogs/ColorSchemeFile.h"

#include "flatmachine/canvases/ShapeCanvasSize.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace velmar {
namespace {

constexpr QStringView kSchemeSection = u"Scheme";

// The leading decimal number of a text, as the C library's atol reads it.
std::int64_t LeadingLong(QStringView text) {
    // One sign is accepted after the blanks; a text without a digit next gives 0.
    text = text.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) {
        text = text.sliced(1);
    }
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    std::int64_t number = 0;
    for (const QChar digit : text) {
        if (digit < u'0' || digit > u'9') {
            break;
        }
        // Held at 2^40 on each step, so a long row of digits cannot overflow. As a 32-bit colour
        // that limit becomes 0.
        number = std::min(number * 10 + digit.digitValue(), kLimit);
    }
    return negative ? -number : number;
}

}  // namespace

QString SchemeKey(int colourNumber) {
    return QStringLiteral("%1_%2").arg(u"Item"_qs).arg(colourNumber);
}

std::optional<SchemeEntry> ParseSchemeEntry(QStringView value) {
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0) {
        return std::nullopt;
    }
    // "12x,3" gives colour 12 with White on, while "255," gives White off, because an empty number
    // reads as 0.
    return SchemeEntry{.colour = static_cast<std::uint32_t>(LeadingLong(value.first(comma))),
                       .white = LeadingLong(value.sliced(comma + 1)) != 0};
}

QString FormatSchemeEntry(const SchemeEntry& entry) {
    return QStringLiteral("%1,%2").arg(entry.colour).arg(entry.white ? 1 : 0);
}

std::optional<SchemeEntry> ReadSchemeEntry(const platform::IniFile& file, int colourNumber) {
    const std::optional<QString> value = file.value(kSchemeSection, SchemeKey(colourNumber));
    return value ? ParseSchemeEntry(*value) : std::nullopt;
}

void WriteSchemeEntry(platform::IniFile& file, int colourNumber, const SchemeEntry& entry) {
    file.setValue(kSchemeSection, SchemeKey(colourNumber), FormatSchemeEntry(entry));
}

QString SchemeFileName(const QString& name) {
    return name.isEmpty() ? kDefaultSchemeFile.toString() : name + kSchemeExtension.toString();
}

std::optional<QString> SchemeNameToSave(const QString& chosenPath) {
    QString name = QFileInfo(chosenPath).fileName();
    // Without a backslash the index is -1, so the cut starts at 0 and keeps the whole name.
    name = name.sliced(name.lastIndexOf(u'\\') + 1);  // a Windows separator typed in the name
    if (name.endsWith(kSchemeExtension, Qt::CaseInsensitive)) {
        name.chop(kSchemeExtension.size());
    }
    // The name is compared as a finished file name, so "vm" is refused too.
    if (name.isEmpty() || name == u"." || name == u".." ||
        SchemeFileName(name).compare(kDefaultSchemeFile, Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    return name;
}

QString SchemeFolder() {
    return QFileInfo(GetColorSchemeFile(kDefaultSchemeFile.toString())).path();
}

QStringList SchemeFiles() {
    return QDir(SchemeFolder())
        .entryList({u"*"_qs + kSchemeExtension.toString()}, QDir::Files,
                   QDir::Name | QDir::IgnoreCase);
}

int FindSchemeEntry(const QStringList& entries, const QString& name) {
    const auto count = static_cast<int>(entries.size());
    for (int step = 1; step <= count; ++step) {
        // Three entries are tried as 1, 2, 0. An empty list never enters the loop, so count is not
        // zero here.
        const int entry = step % count;
        if (entries.at(entry).compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return -1;
}

}  // namespace velmar
