#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// The help manual's file name for a machine kind and an interface language
// (a language column name, compared without case): "ZdVEK_" and the
// language's two-letter code and ".pdf" for the flat machine (English for a
// language without a manual of its own), a Chinese or an English manual for
// the other families; empty for KindNone.
QString GetManualName(int kind, const QString& language);

// The manual to open: the one of `language`, else the English one, each
// looked for in `folders` in order. Empty when neither is there.
QString FindManual(int kind, const QString& language, const QStringList& folders);

// The folders that hold manuals, the first one searched first: those the user
// downloaded (the per-user data folder), then those installed with the
// program.
QStringList ManualFolders(const QString& programFolder);

}  // namespace tarvex
