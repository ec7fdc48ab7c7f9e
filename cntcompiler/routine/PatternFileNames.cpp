/*
 * Builds every file name by cutting a fixed number of characters off the end of the pattern path.
 * FromPattern checks the path first, and Replaced and Expanded rely on that check when they cut
 * without testing the length. Input and PatternInput try the expanded name first if asked, then
 * fall back.
 */
#include "cntcompiler/routine/PatternFileNames.h"

#include <QFileInfo>

#include <utility>

namespace pellok {

namespace {

constexpr qsizetype ExtensionLength = 3;

}  // namespace

PatternFileNames::PatternFileNames(QString pattern) : m_pattern(std::move(pattern)) {}

std::optional<PatternFileNames> PatternFileNames::FromPattern(const QString& patternPath) {
    if (patternPath.size() > MaxPatternPathLength) {
        return std::nullopt;
    }
    const QString fileName = QFileInfo(patternPath).fileName();
    // At least one character must stand before the dot, so ".bmp" is refused and "a.bmp" passes.
    // The size test comes first because it keeps the index below in range.
    if (fileName.size() <= ExtensionLength + 1 ||
        fileName.at(fileName.size() - ExtensionLength - 1) != u'.') {
        return std::nullopt;
    }
    return PatternFileNames(patternPath);
}

// The dot stays, so `extension` comes without one: "a.bmp" with "CNT" gives "a.CNT".
QString PatternFileNames::Replaced(const QString& extension) const {
    return m_pattern.first(m_pattern.size() - ExtensionLength) + extension;
}

// Cuts the dot as well: "a.bmp" with "CNT" gives "a_EXP.CNT".
QString PatternFileNames::Expanded(const QString& extension) const {
    return m_pattern.first(m_pattern.size() - ExtensionLength - 1) + u"_EXP."_qs + extension;
}

platform::InputName PatternFileNames::Input(const QString& extension, bool preferExpanded) const {
    if (std::optional<platform::InputName> expanded = ExpandedInput(extension, preferExpanded)) {
        return std::move(*expanded);
    }
    return platform::InputName::Find(Replaced(extension));
}

platform::InputName PatternFileNames::PatternInput(bool preferExpanded) const {
    if (std::optional<platform::InputName> expanded = ExpandedInput(u"BMP"_qs, preferExpanded)) {
        return std::move(*expanded);
    }
    return {m_pattern, {m_pattern}};
}

std::optional<platform::InputName> PatternFileNames::ExpandedInput(const QString& extension,
                                                                   bool preferExpanded) const {
    if (!preferExpanded) {
        return std::nullopt;
    }
    platform::InputName expanded = platform::InputName::Find(Expanded(extension));
    if (!expanded.Named()) {
        return std::nullopt;
    }
    return expanded;
}

}  // namespace pellok
