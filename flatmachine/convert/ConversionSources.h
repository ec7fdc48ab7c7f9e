#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The files a "Change To CNT File" run converts: those named in a file list
// (each path in double quotes, one after another) or, with an empty list,
// every ".CNT" and then every ".001" file of a folder, each group by name.
namespace velmar {

class ConversionSources {
public:
    ConversionSources(const QString& fileList, QString folder);

    // The source at `index` (from 0); nothing past the last.
    std::optional<QString> GetNextFile(int index);

private:
    // Collected on the first request.
    const QStringList& FolderFiles();

    QString m_folder;
    std::optional<QStringList> m_sources;
};

// The entries of a file list: the text between each opening double quote and
// the one that closes it.
QStringList QuotedEntries(const QString& fileList);

}  // namespace velmar
