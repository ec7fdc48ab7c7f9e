#pragma once

#include "platform/support/Export.h"

class QDialog;
class QDialogButtonBox;

namespace prefsmith {

// Translated OK and Cancel that accept and reject `dialog`; the caller lays
// the box out.
VEK_EXPORT QDialogButtonBox* okCancelButtons(QDialog& dialog);

}  // namespace prefsmith
