#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace platform {
class IniFile;
}

namespace velmar {

// A colour scheme is a profile file with one key per colour item, "Item_n"
// in section "Scheme", holding the item's display colour as a decimal
// 0x00BBGGRR value, a comma and its White flag.
struct SchemeEntry {
    std::uint32_t colour = 0;
    bool white = false;

    bool operator==(const SchemeEntry&) const = default;
};

inline constexpr QStringView kDefaultSchemeFile = u"VM.CSF";
inline constexpr QStringView kSchemeExtension = u".CSF";

QString SchemeKey(int colourNumber);
// Nothing for an empty value or one without a comma; else the numbers
// before and after the first comma, read as far as they are digits.
std::optional<SchemeEntry> ParseSchemeEntry(QStringView value);
QString FormatSchemeEntry(const SchemeEntry& entry);
std::optional<SchemeEntry> ReadSchemeEntry(const platform::IniFile& file, int colourNumber);
void WriteSchemeEntry(platform::IniFile& file, int colourNumber, const SchemeEntry& entry);

// The file of the scheme listed as `name`; the default scheme's file for an
// empty name.
QString SchemeFileName(const QString& name);
// The scheme name that a path chosen in the save dialog gives: only its last
// part counts, without a trailing ".CSF" of any case. Nothing when that
// names the default scheme's file or no file at all.
std::optional<QString> SchemeNameToSave(const QString& chosenPath);

// The folder of the scheme files.
QString SchemeFolder();
// The files of the scheme folder ending in ".CSF" (any case), in name order.
QStringList SchemeFiles();
// The entry of `entries` equal to `name` without regard to case, searched
// from the second entry on and then the first; -1 when there is none.
int FindSchemeEntry(const QStringList& entries, const QString& name);

}  // namespace velmar
