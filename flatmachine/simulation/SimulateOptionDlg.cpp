/*
 * Shows the stored SimulateKnit parameters in a dialog and writes them back when it is accepted.
 * The constructor fills the widgets and keeps two maps from parameter key to widget, which accept
 * walks to save the check boxes and colours. Until then the widgets hold the only copy of the
 * edits, so closing the dialog any other way leaves the parameters alone. The stop table button is
 * the exception: it goes straight to the machine object.
 */
#include "flatmachine/simulation/SimulateOptionDlg.h"

#include "flatmachine/VelmarType.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/pages/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace velmar {
namespace {

struct KeyText {
    int key;
    const char16_t* text;
};

// The position is the stored value: "Mini Icon" is item 2, is saved as 2 and selects row 2 of the
// metrics table, so the order must not change.
constexpr std::array<const char16_t*, 4> kIconSizes{u"Big Icon", u"Small Icon", u"Mini Icon",
                                                    u"Tiny Icon"};

// The constructor builds a box for each entry and accept saves it through m_checks, so a new
// on/off parameter needs only a line here.
constexpr std::array<KeyText, 4> kCheckBoxes{{
    {SimulateKnitYarnColor, u"Enable Yarn Color"},
    {SimulateKnitFrontRocking, u"Front Rocking"},
    {SimulateKnitDisplayOld, u"Display Old Circle"},
    {SimulateKnitDisplayYarnStop, u"Display All Yarn Stop Point"},
}};

// Laid out down two columns of seven.
constexpr std::array<KeyText, 14> kColorButtons{{
    {SimulateKnitCircleFore, u"New Circle"},
    {SimulateKnitCircleOld, u"Old Circle"},
    {SimulateKnitTransfer, u"Transfer"},
    {SimulateKnitKick, u"Kick Yarn"},
    {SimulateKnitOverlap, u"Overlap"},
    {SimulateKnitBackground, u"Background Color"},
    {SimulateKnitPressure, u"Pressure Needle"},
    {SimulateKnitSelected, u"Selected"},
    {SimulateKnitError, u"Error"},
    {SimulateKnitStop1, u"Start Stop Point"},
    {SimulateKnitStop2, u"End Stop Point"},
    {SimulateKnitStop3, u"Real Stop Point"},
    {SimulateKnitRocking, u"Rocking Board"},
    {SimulateKnitAdd, u"Add Needle"},
}};
// With 7 rows the 14 entries fill two pairs of label and button columns; fewer rows would start a
// third pair at grid column 6.
constexpr int kColorRows = 7;
constexpr int kColumnGap = 12;

constexpr int kLastIconSize = static_cast<int>(kIconSizes.size()) - 1;
// Keeps the three colour bytes and drops the top one: a stored -1 is 0xFFFFFFFF and becomes
// 0x00FFFFFF.
constexpr std::uint32_t kColorBits = 0x00FFFFFF;
constexpr int kSimulateNumberWidth = 60;

// A number edit showing the key's value, brought within the field's bounds:
// the settings file is the user's to edit.
QLineEdit* NumberEdit(int key, int minimum, int maximum, QWidget* parent) {
    // A stored 0 in a field of 1 to 999 is shown as 1. Because the text is always a plain number
    // within bounds, the constructor can parse it back without a check.
    auto* edit = new QLineEdit(
        QString::number(std::clamp(GetSimulateKnitParameters(key), minimum, maximum)), parent);
    edit->setFixedWidth(kSimulateNumberWidth);
    return edit;
}

// Accepts surrounding blanks and both bounds themselves. Empty text, letters and numbers too large
// for an int give no value.
std::optional<int> NumberIn(const QLineEdit& edit, int minimum, int maximum) {
    bool number = false;
    // toInt returns 0 on failure, and 0 is a valid stop distance, so the flag has to tell the two
    // apart.
    const int value = edit.text().trimmed().toInt(&number);
    if (!number || value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// m_shownStopFix is parsed from m_stopFix, so it must stay declared after it in the class: members
// are initialised in declaration order. The child widgets belong to Qt's parent tree and are never
// deleted here.
CSimulateOptionDlg::CSimulateOptionDlg(CVelmarType& machine, QWidget* parent)
    : QDialog(parent),
      m_machine(machine),
      m_icon(new QComboBox(this)),
      m_horz(NumberEdit(SimulateKnitHorz, kMinStep, kMaxStep, this)),
      m_vert(NumberEdit(SimulateKnitVert, kMinStep, kMaxStep, this)),
      m_fixed(new QRadioButton(Translated(u"Fixed"), this)),
      m_settings(new QRadioButton(Translated(u"Settings"), this)),
      m_stopFix(NumberEdit(SimulateKnitYarnStopFix, 0, kMaxStopDistance, this)),
      m_stopTable(new QPushButton(u"..."_qs, this)),
      m_shownStopFix(m_stopFix->text().toInt()) {
    setWindowTitle(Translated(u"option settings"));

    for (const char16_t* size : kIconSizes) {
        m_icon->addItem(Translated(size));
    }
    // An index outside the list would leave the combo box with no selection, and accept would then
    // save -1.
    m_icon->setCurrentIndex(
        std::clamp(GetSimulateKnitParameters(SimulateKnitIcon), 0, kLastIconSize));
    // One form, so that the icon list and the number edits line up.
    auto* form = new QFormLayout;
    form->addRow(Translated(u"Icon"), m_icon);
    for (const KeyText& check : kCheckBoxes) {
        auto* box = new QCheckBox(Translated(check.text), this);
        box->setChecked(GetSimulateKnitParameters(check.key) != 0);
        m_checks.emplace(check.key, box);
        form->addRow(box);
    }
    form->addRow(Translated(u"Left Right Number"), m_horz);
    form->addRow(Translated(u"Up Down Number"), m_vert);
    auto* options = new QVBoxLayout;
    options->addLayout(form);
    options->addWidget(BuildYarnStopGroup());
    options->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(options);
    columns->addWidget(BuildCircleLoopGroup(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

QGroupBox* CSimulateOptionDlg::BuildYarnStopGroup() {
    auto* group = new QGroupBox(Translated(u"Yarn Stop Point"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_fixed, 0, 0);
    grid->addWidget(m_stopFix, 0, 1);
    grid->addWidget(m_settings, 1, 0);
    grid->addWidget(m_stopTable, 1, 1);
    grid->setColumnStretch(2, 1);
    m_stopTable->setFixedWidth(kSimulateNumberWidth);

    (GetSimulateKnitParameters(SimulateKnitYarnStop) != 0 ? m_settings : m_fixed)->setChecked(true);
    // The radio was set before the signal is connected, so the initial enabling needs this direct
    // call.
    ShowStopModeEnabling();
    // One radio's signal is enough: the two share a parent and exclude each other, so each switch
    // of mode toggles m_fixed.
    connect(m_fixed, &QRadioButton::toggled, this, &CSimulateOptionDlg::ShowStopModeEnabling);
    connect(m_stopTable, &QPushButton::clicked, this,
            [this] { m_machine.EditYarnStopTable(this); });
    return group;
}

QGroupBox* CSimulateOptionDlg::BuildCircleLoopGroup() {
    auto* group = new QGroupBox(Translated(u"Circle Loop"), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < static_cast<int>(kColorButtons.size()); ++i) {
        const KeyText& entry = kColorButtons[static_cast<std::size_t>(i)];
        auto* button = new prefsmith::CColorButton(group);
        button->SetButtonColor(static_cast<std::uint32_t>(GetSimulateKnitParameters(entry.key)) &
                               kColorBits);
        // The chosen colour stays in the button until accept reads it with GetButtonColor.
        connect(button, &prefsmith::CColorButton::clicked, button,
                &prefsmith::CColorButton::ChooseColor);
        m_colors.emplace(entry.key, button);
        // Each column of entries takes three grid columns: label, button, gap. Entry 9, "Start
        // Stop Point", has 9 / 7 * 3 = 3 and 9 % 7 = 2, so its label is at row 2, column 3 and its
        // button at column 4.
        const int column = i / kColorRows * 3;
        grid->addWidget(new QLabel(Translated(entry.text), group), i % kColorRows, column);
        grid->addWidget(button, i % kColorRows, column + 1);
    }
    // A gap between the two columns of pairs.
    grid->setColumnMinimumWidth(2, kColumnGap);
    return group;
}

void CSimulateOptionDlg::ShowStopModeEnabling() {
    m_stopFix->setEnabled(m_fixed->isChecked());
    m_stopTable->setEnabled(m_settings->isChecked());
}

// On failure `number` is left as it was, and the field gets the focus with its text selected,
// ready to be typed over.
bool CSimulateOptionDlg::ReadNumber(QLineEdit& edit, int minimum, int maximum, int& number) {
    if (const std::optional<int> value = NumberIn(edit, minimum, maximum)) {
        number = *value;
        return true;
    }
    prefsmith::Message(
        CLanguageHelper::GetLangString(u"Please enter an integer between %1 and %2."_qs)
            .arg(minimum)
            .arg(maximum));
    edit.setFocus();
    edit.selectAll();
    return false;
}

// Returning before QDialog::accept keeps the dialog open. All number fields are checked before the
// first write, so a bad one never leaves the parameters half saved.
void CSimulateOptionDlg::accept() {
    int horz = 0;
    int vert = 0;
    // The || stops at the first bad field, so the user sees one message at a time.
    if (!ReadNumber(*m_horz, kMinStep, kMaxStep, horz) ||
        !ReadNumber(*m_vert, kMinStep, kMaxStep, vert)) {
        return;
    }
    // The greyed distance of the "Settings" mode cannot be corrected, so it
    // is only taken when it is sound.
    int stopFix = m_shownStopFix;
    if (m_fixed->isChecked()) {
        if (!ReadNumber(*m_stopFix, 0, kMaxStopDistance, stopFix)) {
            return;
        }
    } else {
        // If the field showed 4 and was left empty before switching to "Settings", the 4 is saved
        // again.
        stopFix = NumberIn(*m_stopFix, 0, kMaxStopDistance).value_or(m_shownStopFix);
    }

    SetSimulateKnitParameters(SimulateKnitHorz, horz);
    SetSimulateKnitParameters(SimulateKnitVert, vert);
    SetSimulateKnitParameters(SimulateKnitIcon, m_icon->currentIndex());
    for (const auto& [key, box] : m_checks) {
        SetSimulateKnitParameters(key, box->isChecked() ? 1 : 0);
    }
    for (const auto& [key, button] : m_colors) {
        SetSimulateKnitParameters(key, static_cast<int>(button->GetButtonColor()));
    }
    SetSimulateKnitParameters(SimulateKnitYarnStop, m_settings->isChecked() ? 1 : 0);
    SetSimulateKnitParameters(SimulateKnitYarnStopFix, stopFix);
    QDialog::accept();
}

}  // namespace velmar
