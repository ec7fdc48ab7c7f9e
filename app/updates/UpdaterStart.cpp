/*
 * Builds the updater's path and its two KEY=value words, without checking that the program exists.
 */
#include "app/updates/UpdaterStart.h"

#include <QDir>

namespace tarvex {

ProgramStart UpdaterStart(const QString& programFolder, const QString& language, int updatePdf) {
    return {QDir(programFolder).filePath(u"zdupdate"_qs),
            {u"LANGUAGE="_qs + language, u"UPDATEPDF="_qs + QString::number(updatePdf)}};
}

}  // namespace tarvex
