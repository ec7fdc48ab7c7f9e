/*
 * Holds the page's working copy of the stored rotate settings and keeps the angle edit, the
 * direction radios and the dial in step with it. The constructor reads the stored values, builds
 * and binds the controls, fills them, and only then connects the handlers. Edits pass through
 * OnChange and then move the dial; a dragged dial goes the other way, into m_angleValue and from
 * there to the edit. OnApply writes the working copy back to the store.
 */
#include "settings/pages/PropertyRotate.h"

#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/RoundSlider.h"
#include "utility/geometry/Angles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace prefsmith {

namespace {

// Indices into the stored rotate parameters. The constructor and OnApply must use the same index
// for the same value.
constexpr int kDirection = 0;
constexpr int kOriginal = 1;
constexpr int kAngle = 2;
constexpr int kClear = 3;
constexpr int kRect = 4;
constexpr int kNotShow = 5;

// The stored angle is unsigned: a negative one reads as its 32-bit value.
int storedAngle() {
    // The remainder is taken on the unsigned value, so the result lies in 0 to 359 and the cast
    // back to int cannot overflow. A stored 725 opens as 5, a stored -90 (4294967206) as 166.
    return static_cast<int>(static_cast<unsigned>(GetRotateParameters(kAngle)) %
                            handykit::kFullTurn);
}

// Each button's group id is its place in `captions`, so the captions must stand in the order of
// the enum values they represent. The box has no parent here; the layout it is added to places it
// under the page.
QGroupBox* radioBox(const QString& title, QButtonGroup& group, const QStringList& captions) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (int id = 0; id < captions.size(); ++id) {
        auto* button = new QRadioButton(captions[id]);
        group.addButton(button, id);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

CPropertyRotate::CPropertyRotate(QWidget* parent)
    : BoundPage(u"Rotate"_qs, parent),
      m_angleValue(storedAngle()),
      m_directionValue(GetRotateParameters(kDirection)),
      m_originalValue(GetRotateParameters(kOriginal)),
      m_clear(GetRotateParameters(kClear)),
      m_rect(GetRotateParameters(kRect)),
      m_notShow(GetRotateParameters(kNotShow)),
      m_angle(prefsmith::newNumberEdit()),
      m_direction(new QButtonGroup(this)),
      m_original(new QButtonGroup(this)),
      m_dial(newAngleDial()) {
    auto* clear = new QCheckBox(u"Clear Original Area"_qs);
    auto* rect = new QCheckBox(u"Only Display In Selected Area"_qs);
    auto* notShow = new QCheckBox(u"Do not show this dialogon next time"_qs);

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(u"Angle"_qs));
    angleRow->addWidget(m_angle);
    auto* left = new QVBoxLayout;
    left->addLayout(angleRow);
    left->addWidget(
        radioBox(u"Direction"_qs, *m_direction, {u"clockwise"_qs, u"counter-clockwise"_qs}));
    left->addWidget(m_dial, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(radioBox(u"Center"_qs, *m_original,
                              {u"Rectangle Center"_qs, u"Mouse Point"_qs, u"Rectangle LeftTop"_qs,
                               u"Rectangle LeftBottom"_qs}));
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    for (QCheckBox* box : {clear, rect, notShow}) {
        layout->addWidget(box);
    }

    // The integer members are bound first, then show() brings their values into the controls.
    // turnDial comes separately because the dial is not among the bindings.
    m_bindings.number(m_angle, m_angleValue);
    m_bindings.check(clear, m_clear);
    m_bindings.check(rect, m_rect);
    m_bindings.check(notShow, m_notShow);
    m_bindings.radios(m_direction, m_directionValue);
    m_bindings.radios(m_original, m_originalValue);
    m_bindings.show();
    turnDial();

    // Connected after the first show(), so filling the controls above cannot run these handlers.
    // Direction and angle have handlers of their own because both also move the dial.
    prefsmith::PageBindings::onChange(m_direction, [this] { OnClockClicked(); });
    prefsmith::PageBindings::onChange(m_angle, [this] { OnAngleChange(); });
    connect(m_dial, &CRoundSliderCtrl::positionMoved, this, &CPropertyRotate::OnDialMoved);
    prefsmith::PageBindings::onChange({m_original, clear, rect, notShow}, [this] { OnChange(); });
}

void CPropertyRotate::OnInitDialog() {
    prefsmith::translateCaptions(*this);
}

CPropertyRotate::DirectionType CPropertyRotate::GetDirection(int direction) {
    return direction == 0 ? Clockwise : CounterClockwise;
}

CPropertyRotate::DirectionType CPropertyRotate::GetDirection() const {
    return GetDirection(m_directionValue);
}

// The range test relies on the enum values 0 to 2 being consecutive. An enumerator added after
// RectangleLeftBottom would need this test changed, or it would read as RectangleLeftBottom.
CPropertyRotate::OriginalType CPropertyRotate::GetOriginal(int original) {
    return original >= RectangleCenter && original <= RectangleLeftTop
               ? static_cast<OriginalType>(original)
               : RectangleLeftBottom;
}

CPropertyRotate::OriginalType CPropertyRotate::GetOriginal() const {
    return GetOriginal(m_originalValue);
}

// The number stays and the knob moves: at 30, clockwise puts the knob at one o'clock,
// counter-clockwise at five.
void CPropertyRotate::OnClockClicked() {
    OnChange();
    turnDial();
}

// Relies on m_angleValue being current once OnChange has run. SetPos sends no signal, so this does
// not come back through OnDialMoved.
void CPropertyRotate::OnAngleChange() {
    OnChange();
    m_dial->SetPos(m_angleValue % handykit::kFullTurn);
}

// Dragging shows the angle without marking the page: the edit's own handler
// stays quiet while the page writes it.
void CPropertyRotate::OnDialMoved(int position) {
    // The dragged angle is kept in the working copy, which is what OnApply writes.
    m_angleValue = position;
    m_bindings.show();
}

void CPropertyRotate::turnDial() {
    turnAngleDial(*m_dial, GetDirection() == Clockwise, m_angleValue);
}

// Checks nothing and never refuses. The angle is written as it stands in m_angleValue; reduction
// to one turn happens when it is read and when it is shown on the dial.
bool CPropertyRotate::OnApply() {
    SetRotateParameters(kAngle, m_angleValue);
    SetRotateParameters(kDirection, m_directionValue);
    SetRotateParameters(kOriginal, m_originalValue);
    SetRotateParameters(kClear, m_clear);
    SetRotateParameters(kRect, m_rect);
    SetRotateParameters(kNotShow, m_notShow);
    return true;
}

}  // namespace prefsmith
