/*
 * Describes the "Other" page of the craft settings as a table of rows and lays it out in three
 * columns. Each row names a control kind, a key, a label and a frame; the base page turns the rows
 * into bound controls and returns one form per frame. The combos are filled and the values shown
 * only on initialisation, and Apply checks the record before it stores anything.
 */
#include "flatmachine/craft/CraftCxOtherPage.h"

#include "settings/groups/CraftBillSettings.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>

#include <array>

namespace velmar {
namespace {

using prefsmith::ControlKind;
using prefsmith::KeyedControl;

// The values index the forms that AddRows returns, so OtherFrameCount must stay last to give their
// number.
enum OtherFrame { InputModes, KnitModes, Numbers, OtherSwitches, OtherFrameCount };

constexpr std::array<QStringView, 2> kNeedleModes{u"Subtract is plus", u"Add is plus"};
constexpr std::array<QStringView, 2> kRevolutionModes{u"Input rows", u"Input revolutions"};
constexpr std::array<QStringView, 2> kRibbingModes{u"Free ribbing", u"Full ribbing"};
// Entry 0 counts per 10 cm and entry 1 per inch, the same split that ConvertDensities makes on its
// mode.
constexpr std::array<QStringView, 2> kDensityUnits{u"revolution/10 cm", u"revolution/inch"};
// Shares most texts with the C-neck list below but not their positions: "Main Fall" is 6 here and
// 1 there, "Single Needle(1)" is 0 here and 3 there. One list cannot stand in for the other.
constexpr std::array<QStringView, 7> kConvensionModes{
    u"Single Needle(1)",  u"Single Needle(2)", u"Single Needle(3)", u"Double Needles(1)",
    u"Double Needles(2)", u"Skip Needle",      u"Main Fall"};
constexpr std::array<QStringView, 9> kCNeckModes{u"Knit",
                                                 u"Main Fall",
                                                 u"Rubbish Fall",
                                                 u"Single Needle(1)",
                                                 u"Single Needle(2)",
                                                 u"Single Needle(3)",
                                                 u"Double Needles(1)",
                                                 u"Double Needles(2)",
                                                 u"Skip Needle"};
constexpr std::array<QStringView, 3> kKnitModes{u"Foreground Knit", u"Background Knit", u"Ribbing"};
constexpr std::array<QStringView, 3> kRubbishModes{u"Direction Knit", u"Add Needle Knit(1)",
                                                   u"Add Needle Knit(2)"};
// Colour numbers, the same in every language.
constexpr std::array<QStringView, 2> kDoubleRibbingColors{u"1", u"8"};
// Serves four rows, the neck and body needle modes (2) and (3); a change here reaches them all.
// Key 0 has the separate list kNeedleModes.
constexpr std::array<QStringView, 2> kNeedleModes3{u"Ladder", u"Common"};
constexpr std::array<QStringView, 4> kAddNeedleModes{u"Yarn Direction", u"Hide One Times(1)",
                                                     u"Hide One Times(2)", u"Hide Two Times"};
constexpr std::array<QStringView, 5> kRubbishStarts{u"Fore/Back Knit", u"Common Knit", u"1x1 Knit",
                                                    u"Wide Needle Knit", u"Common Knit(2)"};
constexpr std::array<QStringView, 3> kKeepCenters{u"Body Bottom", u"Neck Bottom", u"Clip"};
// The heights are not in numeric order: position 2 is 0 revolution and position 3 is 0.5. Sorting
// them would change what a position means.
constexpr std::array<QStringView, 5> kRaceHeights{
    u"1.5 revolution", u"1 revolution", u"0 revolution", u"0.5 revolution", u"2.5 revolution"};
constexpr std::array<QStringView, 2> kDummyTuckColors{u"Tuck", u"Knit"};
constexpr std::array<QStringView, 3> kNarrowingModes{u"Ignore", u"Left", u"Right"};
constexpr std::array<QStringView, 2> kDummyTuckModes{u"Connect", u"No Connect"};

// Fills the list field that the number and check rows below leave out. The row only refers to the
// items, so a list passed here must live as long as the table, as the constants above do.
constexpr KeyedControl combo(int key, QStringView label, int frame,
                             std::span<const QStringView> items) {
    return {.kind = ControlKind::Combo, .key = key, .label = label, .frame = frame, .items = items};
}

// The key ties a row to its setting, while the place in the table sets the order in which the
// controls are added to their frame. Rows can therefore be moved without touching stored values,
// but a key must not be changed. Combos are shared out ten each to the two mode frames; numbers go
// to Numbers and check boxes to OtherSwitches.
constexpr KeyedControl kOtherRows[] = {
    combo(0, u"Needle Mode", InputModes, kNeedleModes),
    combo(1, u"Revolution Mode", InputModes, kRevolutionModes),
    combo(2, u"Ribbing Mode", InputModes, kRibbingModes),
    combo(3, u"Density Uint", InputModes, kDensityUnits),
    {ControlKind::Number, CraftCxAvailNeedles, u"Avail Needles", Numbers},
    combo(7, u"Convension Mode", InputModes, kConvensionModes),
    {ControlKind::Number, 8, u"Convension Needle", Numbers},
    combo(9, u"C-Neck Mode", InputModes, kCNeckModes),
    {ControlKind::SignedNumber, CraftCxCottons, u"Cotton Number", Numbers},
    {ControlKind::Number, 11, u"Hide Color", Numbers},
    {ControlKind::Number, 12, u"Center Color", Numbers},
    combo(13, u"Knit Mode", InputModes, kKnitModes),
    combo(14, u"Rubbish Mode", InputModes, kRubbishModes),
    combo(15, u"Double Ribbing Color", InputModes, kDoubleRibbingColors),
    combo(16, u"Neck Needle Mode(3)", InputModes, kNeedleModes3),
    combo(17, u"Body Needle Mode(3)", KnitModes, kNeedleModes3),
    combo(18, u"Neck Needle Mode(2)", KnitModes, kNeedleModes3),
    combo(19, u"Body Needle Mode(2)", KnitModes, kNeedleModes3),
    combo(20, u"Add Needle Mode", KnitModes, kAddNeedleModes),
    combo(21, u"Rubbish Start", KnitModes, kRubbishStarts),
    {ControlKind::Check, 22, u"Ribbing Economy", OtherSwitches},
    combo(23, u"Keep Center", KnitModes, kKeepCenters),
    {ControlKind::Check, 24, u"Clip Insert Line", OtherSwitches},
    {ControlKind::Check, 25, u"Split Yarn", OtherSwitches},
    combo(26, u"Race Height", KnitModes, kRaceHeights),
    {ControlKind::Check, 27, u"v-neck mark", OtherSwitches},
    {ControlKind::Number, 28, u"Dummy(tuck) Height", Numbers},
    combo(29, u"Dummy(tuck) Color", KnitModes, kDummyTuckColors),
    {ControlKind::Number, 30, u"Expand Height", Numbers},
    {ControlKind::Check, 31, u"Auto Hide", OtherSwitches},
    {ControlKind::Check, 32, u"v-neck narrowing", OtherSwitches},
    {ControlKind::Number, 33, u"Clip Height(>7G)", Numbers},
    {ControlKind::Number, 34, u"Clip Height(<=7G)", Numbers},
    combo(35, u"Narrowing Mode", KnitModes, kNarrowingModes),
    combo(36, u"Dummy(tuck) Mode", KnitModes, kDummyTuckModes),
    {ControlKind::Check, 37, u"Side Mark", OtherSwitches},
};

}  // namespace

CCraftCxOtherPage::CCraftCxOtherPage(tagCraftCxSettings& settings, QWidget* parent)
    : CCraftCxKeyedPage(u"Other"_qs, CraftCxPage::Other, settings, parent) {
    const std::vector<QFormLayout*> forms = AddRows(kOtherRows, OtherFrameCount);
    // The two mode forms each fill a column over all three rows. The third column stacks the
    // numbers, the switches and the default button, which the base page creates but does not
    // place.
    auto* layout = new QGridLayout(this);
    layout->addLayout(forms[InputModes], 0, 0, 3, 1, Qt::AlignTop);
    layout->addLayout(forms[KnitModes], 0, 1, 3, 1, Qt::AlignTop);
    layout->addLayout(forms[Numbers], 0, 2, Qt::AlignTop);
    layout->addLayout(forms[OtherSwitches], 1, 2, Qt::AlignTop);
    layout->addWidget(&DefaultButton(), 2, 2, Qt::AlignLeft | Qt::AlignBottom);
    // The middle row takes the spare height, which keeps the button at the bottom, and the empty
    // fourth column takes the spare width, which keeps the forms together on the left.
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(3, 1);
}

void CCraftCxOtherPage::OnInitDialog() {
    prefsmith::translateCaptions(*this);
    // Before the values are shown, since a combo without entries has nothing to select.
    m_controls.fillCombos();
    m_bindings.show();
}

bool CCraftCxOtherPage::CheckData() {
    // The check returns a single result, so at most one of the two conditions below fails at a
    // time. Each carries the message and the control it concerns.
    const CraftCxOtherCheck check = CheckCraftCxOther(m_settings);
    return prefsmith::meetsAll({{.met = check != CraftCxOtherCheck::AvailNeedles,
                                 .message = u"please input avail needles"_qs,
                                 .control = m_controls.control(CraftCxAvailNeedles)},
                                {.met = check != CraftCxOtherCheck::Cottons,
                                 .message = u"please input cottons"_qs,
                                 .control = m_controls.control(CraftCxCottons)}});
}

bool CCraftCxOtherPage::OnApply() {
    // A failed check ends the expression, so the base page does not store the keys and Apply
    // reports false.
    return CheckData() && CCraftCxKeyedPage::OnApply();
}

}  // namespace velmar
