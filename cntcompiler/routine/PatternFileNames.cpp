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
    if (fileName.size() <= ExtensionLength + 1 ||
        fileName.at(fileName.size() - ExtensionLength - 1) != u'.') {
        return std::nullopt;
    }
    return PatternFileNames(patternPath);
}

QString PatternFileNames::Replaced(const QString& extension) const {
    return m_pattern.first(m_pattern.size() - ExtensionLength) + extension;
}

QString PatternFileNames::Expanded(const QString& extension) const {
    return m_pattern.first(m_pattern.size() - ExtensionLength - 1) + u"_EXP."_qs + extension;
}

QString PatternFileNames::Input(const QString& extension, bool preferExpanded) const {
    const QString expanded = Expanded(extension);
    return preferExpanded && QFileInfo(expanded).isFile() ? expanded : Replaced(extension);
}

QString PatternFileNames::PatternInput(bool preferExpanded) const {
    const QString expanded = Expanded(u"BMP"_qs);
    return preferExpanded && QFileInfo(expanded).isFile() ? expanded : m_pattern;
}

}  // namespace pellok
