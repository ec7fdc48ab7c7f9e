#include "flatmachine/compile/CompileJacquard.h"

#include "settings/groups/VelmarChoices.h"

#include <QFormLayout>

#include <algorithm>

namespace velmar {
namespace {

using prefsmith::ControlKind;

enum Frame { Values, Switches };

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

constexpr OptionRow kRows[] = {
    {ControlKind::Combo, kTuckMode, u"Tuck Mode", Values, kJacquardTuckModeItems},
    {ControlKind::Number, {VelmarJacquardTuckDistance}, u"Tuck Distance", Values},
    {ControlKind::Number, {VelmarJacquardTuckInterval}, u"Tuck Interval", Values},
    {ControlKind::Number, {VelmarJacquardTuckNumber}, u"Tuck Number", Values},
    {ControlKind::Combo, kBackMode, u"Background Mode", Values, kJacquardBackModeItems},
    {ControlKind::Combo, {VelmarJacquardSingleSide}, u"Single->Jacquard", Values, kSingleSideItems},
    {ControlKind::Combo, {VelmarJacquardTuckFall}, u"Auto Doffing", Values, kAutoDoffingItems},
    {ControlKind::Check, {VelmarJacquardSpeed}, u"try to speed optimization", Switches},
    {ControlKind::Check, {VelmarJacquardNew}, u"try to new background", Switches},
    {ControlKind::Check, {VelmarJacquardTuckPosition}, u"try to new tuck position", Switches},
    {ControlKind::Check, {VelmarJacquardConnect}, u"Auto Connect", Switches},
    {ControlKind::Check, {VelmarJacquardLycar}, u"Fixed Lycar's Speed && Roll", Switches},
};

}  // namespace

CCompileJacquard::CCompileJacquard(QWidget* parent)
    : CompileOptionPage(u"Jacquard"_qs, kJacquardKeys, parent) {
    const std::vector<QFormLayout*> forms = addFrames({QString(), QString()});
    for (const OptionRow& row : kRows) {
        AddRow(row, *forms[static_cast<std::size_t>(row.frame)]);
    }
    Reload();
}

bool CCompileJacquard::CheckData() {
    for (const OptionKey option : {kTuckMode, kBackMode}) {
        Value(option) = std::max(Value(option), 0);
    }
    return true;
}

}  // namespace velmar
