#pragma once

#include <QString>

namespace zdupdate {

// Asks the editor of this settings store, when one runs, to close through its
// single-instance socket `socketName` (it asks to save first) and waits up to
// `waitMs` for it to end. True when no editor runs any more. No process is
// ended by force.
bool CloseRunningEditor(const QString& socketName, int waitMs);

}  // namespace zdupdate
