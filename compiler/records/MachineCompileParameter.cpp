#include "compiler/records/MachineCompileParameter.h"

#include <utility>

namespace compile {

static_assert(OptionIntarsiaJacquardConnect == 31 && OptionCompileCnt == 57 &&
              CompileOptionCount == 61);

void tagMachineCompileParameter::Reset() {
    options.fill(0);
    for (const auto& [option, value] : {std::pair{OptionJacquardTuckFall, 1},
                                        {OptionJacquardTuckInterval, 1},
                                        {OptionJacquardTuckNumber, 1},
                                        {OptionJacquardConnect, 1},
                                        {OptionWaySafeNeedle, 50},
                                        {OptionIntarsiaSafeNeedle, 10},
                                        {OptionVNeckSafeNeedle, 30},
                                        {OptionIntarsiaInTuckKnit, 1},
                                        {OptionIntarsiaFallInterval, 2},
                                        {OptionIntarsiaFallTimes, 2},
                                        {OptionIntarsiaInMinPin, 2},
                                        {OptionIntarsiaInSection, 1},
                                        {OptionIntarsiaDoubleYarn, 1},
                                        {OptionVNeckIntarsia, 1},
                                        {OptionMergeKnitTransfer, 1},
                                        {OptionAutoYarnFollow, 5},
                                        {OptionAutoYarnIn, 1},
                                        {OptionAutoPackagePage, 1},
                                        {OptionAutoStar, 1},
                                        {OptionStitchScope, 4},
                                        {OptionReduceRocking, 16},
                                        {OptionPartKint, 10},
                                        {OptionKnitWhole, 10},
                                        {OptionMergeDifferSpeed, 1},
                                        {OptionYarnStayRows, 3}}) {
        options[option] = value;
    }
    sectionColours = {20, 21, 22, 23, 26, 27};
    firstYarnStop = 0;
    secondYarnStop = 5;
    yarnStopTable.fill(5);
    glovesConfigPath.clear();
}

}  // namespace compile
