/*
 * Builds the form of a machine description and reads the edited values back out of it. The
 * constructor fills each control from the given description, leaves the head, width and needles
 * per inch open to editing and disables the rest. Info() starts from the stored copy and
 * overwrites just those three fields, so the disabled controls are for display and never read.
 */
#include "flatmachine/FlatMachineInfoDlg.h"

#include "language/LanguageHelper.h"
#include "settings/pages/PropertyMachineType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

namespace velmar {
namespace {

using Field = tagFlatMachineInfo::Field;

QComboBox* Choices(std::initializer_list<const char16_t*> items, int index, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (const char16_t* item : items) {
        combo->addItem(Translated(item));
    }
    // Set after the items are in, since an index can only select an item that already exists.
    combo->setCurrentIndex(index);
    return combo;
}

QLineEdit* Number(int value, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    // The validator limits typing to 0 to 99999, but it still lets the field be emptied, which is
    // why NumberOf needs a fallback.
    edit->setValidator(new QIntValidator(0, 99999, edit));
    return edit;
}

QCheckBox* Flag(const char16_t* label, int value, QWidget* parent) {
    auto* check = new QCheckBox(Translated(label), parent);
    check->setChecked(value != 0);
    check->setEnabled(false);
    return check;
}

QWidget* ReadOnly(QWidget* control) {
    control->setEnabled(false);
    return control;
}

int NumberOf(const QLineEdit& edit, int kept) {
    bool ok = false;
    // Empty text fails to convert and yields `kept`; a typed 0 converts and is taken as 0.
    const int value = edit.text().toInt(&ok);
    return ok ? value : kept;
}

}  // namespace

CFlatMachineInfoDlg::CFlatMachineInfoDlg(const tagFlatMachineInfo& info, int machineId,
                                         QWidget* parent)
    : QWidget(parent),
      m_info(info),
      m_machineId(machineId),
      m_head(Choices({u"Big", u"Small"}, info[Field::SmallHead], this)),
      m_width(Number(info[Field::BedWidth], this)),
      m_needles(Number(info[Field::NeedlesPerInch], this)) {
    auto* form = new QFormLayout(this);
    form->addRow(
        Translated(u"System Number"),
        ReadOnly(Number(prefsmith::CPropertyMachineType::GetSystemNumber(info[Field::SystemKind]),
                        this)));
    // Kinds are stored from 1 but combo items count from 0, so the default kind 2 selects index 1,
    // "Base Type".
    form->addRow(Translated(u"Type"), ReadOnly(Choices({u"Simple Type", u"Base Type"},
                                                       info[Field::MachineKind] - 1, this)));
    form->addRow(Flag(u"Pull Board", info[Field::PullBoard], this));
    form->addRow(Flag(u"Jacquard Affix", info[Field::Jacquard], this));
    form->addRow(Flag(u"Gloves", info[Field::Gloves], this));
    form->addRow(Translated(u"Machine Head"), m_head);
    form->addRow(Translated(u"Width"), m_width);
    form->addRow(Translated(u"Needles/inch"), m_needles);
    form->addRow(Translated(u"Safe Needles"), ReadOnly(Number(info[Field::SafeNeedles], this)));
}

tagFlatMachineInfo CFlatMachineInfoDlg::Info() const {
    // Starting from the full copy carries the note and the fields without an editable control
    // through unchanged.
    tagFlatMachineInfo info = m_info;
    info[Field::SmallHead] = m_head->currentIndex();
    info[Field::BedWidth] = NumberOf(*m_width, info[Field::BedWidth]);
    info[Field::NeedlesPerInch] = NumberOf(*m_needles, info[Field::NeedlesPerInch]);
    return info;
}

}  // namespace velmar
