/*
 * Serves the files of a run by index, taken from a quoted list split in the constructor or, when
 * that list is empty, from a folder read on the first request.
 */
#include "flatmachine/convert/ConversionSources.h"

#include <QDir>

namespace velmar {
namespace {

QStringList FilesOfKind(const QDir& folder, const QString& pattern) {
    QStringList paths;
    for (const QString& name :
         folder.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        paths.append(folder.filePath(name));
    }
    return paths;
}

}  // namespace

ConversionSources::ConversionSources(const QString& fileList, QString folder)
    : m_folder(std::move(folder)) {
    if (!fileList.isEmpty()) {
        m_sources = QuotedEntries(fileList);
    }
}

std::optional<QString> ConversionSources::GetNextFile(int index) {
    const QStringList& sources = m_sources ? *m_sources : FolderFiles();
    if (index < 0 || index >= sources.size()) {
        return std::nullopt;
    }
    return sources[index];
}

const QStringList& ConversionSources::FolderFiles() {
    const QDir folder(m_folder);
    // Kept after this first reading, because a run can write new ".CNT" files into the same
    // folder, and reading again would shift the indexes.
    m_sources = FilesOfKind(folder, u"*.CNT"_qs) + FilesOfKind(folder, u"*.001"_qs);
    return *m_sources;
}

QStringList QuotedEntries(const QString& fileList) {
    // The text "a""b" splits into five parts with a at 1 and b at 3; without its closing quote b
    // would be the last part and be dropped.
    const QStringList parts = fileList.split(u'"');
    QStringList entries;
    // Odd parts lie between quotes; the last part never has a closing one.
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        entries.append(parts[i]);
    }
    return entries;
}

}  // namespace velmar
