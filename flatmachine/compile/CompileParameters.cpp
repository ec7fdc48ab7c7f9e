// The compile options of the flat machine, gathered from its settings for one
// compile.

#include "flatmachine/VelmarType.h"
#include "flatmachine/workparams/MachineWorkParams.h"

#include "compiler/records/MachineCompileParameter.h"
#include "flatmachine/compile/CompileOptions.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmar {
namespace {

using namespace compile;

using OptionKey = std::pair<CompileOption, int>;

// The options copied as the settings store them.
constexpr auto kOptionKeys = std::to_array<OptionKey>({
    {OptionSaveExpand, VelmarSaveExpand},
    {OptionDeleteExpandEmpty, VelmarDeleteExpandEmpty},
    {OptionJacquardTuckMode, VelmarJacquardTuckMode},
    {OptionJacquardTuckFall, VelmarJacquardTuckFall},
    {OptionJacquardTuckDistance, VelmarJacquardTuckDistance},
    {OptionJacquardTuckPosition, VelmarJacquardTuckPosition},
    {OptionJacquardBackMode, VelmarJacquardBackMode},
    {OptionJacquardSpeed, VelmarJacquardSpeed},
    {OptionJacquardNew, VelmarJacquardNew},
    {OptionJacquardConnect, VelmarJacquardConnect},
    {OptionJacquardLycar, VelmarJacquardLycar},
    {OptionJacquardSingleSide, VelmarJacquardSingleSide},
    {OptionWaySafeNeedle, VelmarWaySafeNeedle},
    {OptionIntarsiaSafeNeedle, VelmarIntarsiaSafeNeedle},
    {OptionVNeckSafeNeedle, VelmarVNeckSafeNeedle},
    {OptionBrevane, VelmarBrevane},
    {OptionFBTransfer, VelmarFBTransfer},
    {Option191To198, Velmar191_198},
    {OptionIntarsiaConnect, VelmarIntarsiaConnect},
    {OptionIntarsiaPlace, VelmarIntarsiaPlace},
    {OptionIntarsiaIn, VelmarIntarsiaIn},
    {OptionIntarsiaSingle, VelmarIntarsiaSingle},
    {OptionIntarsiaInTuckKnit, VelmarIntarsiaInTuckKnit},
    {OptionIntarsiaFallInterval, VelmarIntarsiaFallInterval},
    {OptionIntarsiaFallTimes, VelmarIntarsiaFallTimes},
    {OptionIntarsiaInMinPin, VelmarIntarsiaInMinPin},
    {OptionIntarsiaInSection, VelmarIntarsiaInSection},
    {OptionIntarsiaJacquardSection, VelmarIntarsiaJacquardSection},
    {OptionIntarsiaJacquardConnect, VelmarIntarsiaJacquardConnect},
    {OptionIntarsiaSpeed, VelmarIntarsiaSpeed},
    {OptionIntarsiaDoubleYarn, VelmarIntarsiaDoubleYarn},
    {OptionIntarsiaDiamond, VelmarIntarsiaDiamond},
    {OptionVNeckIntarsia, VelmarVNeckIntarsia},
    {OptionCompileFinal, VelmarCompileFinal},
    {OptionCompileCnt, VelmarCompileCnt},
    {OptionCntAlign, VelmarCntAlign},
    {OptionMergeKnitTransfer, VelmarMergeKnitTransfer},
    {OptionSinkEnableTransition, VelmarSinkEnableTransition},
    {OptionAutoYarnOut, VelmarAutoYarnOut},
    {OptionAutoYarnFollow, VelmarAutoYarnFollow},
    {OptionAutoYarnIn, VelmarAutoYarnIn},
    {OptionTieColor, VelmarTieColor},
    {OptionAutoPackagePage, VelmarAutoPackagePage},
    {OptionEnablePartialPackage, VelmarEnablePartialPackage},
    {OptionTuckAutoConnection, VelmarTuckAutoConnection},
    {OptionDisableTuck2, VelmarDisableTuck2},
    {OptionAutoStar, VelmarAutoStar},
    {OptionStitchScope, VelmarStitchScope},
    {OptionReduceRocking, VelmarReduceRocking},
    {OptionPartKint, VelmarPartKint},
    {OptionKnitWhole, VelmarKnitWhole},
    {OptionExpandMode, VelmarExpandMode},
    {OptionFallMode, VelmarFallMode},
    {OptionMergeDifferSpeed, VelmarMergeDifferSpeed},
    {OptionYarnStayRows, VelmarYarnStayRows},
    {OptionOnlineService, -1},
});

// Tuck interval and tuck number of 0 or 1 both mean one.
constexpr auto kAtLeastOneKeys = std::to_array<OptionKey>({
    {OptionJacquardTuckInterval, VelmarJacquardTuckInterval},
    {OptionJacquardTuckNumber, VelmarJacquardTuckNumber},
});

// The 1x1 kinds (fields 19 and 20) are the compile command's; field 49 is
// not the flat machine's.
static_assert(kOptionKeys.size() + kAtLeastOneKeys.size() + 3 == CompileOptionCount);

// The craft-bill keys of the six section colours, in the record's order.
constexpr int kFirstSectionKey = 114;

}  // namespace

// Fills the record in three passes: options copied unchanged, options raised to at least one, and
// the section colours. The three options that the static_assert counts separately are not assigned
// here and keep what the caller's record holds. A new compile option therefore needs a line in one
// of the two key tables, or a change to that count if it is filled elsewhere. The assert compares
// only totals, so it does not notice an option listed twice in place of another.
void CVelmarType::GetMachineCompileParameter(tagMachineCompileParameter& record) {
    // Each pair names the record's option first and the settings key second, so the order of the
    // table does not matter. A negative key marks an option without a setting; it is tested before
    // the lookup and gives 0.
    for (const auto& [option, key] : kOptionKeys) {
        // The flat machine offers no online compile service.
        record[option] = key < 0 ? 0 : GetVelmarParameters(key);
    }
    for (const auto& [option, key] : kAtLeastOneKeys) {
        const int stored = GetVelmarParameters(key);
        // Stored values of 0 and 1 both give 1, as does a negative one, while 2 stays 2 and 5
        // stays 5. Only the record gets the raised value; the setting keeps what it had.
        record[option] = stored >= 2 ? stored : 1;
    }
    for (std::size_t i = 0; i < record.sectionColours.size(); ++i) {
        // The keys run on from the first one: index 0 reads key 114 and index 5 reads key 119.
        // Only the low byte is kept to fit the record's field, so a stored 300 would become 44.
        record.sectionColours[i] = static_cast<std::uint8_t>(
            GetCraftCxParameters(kFirstSectionKey + static_cast<int>(i)) & 0xFF);
    }
}

// Fills the yarn stop fields, which GetMachineCompileParameter does not assign, so a record that
// needs both sets of values has to go through both methods. The work parameters must exist before
// the call, because m_workParams is dereferenced without a test.
void CVelmarType::MCPSetYarnStop(tagMachineCompileParameter& record) {
    record.firstYarnStop = GetSimulateKnitParameters(SimulateKnitYarnStop);
    record.secondYarnStop = GetSimulateKnitParameters(SimulateKnitYarnStopFix);
    // The length comes from the record's table, so lastTable must hold at least that many entries;
    // further ones are not copied.
    std::copy_n(m_workParams->m_workParam.lastTable.begin(), record.yarnStopTable.size(),
                record.yarnStopTable.begin());
}

}  // namespace velmar
