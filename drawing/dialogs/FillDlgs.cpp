/*
 * Builds the option dialogs of the fill, fill copy, row fill and border tools in code, without
 * form files. A constructor lays out its widgets, ties them to the int fields of an options struct
 * through m_bindings, and calls show() once the bindings are registered. The handlers of the fill
 * dialog call read() before they look at m_options, because the struct lags behind the widgets
 * until then. The fill and border dialogs can refuse a value, so they override Apply() and go
 * through CheckAndSave; the other two have no check and derive from UncheckedDialog.
 */
#include "drawing/dialogs/FillDlgs.h"

#include "drawing/dialogs/ColorIcon.h"
#include "drawing/view/NetworkView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

// Side of the border colour button's icon, in pixels.
constexpr int kFillIconSide = 24;

// The binding holds on to `field`, since show() and read() are later called without arguments, so
// `field` must be a member that lives as long as the dialog's bindings, not a local.
QCheckBox* boundCheck(const QString& text, prefsmith::PageBindings& bindings, int& field,
                      QBoxLayout& into) {
    auto* box = new QCheckBox(text);
    bindings.check(box, field);
    into.addWidget(box);
    return box;
}

// What both fills take in: cells of the picked colour only, only the area
// connected to the pick, and cells of colour 0.
void addTakenCells(prefsmith::PageBindings& bindings, int& byColor, int& connect, int& zero,
                   QBoxLayout& into) {
    boundCheck(u"By Color"_qs, bindings, byColor, into);
    boundCheck(u"Connect Area"_qs, bindings, connect, into);
    boundCheck(u"Fill Color 0"_qs, bindings, zero, into);
}

}  // namespace

// The tip icons are kept in a member, so the handlers can redraw the icon without asking the view
// again.
CFillDlg::CFillDlg(CNetworkView& owner)
    : ToolDialog(u"Fill"_qs, &owner),
      m_options(FillOptions::Load()),
      m_tipIcons(owner.GetTipIconList()),
      m_borderColor(NamedNumberEdit(u"borderColor"_qs)),
      m_icon(new QPushButton) {
    auto* content = new QVBoxLayout;
    addTakenCells(m_bindings, m_options.byColor, m_options.connect, m_options.zero, *content);
    // Kept in a member because a change handler is attached to it below; the other check boxes
    // need no handler and are reached through their bindings alone.
    m_enableBorderColor =
        boundCheck(u"Enable Border Color"_qs, m_bindings, m_options.enableBorderColor, *content);
    m_enableBorderColor->setObjectName(u"enableBorderColor"_qs);
    m_icon->setObjectName(u"icon"_qs);
    m_icon->setIconSize({kFillIconSide, kFillIconSide});
    auto* colour = new QHBoxLayout;
    colour->addWidget(m_borderColor, 1);
    colour->addWidget(m_icon);
    content->addLayout(colour);
    setContent(content);

    m_bindings.number(m_borderColor, m_options.borderColor);
    m_bindings.show();
    // Both handlers are attached after show(), so filling in the loaded values does not run them;
    // OnInitDialog() brings the controls into step instead.
    prefsmith::PageBindings::onChange(m_enableBorderColor, [this] { OnEnableBorderColor(); });
    prefsmith::PageBindings::onChange(m_borderColor, [this] { OnBorderColorChange(); });
}

// Runs the check box handler once by hand, so that the colour edit, its button and the icon match
// the loaded options before the user changes anything.
void CFillDlg::OnInitDialog() {
    OnEnableBorderColor();
}

// The icon is redrawn here as well as on a colour change, which lets OnInitDialog() use this one
// handler for the whole starting state.
void CFillDlg::OnEnableBorderColor() {
    m_bindings.read();
    const bool enabled = m_options.enableBorderColor != 0;
    m_borderColor->setEnabled(enabled);
    m_icon->setEnabled(enabled);
    SetColorIcon(*m_icon, m_options.borderColor, m_tipIcons);
}

void CFillDlg::OnBorderColorChange() {
    m_bindings.read();
    SetColorIcon(*m_icon, m_options.borderColor, m_tipIcons);
}

// FillOptions::Field has a single value, so the refused field needs no test: it is the border
// colour edit. A second field would need a real choice here.
bool CFillDlg::Apply() {
    return CheckAndSave(m_options, [this](FillOptions::Field) { return m_borderColor; });
}

CFillCopyDlg::CFillCopyDlg(QWidget* parent) : UncheckedDialog(u"Fill Copy"_qs, parent) {
    // The order of the labels matters: the direction is stored as the radio's index, so Left Down
    // is 1 and Mouse Point is 6. Moving a label would change the meaning of settings already
    // stored.
    QButtonGroup* directions = newRadios({u"Left Up", u"Left Down", u"Right Up", u"Right Down",
                                          u"Top Center", u"Bottom Center", u"Mouse Point"});
    auto* content = new QVBoxLayout;
    content->addWidget(RadioBox(u"Direction"_qs, *directions, 2));
    addTakenCells(m_bindings, m_options.byColor, m_options.connect, m_options.zero, *content);
    setContent(content);
    m_bindings.radios(directions, m_options.direction);
    m_bindings.show();
}

CFillOneCircleDlg::CFillOneCircleDlg(QWidget* parent) : UncheckedDialog(u"Fill Row"_qs, parent) {
    // The ids are the values of the Row key.
    auto* ways = new QButtonGroup(this);
    auto* rows = new QRadioButton(u"row"_qs);
    auto* cols = new QRadioButton(u"col"_qs);
    cols->setObjectName(u"col"_qs);
    // Load() turns a nonzero Row value into 1, so a button matches whatever is stored: a stored 5
    // selects "row".
    ways->addButton(rows, 1);
    ways->addButton(cols, 0);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rows);
    radios->addWidget(cols);
    auto* content = new QVBoxLayout;
    content->addLayout(radios);
    boundCheck(u"Fill One Circle"_qs, m_bindings, m_options.fillOneCircle, *content);
    boundCheck(u"By Color"_qs, m_bindings, m_options.byColor, *content);
    setContent(content);
    m_bindings.radios(ways, m_options.row);
    m_bindings.show();
}

CBorderDlg::CBorderDlg(QWidget* parent)
    : ToolDialog(u"Border"_qs, parent),
      m_options(BorderOptions::Load()),
      m_width(NamedNumberEdit(u"width"_qs)) {
    auto* content = new QVBoxLayout;
    boundCheck(u"Outer Border"_qs, m_bindings, m_options.outer, *content);
    boundCheck(u"Current Place"_qs, m_bindings, m_options.currentPlace, *content);
    auto* width = new QHBoxLayout;
    width->addWidget(new QLabel(u"Border Width"_qs));
    width->addWidget(m_width, 1);
    content->addLayout(width);
    setContent(content);
    m_bindings.number(m_width, m_options.width);
    m_bindings.show();
}

// The width is the one value BorderOptions::Check() can refuse, so its edit is the answer for
// whatever field is passed.
bool CBorderDlg::Apply() {
    return CheckAndSave(m_options, [this](BorderOptions::Field) { return m_width; });
}

}  // namespace sketchkit
