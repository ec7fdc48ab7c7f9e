#pragma once

#include "platform/presenter/MessagePresenter.h"

#include <QString>

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

// What the open dialogs preview of `path`: for a pattern document the
// pattern bitmap written beside it (same name, ".BMP") or else the
// document's own thumbnail; a BMP file itself; with a `machine`, a file of
// one of its formats as the machine reads it. Other pictures (JPEG, PNG and
// the like) and unreadable files show nothing.
platform::FilePreview PreviewOfFile(const QString& path, stitchbed::CStitchbedType* machine);

}  // namespace tarvex
