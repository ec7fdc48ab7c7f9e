#pragma once

#include "platform/support/Export.h"

#include <QDialogButtonBox>

class QDialog;

namespace prefsmith {

// The "OK" and "Cancel" buttons of `dialog`, translated, ending it through
// its accept() and reject().
VEK_EXPORT QDialogButtonBox* OkCancelButtons(QDialog& dialog);

}  // namespace prefsmith
