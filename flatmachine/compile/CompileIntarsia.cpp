#include "flatmachine/compile/CompileIntarsia.h"

#include <QComboBox>
#include <QFormLayout>

namespace velmar {
namespace {

using prefsmith::ControlKind;

enum Frame { Values, Switches };

constexpr std::array<QStringView, 7> kConnectItems{
    u"empty needle",  u"Tuck(1) v",          u"Tuck(3) - v -",         u"Knit(1) o",
    u"Knit(3) - o -", u"Knit,Transfer(1) o", u"Knit,Transfer(3) - o -"};
constexpr std::array<QStringView, 2> kPlaceItems{u"Tuck, Knit", u"Knit, Tuck"};
constexpr std::array<QStringView, 4> kJacquardConnectItems{u"Secondary colors", u"Edge Color",
                                                           u"Main color", u"Last Secondary colors"};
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
constexpr std::array<QStringView, 4> kSingleItems{u"none", u"tuck2", u"1x1", u"tuck2, 1x1"};

constexpr OptionKey kInMode{VelmarIntarsiaIn};
constexpr OptionKey kInTuckKnit{VelmarIntarsiaInTuckKnit};
constexpr int kFirstTuckIn = 1;
constexpr int kLastTuckIn = 9;

constexpr OptionRow kRows[] = {
    {ControlKind::Combo, {VelmarIntarsiaConnect}, u"Connect Mode", Values, kConnectItems},
    {ControlKind::Combo, {VelmarIntarsiaPlace}, u"Connect Order", Values, kPlaceItems},
    {ControlKind::Combo,
     {VelmarIntarsiaJacquardConnect},
     u"Jacquard Connect",
     Values,
     kJacquardConnectItems},
    {ControlKind::Combo, kInMode, u"In Mode", Values, kInItems},
    {ControlKind::Combo, kInTuckKnit, u"", Values, kInTuckKnitItems},
    {ControlKind::Combo, {VelmarIntarsiaSingle}, u"Single Mode", Values, kSingleItems},
    {ControlKind::Number, {VelmarIntarsiaFallInterval}, u"Doffing Interval", Values},
    {ControlKind::Number, {VelmarIntarsiaFallTimes}, u"Doffing Times", Values},
    {ControlKind::Number, {VelmarYarnStayRows}, u"Yarn Stay Rows", Values},
    {ControlKind::Number, {VelmarIntarsiaInMinPin}, u"In Min Pin", Values},
    {ControlKind::Check, {VelmarIntarsiaInSection}, u"In By Section", Switches},
    {ControlKind::Check, {VelmarIntarsiaJacquardSection}, u"Jacquard By Section", Switches},
    {ControlKind::Check, {VelmarIntarsiaSpeed}, u"try to speed optimization", Switches},
    {ControlKind::Check, {VelmarIntarsiaDoubleYarn}, u"Enable Double Yarn", Switches},
    {ControlKind::Check, {VelmarIntarsiaDiamond}, u"Enable Diamond Intarsia", Switches},
};

}  // namespace

CCompileIntarsia::CCompileIntarsia(QWidget* parent)
    : CompileOptionPage(u"Intarsia"_qs, kIntarsiaKeys, parent) {
    const std::vector<QFormLayout*> forms = addFrames({QString(), QString()});
    for (const OptionRow& row : kRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    // After the page's own handler, which has taken the new index.
    connect(static_cast<QComboBox*>(Control(kInMode)), &QComboBox::currentIndexChanged, this,
            &CCompileIntarsia::OnInModeChange);
    Reload();
}

void CCompileIntarsia::ShowData() {
    CompileOptionPage::ShowData();
    OnInModeChange();
}

void CCompileIntarsia::OnInModeChange() {
    const int in = Value(kInMode);
    Control(kInTuckKnit)->setEnabled(in >= kFirstTuckIn && in <= kLastTuckIn);
}

}  // namespace velmar
