/*
 * Builds the settings page for section numbers, build switches and yarn carriers from one table of
 * keyed rows, and adds eight boxes for the other yarns by hand. The rows go by their keys in the
 * shared settings record, while the boxes work on m_otherYarns, an unpacked copy of one mask
 * value. That copy has to be kept in step: it is unpacked on construction and after a reset to
 * defaults, and packed again in OnApply before the base class runs. ApplyOneYarnRule follows the
 * record and decides which of two yarn switches can be used.
 */
#include "flatmachine/craft/CraftCxSectionPage.h"

#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

using prefsmith::ControlKind;
using prefsmith::KeyedControl;

// The values index the list of forms that AddRows returns, so SectionFrameCount has to stay last
// to give the number of forms.
enum SectionFrame {
    SectionsLeft,
    SectionsRight,
    BuildSwitches,
    YarnCarriers,
    YarnSwitches,
    SectionFrameCount
};

// Each row gives the control's kind, its settings key, its caption and the form it belongs to. The
// OtherYarns key has no row, because its value is a mask shown as eight boxes. A key added here
// also has to be in the Section list of CraftCxPageKeys, or loading, saving and resetting that
// page would pass it over.
constexpr KeyedControl kSectionRows[] = {
    {ControlKind::Number, 99, u"Bird Eyes", SectionsLeft},
    {ControlKind::Number, 100, u"Full Needle", SectionsLeft},
    {ControlKind::Number, 101, u"Split Yarn", SectionsLeft},
    {ControlKind::Number, 102, u"Main Yarn", SectionsLeft},
    {ControlKind::Number, 103, u"Main Racing", SectionsLeft},
    {ControlKind::Number, 104, u"Ribbing Knit", SectionsLeft},
    {ControlKind::Number, 105, u"Transition Yarn", SectionsLeft},
    {ControlKind::Number, 106, u"Body", SectionsLeft},
    {ControlKind::Number, 107, u"Clip Insert", SectionsLeft},
    {ControlKind::Number, 108, u"Auto Insert", SectionsLeft},
    {ControlKind::Number, 109, u"Neck", SectionsLeft},
    {ControlKind::Number, 110, u"Fall", SectionsRight},
    {ControlKind::Number, 111, u"C-Neck", SectionsRight},
    {ControlKind::Number, 112, u"Fall 2", SectionsRight},
    {ControlKind::Number, 113, u"Cotton Yarn", SectionsRight},
    {ControlKind::Number, 114, u"Jacquard Tuck", SectionsRight},
    {ControlKind::Number, 115, u"Yarn In/Out", SectionsRight},
    {ControlKind::Number, 116, u"Tie", SectionsRight},
    {ControlKind::Number, 117, u"Turn Needle", SectionsRight},
    {ControlKind::Number, 118, u"Partical Color", SectionsRight},
    {ControlKind::Number, 119, u"Single->Jacquard", SectionsRight},
    {ControlKind::Check, 120, u"Build Base Section", BuildSwitches},
    {ControlKind::Check, 121, u"Build Function Line", BuildSwitches},
    {ControlKind::Check, 122, u"Build Rubbish", BuildSwitches},
    {ControlKind::Check, 123, u"Custom Section Value", BuildSwitches},
    {ControlKind::Number, 124, u"Rubbish Yarn 1", YarnCarriers},
    {ControlKind::Number, 125, u"Main Yarn 2", YarnCarriers},
    {ControlKind::Number, 126, u"Main Yarn 1", YarnCarriers},
    {ControlKind::Number, 127, u"Rubbish Yarn V", YarnCarriers},
    {ControlKind::Number, 128, u"Rubbish Yarn 2", YarnCarriers},
    {ControlKind::Number, 129, u"Split Yarn", YarnCarriers},
    {ControlKind::Number, 130, u"Ribbing Yarn 2", YarnCarriers},
    {ControlKind::Number, 131, u"Lycar Yarn", YarnCarriers},
    {ControlKind::Check, 132, u"Auto Knit Yarn 8", YarnSwitches},
    {ControlKind::Check, 133, u"Yarn 2# is Left", YarnSwitches},
    {ControlKind::Check, CraftCxOneYarn, u"Use One Yarn", YarnSwitches},
    {ControlKind::Check, CraftCxYarnCross, u"Yarn cross-use", YarnSwitches},
    {ControlKind::Check, 136, u"v-neck one yarn", YarnSwitches},
    {ControlKind::Check, 137, u"Rubbish Yarn Out", YarnSwitches},
    {ControlKind::Check, 138, u"Tie, Yarn Out", YarnSwitches},
};

