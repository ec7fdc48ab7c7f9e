/*
 * Tells a control's parent that the control changed, naming it as sender; without a parent nothing
 * happens.
 */
#include "flatmachine/controls/ControlNotify.h"

#include "platform/messages/WindowMessage.h"

#include <QWidget>

namespace velmar {

void notifyParentChanged(QWidget& control) {
    if (QWidget* parent = control.parentWidget()) {
        platform::sendWindowMessage(parent, WM_CONTROL_CHANGED, 0, 0, &control);
    }
}

}  // namespace velmar
