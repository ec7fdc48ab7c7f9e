#pragma once

#include "platform/support/InputName.h"

#include <QString>

#include <optional>

// The names of a compile's files, all derived from the pattern bitmap's path
// and all in the pattern's folder.
namespace pellok {

// A pattern path holds at most this many characters, so that every name
// derived from it stays as short as the machine's tools expect.
inline constexpr qsizetype MaxPatternPathLength = 123;

class PatternFileNames {
public:
    // Nothing when the path is too long or does not end in a dot and a
    // three-character extension within its own file name.
    static std::optional<PatternFileNames> FromPattern(const QString& patternPath);

    const QString& Pattern() const { return m_pattern; }

    // The pattern path with its extension replaced by `extension`.
    QString Replaced(const QString& extension) const;

    // The "_EXP" name of `extension`: the path without its extension, then
    // "_EXP", a dot and `extension`.
    QString Expanded(const QString& extension) const;

    // The input to read for `extension`: with `preferExpanded` its "_EXP"
    // name when the folder answers it, else the replaced name; either found
    // without regard to case when the exact name is not there.
    platform::InputName Input(const QString& extension, bool preferExpanded) const;

    // The pattern bitmap itself: with `preferExpanded` its "_EXP" name with
    // the extension "BMP" when the folder answers it, else the pattern path
    // exactly as given.
    platform::InputName PatternInput(bool preferExpanded) const;

private:
    explicit PatternFileNames(QString pattern);

    std::optional<platform::InputName> ExpandedInput(const QString& extension,
                                                     bool preferExpanded) const;

    QString m_pattern;
};

}  // namespace pellok
