#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// A program to start and the words it is given.
struct ProgramStart {
    QString program;
    QStringList arguments;

    bool operator==(const ProgramStart&) const = default;
};

// The updater of `programFolder` with the interface language (Main string 5)
// and whether it updates the manuals (Main key 61): "LANGUAGE=English",
// "UPDATEPDF=1".
ProgramStart UpdaterStart(const QString& programFolder, const QString& language, int updatePdf);

}  // namespace tarvex
