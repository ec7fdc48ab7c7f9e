/*
 * Builds the option page for what the compile does by itself and holds its safe needle counts to
 * minimums that depend on the machine's needles per inch. The same two rules work at both ends:
 * LoadData raises values that are too low, and CheckData refuses those the user has since set
 * below the minimum. The gauge is read once, in the constructor, so a page keeps the one it was
 * built with.
 */
#include "flatmachine/compile/CompileAutomatic.h"

#include "flatmachine/compile/CompileOptionRules.h"
#include "flatmachine/compile/CompileOptions.h"

#include <QFormLayout>

#include <algorithm>

namespace velmar {
namespace {

using prefsmith::ControlKind;

// The values index the layouts from addFrames, so their order must match the three titles in the
// constructor; only the last frame, for the safe needles, has a title.
enum AutomaticFrame { AutomaticValues, AutomaticSwitches, AutomaticSafeNeedles };

constexpr std::array<QStringView, 3> kAutoYarnOutItems{u"None", u"Yarn Out When Knit",
                                                       u"Yarn Out When End"};
constexpr std::array<QStringView, 8> kTieColorItems{u"Kick Yarn", u"Tuck",       u"Knit",
                                                    u"Knit (2)",  u"Knit, Tuck", u"Tuck (2)",
                                                    u"Knit (3)",  u"Tuck, Knit"};
constexpr std::array<QStringView, 2> kFallModeItems{u"Knit Place", u"Transfer Place"};

// These five keys have names because LoadData or CheckData uses them again besides the table.
constexpr OptionKey kYarnSafe{VelmarWaySafeNeedle};
constexpr OptionKey kIntarsiaSafe{VelmarIntarsiaSafeNeedle};
constexpr OptionKey kVNeckSafe{VelmarVNeckSafeNeedle};
constexpr OptionKey kReduceRocking{VelmarReduceRocking};
constexpr OptionKey kPartKnit{VelmarPartKint};

constexpr OptionRow kAutomaticRows[] = {
    {ControlKind::Combo, {VelmarAutoYarnOut}, u"Auto Yarn Out", AutomaticValues, kAutoYarnOutItems},
    {ControlKind::Number, {VelmarAutoYarnFollow}, u"Auto Yarn Follow", AutomaticValues},
    {ControlKind::Combo, {VelmarTieColor}, u"Tie Color", AutomaticValues, kTieColorItems},
    {ControlKind::Number, {VelmarStitchScope}, u"Stitch Scope", AutomaticValues},
    {ControlKind::Number, kReduceRocking, u"Reduce Rocking", AutomaticValues},
    {ControlKind::Number, kPartKnit, u"Prop. of part knit", AutomaticValues},
    {ControlKind::Combo, {VelmarFallMode}, u"Fall Mode", AutomaticValues, kFallModeItems},
    {ControlKind::Number, kYarnStopPoint, u"Yarn Stop Point", AutomaticValues},
    {ControlKind::Check, {VelmarVNeckIntarsia}, u"Auto Intarsia in v-neck", AutomaticSwitches},
    {ControlKind::Check, {VelmarAutoYarnIn}, u"Auto Yarn In", AutomaticSwitches},
    {ControlKind::Check, {VelmarAutoPackagePage}, u"Auto Package Page", AutomaticSwitches},
    {ControlKind::Check,
     {VelmarEnablePartialPackage},
     u"Enable Partial Package",
     AutomaticSwitches},
    {ControlKind::Check, {VelmarTuckAutoConnection}, u"tuck auto connection", AutomaticSwitches},
    {ControlKind::Check, {VelmarDisableTuck2}, u"Disable tuck2", AutomaticSwitches},
    {ControlKind::Check, {VelmarAutoStar}, u"Auto '*'", AutomaticSwitches},
    {ControlKind::Number, kYarnSafe, u"Yarn", AutomaticSafeNeedles},
    {ControlKind::Number, kIntarsiaSafe, u"Intarsia", AutomaticSafeNeedles},
    {ControlKind::Number, kVNeckSafe, u"v neck", AutomaticSafeNeedles},
};

}  // namespace

CCompileAutomatic::CCompileAutomatic(const CompileOptions& options, QWidget* parent)
    : CompileOptionPage(u"Automatic Processing"_qs, kAutomaticKeys, parent),
      m_needlesPerInch(options.Machine()[tagFlatMachineInfo::NeedlesPerInch]) {
    const std::vector<QFormLayout*> forms = addFrames({QString(), QString(), u"Safe Needles"_qs});
    for (const OptionRow& row : kAutomaticRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    // Comes last, when the gauge and the rows are in place.
    Reload();
}

void CCompileAutomatic::LoadData() {
    // Taking the larger value can only raise an option: with an area minimum of 4, a 2 becomes 4
    // and a 6 stays 6. Intarsia and v neck share the area minimum, while yarn has one of its own.
    const int area = rules::AreaSafeNeedles(m_needlesPerInch);
    Value(kYarnSafe) = std::max(Value(kYarnSafe), rules::YarnSafeNeedles(m_needlesPerInch));
    Value(kIntarsiaSafe) = std::max(Value(kIntarsiaSafe), area);
    Value(kVNeckSafe) = std::max(Value(kVNeckSafe), area);
}

bool CCompileAutomatic::CheckData() {
    const int area = rules::AreaSafeNeedles(m_needlesPerInch);
    const QString avail = u"please input avail needles"_qs;
    // Each condition carries its control, so that a failure can be tied to the field at fault. A
    // safe needle count equal to its minimum passes, so a value that LoadData raised is accepted
    // here unchanged.
    if (!prefsmith::meetsAll(
            {{rules::IsReduceRocking(Value(kReduceRocking)), avail, Control(kReduceRocking)},
             {Value(kVNeckSafe) >= area, avail, Control(kVNeckSafe)},
             {Value(kIntarsiaSafe) >= area, avail, Control(kIntarsiaSafe)},
             {Value(kYarnSafe) >= rules::YarnSafeNeedles(m_needlesPerInch), avail,
              Control(kYarnSafe)}})) {
        return false;
    }
    // Adjusted only after all conditions hold; a refused page keeps the proportion as the user
    // entered it.
    Value(kPartKnit) = rules::PartKnitProportion(Value(kPartKnit));
    return true;
}

}  // namespace velmar
