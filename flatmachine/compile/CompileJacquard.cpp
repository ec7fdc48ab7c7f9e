/*
 * Builds the page of jacquard options from a table of rows, with values in one frame and switches
 * in the other. Loading, showing and applying are left to the base page, which works from
 * kJacquardKeys. The page's own part is CheckData, which corrects two of the lists instead of
 * refusing them.
 */
#include "flatmachine/compile/CompileJacquard.h"

#include "settings/groups/VelmarChoices.h"

#include <QFormLayout>

#include <algorithm>

namespace velmar {
namespace {

using prefsmith::ControlKind;

// Used as indexes into the forms the constructor gets from addFrames, so the order here must match
// the order of the frames there.
enum JacquardFrame { JacquardValues, JacquardSwitches };

// The position in the list is the option's value, so new items belong at the end if stored values
// are to keep their meaning.
constexpr std::array<QStringView, 10> kSingleSideItems{u"Ignore",
                                                       u"Auto Knit",
                                                       u"Auto Tuck/Knit",
                                                       u"Auto Pick",
                                                       u"Insert Tuck/Knit",
                                                       u"Auto Knit/Tuck",
                                                       u"Background Tuck/Knit",
                                                       u"Auto Empty/Tuck",
                                                       u"Insert Empty/Tuck",
                                                       u"Tuck && Knit"};
constexpr std::array<QStringView, 3> kAutoDoffingItems{u"Ignore", u"Fall", u"Transfer"};

constexpr OptionKey kTuckMode{VelmarJacquardTuckMode};
constexpr OptionKey kBackMode{VelmarJacquardBackMode};

// Each row names its option, label and frame, and a combo also its items. The twelve options are
// those of kJacquardKeys, though in another order: this one sets the layout, that one the order of
// loading and applying.
constexpr OptionRow kJacquardRows[] = {
    {ControlKind::Combo, kTuckMode, u"Tuck Mode", JacquardValues,
     prefsmith::kJacquardTuckModeItems},
    {ControlKind::Number, {VelmarJacquardTuckDistance}, u"Tuck Distance", JacquardValues},
    {ControlKind::Number, {VelmarJacquardTuckInterval}, u"Tuck Interval", JacquardValues},
    {ControlKind::Number, {VelmarJacquardTuckNumber}, u"Tuck Number", JacquardValues},
    {ControlKind::Combo, kBackMode, u"Background Mode", JacquardValues,
     prefsmith::kJacquardBackModeItems},
    {ControlKind::Combo,
     {VelmarJacquardSingleSide},
     u"Single->Jacquard",
     JacquardValues,
     kSingleSideItems},
    {ControlKind::Combo,
     {VelmarJacquardTuckFall},
     u"Auto Doffing",
     JacquardValues,
     kAutoDoffingItems},
    {ControlKind::Check, {VelmarJacquardSpeed}, u"try to speed optimization", JacquardSwitches},
    {ControlKind::Check, {VelmarJacquardNew}, u"try to new background", JacquardSwitches},
    {ControlKind::Check,
     {VelmarJacquardTuckPosition},
     u"try to new tuck position",
     JacquardSwitches},
    {ControlKind::Check, {VelmarJacquardConnect}, u"Auto Connect", JacquardSwitches},
    {ControlKind::Check, {VelmarJacquardLycar}, u"Fixed Lycar's Speed && Roll", JacquardSwitches},
};

}  // namespace

CCompileJacquard::CCompileJacquard(QWidget* parent)
    : CompileOptionPage(u"Jacquard"_qs, kJacquardKeys, parent) {
    const std::vector<QFormLayout*> forms = addFrames({QString(), QString()});
    for (const OptionRow& row : kJacquardRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    Reload();
}

bool CCompileJacquard::CheckData() {
    for (const OptionKey option : {kTuckMode, kBackMode}) {
        // Value gives a reference, so the correction lands in the page's own value: -1, a combo
        // without a choice, becomes 0, and 2 stays 2.
        Value(option) = std::max(Value(option), 0);
    }
    return true;
}

}  // namespace velmar
