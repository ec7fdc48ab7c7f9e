/*
 * Sets a dialog up once, on its first show event instead of in its constructor, so the controls a
 * derived class builds exist by then and its OnInitDialog override is reached.
 */
#include "drawing/dialogs/TranslatedDialog.h"

#include "settings/boxes/Message.h"
#include "settings/boxes/WindowPlacement.h"
#include "settings/pages/PageBindings.h"

#include <QShowEvent>

namespace sketchkit {

TranslatedDialog::TranslatedDialog(QWidget* parent, Placement placement)
    : QDialog(parent), m_placement(placement) {}

void TranslatedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_initialised) {
        return;
    }
    // Set before the steps below, so a show event that arrives while they run cannot start them
    // again.
    m_initialised = true;
    prefsmith::SetWindowCaption(this);
    prefsmith::translateCaptions(*this);
    OnInitDialog();
    if (m_placement == Placement::AtPointer) {
        prefsmith::MoveWindowToCursor(this);
    }
}

}  // namespace sketchkit
