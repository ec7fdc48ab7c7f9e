#pragma once

#include "cntcompiler/ProgramMessages.h"

#include <QStringList>

namespace pellok {

// Whether the command line asks how to call the program: "--help" or "-h"
// among its words.
bool AsksForUsage(const QStringList& words);

// One line that says how to call the program: its keys, and where the
// machine files go.
void ShowUsage(const ProgramMessages& messages);

}  // namespace pellok
