#pragma once

#include "platform/support/Export.h"

#include <QDialog>

class QShowEvent;

namespace sketchkit {

// A dialog whose caption and labelled controls are translated when it first
// shows; a placed one then moves to the mouse pointer.
class VEK_EXPORT TranslatedDialog : public QDialog {
    Q_OBJECT

protected:
    enum class Placement { AsItIs, AtPointer };

    TranslatedDialog(QWidget* parent, Placement placement);

    // When the dialog first shows, after its texts are translated and before
    // it moves.
    virtual void OnInitDialog() {}
    void showEvent(QShowEvent* event) override;

private:
    Placement m_placement;
    bool m_initialised = false;
};

}  // namespace sketchkit
