#pragma once

#include "platform/presenter/MessagePresenter.h"

#include <QString>

namespace stitchbed {

// The main string setting that keeps where the last template picture file
// was chosen.
inline constexpr int kTpfPathKey = 53;

// Asks for a template file of `extension` ("TPL", "TPF"), starting in the
// folder of main string setting `folderKey`, and keeps the chosen file's
// folder there for the next time; empty when the user cancelled.
QString chooseTemplateFile(platform::FileDialogKind kind, const QString& extension, int folderKey);

}  // namespace stitchbed
