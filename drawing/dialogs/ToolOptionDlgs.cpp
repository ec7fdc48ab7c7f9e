/*
 * Builds the option dialogs, each from the same steps: create the controls, lay them out through
 * setContent, bind them to the fields of m_options and show the values. The base class has loaded
 * m_options before a constructor body here runs, and its Apply reads the bindings and saves on OK.
 * The curve dialog alone puts off showing its value until OnInitDialog, when its list has entries.
 */
#include "drawing/dialogs/ToolOptionDlgs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

// Rows of a label and its edit, each edit named as given.
struct LabelledEdit {
    QString label;
    QLineEdit* edit;
    QString unit = {};
};

QGridLayout* labelledEdits(std::initializer_list<LabelledEdit> rows) {
    auto* grid = new QGridLayout;
    int row = 0;
    for (const LabelledEdit& entry : rows) {
        grid->addWidget(new QLabel(entry.label), row, 0);
        grid->addWidget(entry.edit, row, 1);
        // Without a unit the third column of the row stays empty.
        if (!entry.unit.isEmpty()) {
            grid->addWidget(new QLabel(entry.unit), row, 2);
        }
        ++row;
    }
    return grid;
}

QLineEdit* named(QLineEdit* edit, const QString& name) {
    edit->setObjectName(name);
    return edit;
}

}  // namespace

CCurveDlg::CCurveDlg(QWidget* parent) : UncheckedDialog(u"Curve"_qs, parent) {
    auto* modes = new QComboBox;
    modes->setObjectName(u"mode"_qs);
    auto* content = new QGridLayout;
    content->addWidget(new QLabel(u"Curve Mode"_qs), 0, 0);
    content->addWidget(modes, 0, 1);
    setContent(content);
    // Only the binding is made here. The list has no entries yet, so an index shown now would
    // select nothing.
    m_bindings.index(modes, m_options.mode);
}

// The list is filled before the stored mode is shown; a mode it does not
// hold shows no choice and is kept.
void CCurveDlg::OnInitDialog() {
    // The list is found by the object name set in the constructor, so the two names must stay
    // equal. The search works because setContent has made the list a child of this dialog.
    auto* modes = findChild<QComboBox*>(u"mode"_qs);
    prefsmith::fillTranslated(*modes, {u"multipoint"_qs, u"two point"_qs});
    m_bindings.show();
}

CTextDlg::CTextDlg(QWidget* parent) : UncheckedDialog(u"Text"_qs, parent) {
    // The order fixes the ids and so the stored output: 0 for Mouse Point, 1 for Selection, 2 for
    // Paste.
    QButtonGroup* outputs = newRadios({u"Mouse Point", u"Selection", u"Paste"});
    auto* box = new QGroupBox(u"Output"_qs);
    auto* column = new QVBoxLayout(box);
    for (QAbstractButton* button : outputs->buttons()) {
        // Laying the radios out moves them into the box, while the group stays with the dialog and
        // keeps them exclusive.
        column->addWidget(button);
    }
    auto* content = new QVBoxLayout;
    content->addWidget(box);
    setContent(content);
    m_bindings.radios(outputs, m_options.output);
    m_bindings.show();
}

CAirBrushDlg::CAirBrushDlg(QWidget* parent) : UncheckedDialog(u"Air Brush"_qs, parent) {
    QLineEdit* radius = NamedNumberEdit(u"radius"_qs);
    QLineEdit* density = NamedNumberEdit(u"density"_qs);
    setContent(labelledEdits({{u"Radius"_qs, radius}, {u"Density"_qs, density}}));
    // A typed radius or density of 0 is not refused; AirBrushOptions::Save stores it as 1.
    m_bindings.number(radius, m_options.radius);
    m_bindings.number(density, m_options.density);
    m_bindings.show();
}

CRubberDlg::CRubberDlg(QWidget* parent) : UncheckedDialog(u"Rubber"_qs, parent) {
    QLineEdit* radius = NamedNumberEdit(u"radius"_qs);
    setContent(labelledEdits({{u"Radius"_qs, radius}}));
    m_bindings.number(radius, m_options.radius);
    m_bindings.show();
}

CSelectDlg::CSelectDlg(QWidget* parent) : UncheckedDialog(u"Selection"_qs, parent) {
    // Plain edits are used because densities carry a decimal point, which a digits-only edit would
    // not take.
    QLineEdit* vert = named(new QLineEdit, u"vert"_qs);
    QLineEdit* horz = named(new QLineEdit, u"horz"_qs);
    setContent(labelledEdits({{u"Density Vert"_qs, vert, u"rows/10cm"_qs},
                              {u"Density Horz"_qs, horz, u"needles/10cm"_qs}}));
    // The fields hold the text as typed. It becomes a number only when the options are saved.
    m_bindings.text(vert, m_options.vert);
    m_bindings.text(horz, m_options.horz);
    m_bindings.show();
}

}  // namespace sketchkit
