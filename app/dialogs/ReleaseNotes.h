#pragma once

#include <QStringList>

namespace tarvex {

// The suite's release notes as "Update History" lists them, in the interface
// language: the notes of every machine kind, then those tagged with `kind`,
// in the order they were written. A note line is the date, a tab and the
// note; a further note of the same date starts with two tabs; a version
// starts with "<--------- version --------->".
QStringList ReleaseNoteLines(int kind);

}  // namespace tarvex
