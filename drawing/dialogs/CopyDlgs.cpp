/*
 * Builds the option dialogs of three copy tools on one pattern: load the options, lay out the
 * controls, bind them to the option fields and show the values. The bindings then carry values
 * both ways, read() from the controls into the options and show() back again. Apply passes the
 * options to CheckAndSave with a function that names the edit belonging to a refused field. The
 * line dialog also keeps a dial in step with its angle figure, and the batch dialog has two clear
 * buttons that close it without that check.
 */
#include "drawing/dialogs/CopyDlgs.h"

#include "settings/pages/RoundSlider.h"
#include "utility/geometry/Angles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

constexpr int kCounterClockwise = 1;
// These are the values m_nClearSide takes from the clear buttons; its initial 0 stands for
// neither.
constexpr int kClearLeft = -1;
constexpr int kClearRight = 1;
constexpr int kDialSide = 120;

void addLabelled(QGridLayout& grid, int row, const QString& label, QWidget* control) {
    grid.addWidget(new QLabel(label), row, 0);
    grid.addWidget(control, row, 1);
}

}  // namespace

CLineCopyDlg::CLineCopyDlg(QWidget* parent)
    : ToolDialog(u"Line Copy"_qs, parent),
      m_options(LineCopyOptions::Load()),
      m_dial(prefsmith::newAngleDial()),
      m_number(NamedNumberEdit(u"number"_qs)) {
    QButtonGroup* directions = newRadios({u"clockwise", u"counter-clockwise"});
    m_dial->setObjectName(u"dial"_qs);
    m_dial->setFixedSize(kDialSide, kDialSide);
    QLineEdit* angle = NamedNumberEdit(u"angle"_qs);
    auto* figures = new QGridLayout;
    addLabelled(*figures, 0, u"Angle"_qs, angle);
    addLabelled(*figures, 1, u"Number"_qs, m_number);
    auto* left = new QVBoxLayout;
    left->addWidget(RadioBox(u"Direction"_qs, *directions, 1));
    left->addLayout(figures);
    left->addStretch(1);
    auto* content = new QHBoxLayout;
    content->addLayout(left);
    content->addWidget(m_dial);
    setContent(content);

    m_bindings.radios(directions, m_options.direction);
    m_bindings.number(angle, m_options.angle);
    m_bindings.number(m_number, m_options.number);
    // The controls are filled before the change handlers below are attached, so the initial values
    // do not set them off.
    m_bindings.show();
    prefsmith::PageBindings::onChange(directions, [this] { OnDirection(); });
    prefsmith::PageBindings::onChange(angle, [this] { OnAngleChange(); });
    connect(m_dial, &prefsmith::CRoundSliderCtrl::positionMoved, this, &CLineCopyDlg::OnDialMoved);
}

// Brings the dial to the loaded direction and angle, which the constructor has put only into the
// radios and the edit.
void CLineCopyDlg::OnInitDialog() {
    OnDirection();
}

void CLineCopyDlg::OnDirection() {
    m_bindings.read();
    // Any direction other than kCounterClockwise turns the dial clockwise, an unexpected stored
    // value included.
    prefsmith::turnAngleDial(*m_dial, m_options.direction != kCounterClockwise, m_options.angle);
}

void CLineCopyDlg::OnAngleChange() {
    m_bindings.read();
    // Only the dial's position is reduced to one turn: for a typed 450 it goes to 90, while the
    // edit and the option keep 450.
    m_dial->SetPos(m_options.angle % handykit::kFullTurn);
}

// The controls are read first, so that show() does not put older values over a number or direction
// the user has just changed. The angle from the dial then replaces the one read from the edit.
void CLineCopyDlg::OnDialMoved(int angle) {
    m_bindings.read();
    m_options.angle = angle;
    m_bindings.show();
}

bool CLineCopyDlg::Apply() {
    // Number is the only field a line copy check can refuse, so the function ignores its argument.
    return CheckAndSave(m_options, [this](LineCopyOptions::Field) { return m_number; });
}

CMatrixCopyDlg::CMatrixCopyDlg(QWidget* parent)
    : ToolDialog(u"Matrix Copy"_qs, parent),
      m_options(MatrixCopyOptions::Load()),
      m_horz(NamedNumberEdit(u"horz"_qs)),
      m_vert(NamedNumberEdit(u"vert"_qs)) {
    QButtonGroup* directions = newRadios({u"Left Up", u"Right Up", u"Left Down", u"Right Down"});
    auto* counts = new QGroupBox(u"Number"_qs);
    auto* grid = new QGridLayout(counts);
    addLabelled(*grid, 0, u"Horizontal"_qs, m_horz);
    addLabelled(*grid, 1, u"Vertical"_qs, m_vert);
    auto* content = new QHBoxLayout;
    content->addWidget(RadioBox(u"Direction"_qs, *directions, 2));
    content->addWidget(counts);
    setContent(content);
    m_bindings.radios(directions, m_options.direction);
    m_bindings.number(m_horz, m_options.horz);
    m_bindings.number(m_vert, m_options.vert);
    m_bindings.show();
}

// The check can refuse either count, so the function picks the edit that belongs to the refused
// field.
bool CMatrixCopyDlg::Apply() {
    return CheckAndSave(m_options, [this](MatrixCopyOptions::Field field) {
        return field == MatrixCopyOptions::Field::Horz ? m_horz : m_vert;
    });
}

CBatchCopyDlg::CBatchCopyDlg(bool numberEnabled, QWidget* parent)
    : ToolDialog(u"Batch Copy"_qs, parent),
      m_bNumberEnabled(numberEnabled),
      m_options(BatchCopyOptions::Load()),
      m_number(NamedNumberEdit(u"number"_qs)) {
    QLineEdit* times = NamedNumberEdit(u"times"_qs);
    // The batch times are for display only, and BatchCopyOptions::Save does not write them.
    times->setReadOnly(true);
    QPushButton* clearLeft = NamedButton(u"clear left"_qs, u"clearLeft"_qs);
    QPushButton* clearRight = NamedButton(u"clear right"_qs, u"clearRight"_qs);
    auto* figures = new QGridLayout;
    addLabelled(*figures, 0, u"Batch Times"_qs, times);
    addLabelled(*figures, 1, u"Number"_qs, m_number);
    auto* clears = new QHBoxLayout;
    clears->addWidget(clearLeft);
    clears->addWidget(clearRight);
    auto* content = new QVBoxLayout;
    content->addLayout(figures);
    content->addLayout(clears);
    setContent(content);
    m_bindings.number(times, m_options.times);
    m_bindings.number(m_number, m_options.number);
    m_bindings.show();
    connect(clearLeft, &QAbstractButton::clicked, this, [this] { OnClear(kClearLeft); });
    connect(clearRight, &QAbstractButton::clicked, this, [this] { OnClear(kClearRight); });
}

void CBatchCopyDlg::OnInitDialog() {
    // The flag is applied when the dialog initialises, not in the constructor.
    m_number->setEnabled(m_bNumberEnabled);
}

bool CBatchCopyDlg::Apply() {
    return CheckAndSave(m_options, [this](BatchCopyOptions::Field) { return m_number; });
}

// Side and number must be stored before accept(), since the tool reads them once the dialog has
// closed. Calling QDialog::accept by its qualified name goes straight to the base class, so the
// check in Apply is not run from here.
void CBatchCopyDlg::OnClear(int side) {
    m_nClearSide = side;
    m_bindings.read();
    m_options.Save();
    QDialog::accept();
}

}  // namespace sketchkit
