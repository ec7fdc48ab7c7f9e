/*
 * Builds the page of intarsia options from a table of rows and keeps one dependent choice in step
 * with the in mode. The constructor makes a control for each row, connects the in mode combo and
 * then loads the values. After that OnInModeChange runs both when the user picks another mode and
 * when ShowData puts values on the page, and it enables the tuck/knit choice for the tuck modes
 * alone.
 */
#include "flatmachine/compile/CompileIntarsia.h"

#include <QComboBox>
#include <QFormLayout>

namespace velmar {
namespace {

using prefsmith::ControlKind;

// These number the frames in the order the constructor adds them, since a row's frame is used as
// an index into that list of forms.
enum IntarsiaFrame { IntarsiaValues, IntarsiaSwitches };

// Positions are the stored values and do not follow the numbers in the text: Tuck(3) is at 2, and
// Knit(3) at 4.
constexpr std::array<QStringView, 7> kConnectItems{
    u"empty needle",  u"Tuck(1) v",          u"Tuck(3) - v -",         u"Knit(1) o",
    u"Knit(3) - o -", u"Knit,Transfer(1) o", u"Knit,Transfer(3) - o -"};
constexpr std::array<QStringView, 2> kPlaceItems{u"Tuck, Knit", u"Knit, Tuck"};
constexpr std::array<QStringView, 4> kJacquardConnectItems{u"Secondary colors", u"Edge Color",
                                                           u"Main color", u"Last Secondary colors"};
// Order matters beyond the display, because kFirstTuckIn and kLastTuckIn are positions in this
// list. Tuck(1) to Tuck(9) stand at 1 to 9, Knit(1) to Knit(9) at 10 to 18, and Pick at 19.
constexpr std::array<QStringView, 20> kInItems{u"empty needle",
                                               u"Tuck(1) v",
                                               u"Tuck(2) - v",
                                               u"Tuck(3) - v -",
                                               u"Tuck(4) - - v -",
                                               u"Tuck(5) - - v - -",
                                               u"Tuck(6) - - - v - -",
                                               u"Tuck(7) - - - v - - -",
                                               u"Tuck(8) - - - - v - - -",
                                               u"Tuck(9) - - - - v - - - -",
                                               u"Knit(1) o",
                                               u"Knit(2) - o",
                                               u"Knit(3) - o -",
                                               u"Knit(4) - - o -",
                                               u"Knit(5) - - o - -",
                                               u"Knit(6) - - - o - -",
                                               u"Knit(7) - - - o - - -",
                                               u"Knit(8) - - - - o - - -",
                                               u"Knit(9) - - - - o - - - -",
                                               u"Pick"};
constexpr std::array<QStringView, 3> kInTuckKnitItems{u"Ignore", u"Tuck && Knit",
                                                      u"Front/Back Tuck"};
// Position 3 offers the choices of 1 and 2 together.
constexpr std::array<QStringView, 4> kSingleItems{u"none", u"tuck2", u"1x1", u"tuck2, 1x1"};

constexpr OptionKey kInMode{VelmarIntarsiaIn};
constexpr OptionKey kInTuckKnit{VelmarIntarsiaInTuckKnit};
constexpr int kFirstTuckIn = 1;
constexpr int kLastTuckIn = 9;

// The rows appear in this order within their frame. They cover the same fifteen options as
// kIntarsiaKeys, and an option added here needs its key there too. The tuck/knit row has no label
// because it continues the in mode row above it.
constexpr OptionRow kIntarsiaRows[] = {
    {ControlKind::Combo, {VelmarIntarsiaConnect}, u"Connect Mode", IntarsiaValues, kConnectItems},
    {ControlKind::Combo, {VelmarIntarsiaPlace}, u"Connect Order", IntarsiaValues, kPlaceItems},
    {ControlKind::Combo,
     {VelmarIntarsiaJacquardConnect},
     u"Jacquard Connect",
     IntarsiaValues,
     kJacquardConnectItems},
    {ControlKind::Combo, kInMode, u"In Mode", IntarsiaValues, kInItems},
    {ControlKind::Combo, kInTuckKnit, u"", IntarsiaValues, kInTuckKnitItems},
    {ControlKind::Combo, {VelmarIntarsiaSingle}, u"Single Mode", IntarsiaValues, kSingleItems},
    {ControlKind::Number, {VelmarIntarsiaFallInterval}, u"Doffing Interval", IntarsiaValues},
    {ControlKind::Number, {VelmarIntarsiaFallTimes}, u"Doffing Times", IntarsiaValues},
    {ControlKind::Number, {VelmarYarnStayRows}, u"Yarn Stay Rows", IntarsiaValues},
    {ControlKind::Number, {VelmarIntarsiaInMinPin}, u"In Min Pin", IntarsiaValues},
    {ControlKind::Check, {VelmarIntarsiaInSection}, u"In By Section", IntarsiaSwitches},
    {ControlKind::Check, {VelmarIntarsiaJacquardSection}, u"Jacquard By Section", IntarsiaSwitches},
    {ControlKind::Check, {VelmarIntarsiaSpeed}, u"try to speed optimization", IntarsiaSwitches},
    {ControlKind::Check, {VelmarIntarsiaDoubleYarn}, u"Enable Double Yarn", IntarsiaSwitches},
    {ControlKind::Check, {VelmarIntarsiaDiamond}, u"Enable Diamond Intarsia", IntarsiaSwitches},
};

}  // namespace

CCompileIntarsia::CCompileIntarsia(QWidget* parent)
    : CompileOptionPage(u"Intarsia"_qs, kIntarsiaKeys, parent) {
    const std::vector<QFormLayout*> forms = addFrames({QString(), QString()});
    for (const OptionRow& row : kIntarsiaRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    // After the page's own handler, which has taken the new index.
    connect(static_cast<QComboBox*>(Control(kInMode)), &QComboBox::currentIndexChanged, this,
            &CCompileIntarsia::OnInModeChange);
    // Comes last because ShowData looks up the controls of the in mode and the tuck/knit choice,
    // which exist only once the rows are added.
    Reload();
}

void CCompileIntarsia::ShowData() {
    CompileOptionPage::ShowData();
    // Called directly because a combo set to the index it already has sends no
    // currentIndexChanged, which would leave the enabled state unset on first showing.
    OnInModeChange();
}

void CCompileIntarsia::OnInModeChange() {
    const int in = Value(kInMode);
    // Both ends count: 9, Tuck(9), enables the choice and 10, Knit(1), disables it, as do 0 and a
    // combo without a choice at -1. Only the enabled state changes here; the chosen tuck/knit
    // value stays.
    Control(kInTuckKnit)->setEnabled(in >= kFirstTuckIn && in <= kLastTuckIn);
}

}  // namespace velmar
