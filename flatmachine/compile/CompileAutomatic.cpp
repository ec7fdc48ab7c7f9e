#include "flatmachine/compile/CompileAutomatic.h"

#include "flatmachine/compile/CompileOptionRules.h"
#include "flatmachine/compile/CompileOptions.h"

#include <QFormLayout>

#include <algorithm>

namespace velmar {
namespace {

using prefsmith::ControlKind;

enum Frame { Values, Switches, SafeNeedles };

constexpr std::array<QStringView, 3> kAutoYarnOutItems{u"None", u"Yarn Out When Knit",
                                                       u"Yarn Out When End"};
constexpr std::array<QStringView, 8> kTieColorItems{u"Kick Yarn", u"Tuck",       u"Knit",
                                                    u"Knit (2)",  u"Knit, Tuck", u"Tuck (2)",
                                                    u"Knit (3)",  u"Tuck, Knit"};
constexpr std::array<QStringView, 2> kFallModeItems{u"Knit Place", u"Transfer Place"};

constexpr OptionKey kYarnSafe{VelmarWaySafeNeedle};
constexpr OptionKey kIntarsiaSafe{VelmarIntarsiaSafeNeedle};
constexpr OptionKey kVNeckSafe{VelmarVNeckSafeNeedle};
constexpr OptionKey kReduceRocking{VelmarReduceRocking};
constexpr OptionKey kPartKnit{VelmarPartKint};

constexpr OptionRow kRows[] = {
    {ControlKind::Combo, {VelmarAutoYarnOut}, u"Auto Yarn Out", Values, kAutoYarnOutItems},
    {ControlKind::Number, {VelmarAutoYarnFollow}, u"Auto Yarn Follow", Values},
    {ControlKind::Combo, {VelmarTieColor}, u"Tie Color", Values, kTieColorItems},
    {ControlKind::Number, {VelmarStitchScope}, u"Stitch Scope", Values},
    {ControlKind::Number, kReduceRocking, u"Reduce Rocking", Values},
    {ControlKind::Number, kPartKnit, u"Prop. of part knit", Values},
    {ControlKind::Combo, {VelmarFallMode}, u"Fall Mode", Values, kFallModeItems},
    {ControlKind::Number, kYarnStopPoint, u"Yarn Stop Point", Values},
    {ControlKind::Check, {VelmarVNeckIntarsia}, u"Auto Intarsia in v-neck", Switches},
    {ControlKind::Check, {VelmarAutoYarnIn}, u"Auto Yarn In", Switches},
    {ControlKind::Check, {VelmarAutoPackagePage}, u"Auto Package Page", Switches},
    {ControlKind::Check, {VelmarEnablePartialPackage}, u"Enable Partial Package", Switches},
    {ControlKind::Check, {VelmarTuckAutoConnection}, u"tuck auto connection", Switches},
    {ControlKind::Check, {VelmarDisableTuck2}, u"Disable tuck2", Switches},
    {ControlKind::Check, {VelmarAutoStar}, u"Auto '*'", Switches},
    {ControlKind::Number, kYarnSafe, u"Yarn", SafeNeedles},
    {ControlKind::Number, kIntarsiaSafe, u"Intarsia", SafeNeedles},
    {ControlKind::Number, kVNeckSafe, u"v neck", SafeNeedles},
};

}  // namespace

CCompileAutomatic::CCompileAutomatic(const CompileOptions& options, QWidget* parent)
    : CompileOptionPage(u"Automatic Processing"_qs, kAutomaticKeys, parent),
      m_needlesPerInch(options.Machine()[tagFlatMachineInfo::NeedlesPerInch]) {
    const std::vector<QFormLayout*> forms = addFrames({QString(), QString(), u"Safe Needles"_qs});
    for (const OptionRow& row : kRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    Reload();
}

void CCompileAutomatic::LoadData() {
    const int area = rules::AreaSafeNeedles(m_needlesPerInch);
    Value(kYarnSafe) = std::max(Value(kYarnSafe), rules::YarnSafeNeedles(m_needlesPerInch));
    Value(kIntarsiaSafe) = std::max(Value(kIntarsiaSafe), area);
    Value(kVNeckSafe) = std::max(Value(kVNeckSafe), area);
}

bool CCompileAutomatic::CheckData() {
    const int area = rules::AreaSafeNeedles(m_needlesPerInch);
    const QString avail = u"please input avail needles"_qs;
    if (!prefsmith::meetsAll(
            {{rules::IsReduceRocking(Value(kReduceRocking)), avail, Control(kReduceRocking)},
             {Value(kVNeckSafe) >= area, avail, Control(kVNeckSafe)},
             {Value(kIntarsiaSafe) >= area, avail, Control(kIntarsiaSafe)},
             {Value(kYarnSafe) >= rules::YarnSafeNeedles(m_needlesPerInch), avail,
              Control(kYarnSafe)}})) {
        return false;
    }
    Value(kPartKnit) = rules::PartKnitProportion(Value(kPartKnit));
    return true;
}

}  // namespace velmar
