#pragma once

#include "platform/presenter/MessagePresenter.h"

#include <QString>

namespace tarvex {

// Asks for a pattern file. The dialog starts where the last confirmed one
// left off (Main string VekPath), or in the folder of `proposed`, whose name
// it then offers; the folder of a chosen file is remembered for the next.
// Opening previews the pattern.
// Empty when the user cancelled.
QString AskPatternFile(platform::FileDialogKind kind, const QString& proposed = {});

}  // namespace tarvex