constexpr int kSingleSystemSetting = 1;

}  // namespace

// The machine's system is read once here, so a change to that setting while the page exists does
// not reach ApplyOneYarnRule.
CCraftCxSectionPage::CCraftCxSectionPage(tagCraftCxSettings& settings, QWidget* parent)
    : CCraftCxKeyedPage(u"Yarn && Section"_qs, CraftCxPage::Section, settings, parent),
      m_otherYarns(OtherYarnsOfMask(settings[CraftCxOtherYarns])),
      m_bOneSystem(GetVelmarParameters(VelmarSystem) == kSingleSystemSetting) {
    const std::vector<QFormLayout*> forms = AddRows(kSectionRows, SectionFrameCount);
    auto* sections = new QGroupBox(u"Section"_qs);
    auto* sectionGrid = new QGridLayout(sections);
    sectionGrid->addLayout(forms[SectionsLeft], 0, 0);
    sectionGrid->addLayout(forms[SectionsRight], 0, 1);
    // Row 1, spanning both columns, so the switches lie below the two lists of section numbers.
    sectionGrid->addLayout(forms[BuildSwitches], 1, 0, 1, 2);
    auto* yarns = new QGroupBox(u"Yarn"_qs);
    auto* yarnColumns = new QHBoxLayout(yarns);
    yarnColumns->addLayout(forms[YarnCarriers]);
    yarnColumns->addLayout(forms[YarnSwitches]);

    auto* right = new QVBoxLayout;
    right->addWidget(yarns);
    right->addWidget(MakeOtherYarnsGroup());
    right->addWidget(&DefaultButton(), 0, Qt::AlignLeft);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sections, 0, Qt::AlignTop);
    // The groups are made without a parent; Qt makes them children of this page when its layout
    // takes them, and the page then owns them.
    layout->addLayout(right);
    layout->addStretch(1);
    // Comes after MakeOtherYarnsGroup, so that the eight boxes are already bound when the values
    // are shown.
    m_bindings.show();
}

QWidget* CCraftCxSectionPage::MakeOtherYarnsGroup() {
    auto* group = new QGroupBox(u"Other Yarns"_qs);
    auto* row = new QHBoxLayout(group);
    for (int index = 0; index < kOtherYarnBoxes; ++index) {
        auto* box = new QCheckBox(QString::number(index + 1));
        // Each box is bound to its own element of the member array. OnDefaultValue assigns new
        // contents to that array in place, so the elements stay where they are.
        m_bindings.check(box, m_otherYarns[static_cast<std::size_t>(index)]);
        prefsmith::PageBindings::onChange(box, [this] { OnChange(); });
        m_otherYarnBoxes[static_cast<std::size_t>(index)] = box;
        row->addWidget(box);
    }
    return group;
}

void CCraftCxSectionPage::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    // Needed once at the start, since OnRowChanged applies the rule only after a row has changed.
    ApplyOneYarnRule();
}

// On a one-system machine both switches are disabled. Otherwise "Use One Yarn" is enabled, and
// "Yarn cross-use" is enabled while the record holds 0 for it. Only the enabled state changes: a
// disabled switch keeps its value in the record.
void CCraftCxSectionPage::ApplyOneYarnRule() {
    m_controls.control(CraftCxOneYarn)->setEnabled(!m_bOneSystem);
    m_controls.control(CraftCxYarnCross)
        ->setEnabled(!m_bOneSystem && m_settings[CraftCxOneYarn] == 0);
}

bool CCraftCxSectionPage::OnApply() {
    // Packed before the base class applies the page, which would otherwise find the old mask in
    // the record. The old mask is passed in so that its bits above the eight boxes survive.
    m_settings[CraftCxOtherYarns] = MaskOfOtherYarns(m_settings[CraftCxOtherYarns], m_otherYarns);
    return CCraftCxKeyedPage::OnApply();
}

void CCraftCxSectionPage::OnDefaultValue() {
    CCraftCxKeyedPage::OnDefaultValue();
    // The reset changes the record but not this unpacked copy, so the copy is made again before
    // the boxes are shown. The rule comes last because the defaults may have changed "Use One
    // Yarn".
    m_otherYarns = OtherYarnsOfMask(m_settings[CraftCxOtherYarns]);
    m_bindings.show();
    ApplyOneYarnRule();
}

}  // namespace velmar
