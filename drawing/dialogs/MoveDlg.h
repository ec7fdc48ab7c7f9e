#pragma once

#include "drawing/dialogs/ToolDialog.h"
#include "drawing/dialogs/ToolOptions.h"
#include "platform/support/Export.h"

#include <QToolButton>

class QMouseEvent;
class QWheelEvent;

namespace sketchkit {

class CMoveDlg;
class CNetworkView;
class RangeMoveTool;

// An arrow of "Smooth Move": a click steps once, and so does every pointer
// move over it while it is held and every wheel turn while it has the focus.
// The pointer passing over it gives it the focus.
class VEK_EXPORT CArrowButton : public QToolButton {
    Q_OBJECT

public:
    // `direction` is a RangeMove.
    CArrowButton(CMoveDlg& dialog, int direction);

    bool m_bPressed = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CMoveDlg& m_dialog;
    int m_direction;
};

// "Smooth Move": moves the selected range of the owner view cell by cell
// while it is open, the page following each step. OK keeps the moved range,
// Cancel takes the move back; both store "Cut".
class VEK_EXPORT CMoveDlg : public UncheckedDialog<SmoothMoveOptions> {
    Q_OBJECT

public:
    CMoveDlg(CNetworkView& owner, RangeMoveTool& rangeTool, QWidget* parent = nullptr);

    // One cell in `direction`, a RangeMove.
    void Step(int direction);
    void reject() override;

protected:
    bool Apply() override;

private:
    CNetworkView& m_owner;
    RangeMoveTool& m_rangeTool;
};

}  // namespace sketchkit
