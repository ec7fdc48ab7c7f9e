/*
 * Turns clicks, drags and wheel turns on four arrow buttons into single steps of a range move.
 * Each button passes its direction to CMoveDlg::Step, which has the tool move the range and then
 * lets the view's page follow. The tool gets the end of the move from the dialog: FinishAction on
 * OK, CancelAction on Cancel.
 */
#include "drawing/dialogs/MoveDlg.h"

#include "drawing/tools/RangeMoveTool.h"
#include "drawing/view/NetworkView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace sketchkit {
namespace {

constexpr int kArrowSide = 24;

// One table row drives both uses of an arrow: the constructor places the button by it, and Step
// finds the page move by its direction.
struct ArrowPlace {
    int direction;
    Qt::ArrowType arrow;
    const char16_t* name;
    int row;
    int column;
    // The page follows the range.
    void (CNetworkView::*pageMove)(bool toEnd);
};

// The arrows as a cross, in the order of their directions, each named for the
// tests.
constexpr ArrowPlace kMoveArrows[] = {
    {kMoveUp, Qt::UpArrow, u"up", 0, 1, &CNetworkView::OnMovePageUp},
    {kMoveLeft, Qt::LeftArrow, u"left", 1, 0, &CNetworkView::OnMovePageLeft},
    {kMoveRight, Qt::RightArrow, u"right", 1, 2, &CNetworkView::OnMovePageRight},
    {kMoveDown, Qt::DownArrow, u"down", 2, 1, &CNetworkView::OnMovePageDown},
};

}  // namespace

CArrowButton::CArrowButton(CMoveDlg& dialog, int direction)
    : m_dialog(dialog), m_direction(direction) {
    setIconSize({kArrowSide, kArrowSide});
    setFixedSize(kArrowSide + 8, kArrowSide + 8);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a mouse button is down, and passing over the
    // arrow could not give it the focus.
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] { m_dialog.Step(m_direction); });
}

void CArrowButton::mousePressEvent(QMouseEvent* event) {
    QToolButton::mousePressEvent(event);
    m_bPressed = true;
}

void CArrowButton::mouseReleaseEvent(QMouseEvent* event) {
    // The base class sends clicked from here, so a drag ends in one more step: three moves over
    // the held arrow and a release on it make four steps.
    QToolButton::mouseReleaseEvent(event);
    m_bPressed = false;
}

void CArrowButton::mouseMoveEvent(QMouseEvent* event) {
    QToolButton::mouseMoveEvent(event);
    setFocus(Qt::MouseFocusReason);
    if (m_bPressed) {
        m_dialog.Step(m_direction);
    }
}

void CArrowButton::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        QToolButton::wheelEvent(event);
        return;
    }
    // One wheel event is one step in the arrow's own direction, however far or whichever way the
    // wheel turns.
    m_dialog.Step(m_direction);
    event->accept();
}

// The view and the tool are held by reference and must outlive the dialog. Without a parent, the
// view becomes the parent.
CMoveDlg::CMoveDlg(CNetworkView& owner, RangeMoveTool& rangeTool, QWidget* parent)
    : UncheckedDialog(u"Smooth Move"_qs, parent != nullptr ? parent : &owner),
      m_owner(owner),
      m_rangeTool(rangeTool) {
    QCheckBox* cut = NamedCheck(u"Cut"_qs, u"cut"_qs);
    auto* box = new QGroupBox(u"Direction"_qs);
    auto* cross = new QGridLayout(box);
    for (const ArrowPlace& place : kMoveArrows) {
        auto* button = new CArrowButton(*this, place.direction);
        button->setArrowType(place.arrow);
        button->setObjectName(QString::fromUtf16(place.name));
        cross->addWidget(button, place.row, place.column);
    }
    auto* content = new QVBoxLayout;
    content->addWidget(cut);
    content->addWidget(box);
    setContent(content);
    m_bindings.check(cut, m_options.cut);
    m_bindings.show();
}

void CMoveDlg::Step(int direction) {
    // Reading at each step lets a change of "Cut" count from the next step on.
    m_bindings.read();
    m_rangeTool.MoveDrawRange(m_owner, direction, m_options.cut);
    for (const ArrowPlace& place : kMoveArrows) {
        if (place.direction == direction) {
            (m_owner.*place.pageMove)(false);
        }
    }
}

bool CMoveDlg::Apply() {
    UncheckedDialog::Apply();
    m_rangeTool.FinishAction(m_owner);
    return true;
}

// In Qt, Escape and the window's close button also end in reject, so they take the move back too.
// The base Apply runs here only to store the options.
void CMoveDlg::reject() {
    UncheckedDialog::Apply();
    m_rangeTool.CancelAction(m_owner, true);
    QDialog::reject();
}

}  // namespace sketchkit
