/*
 * Pins the memory layout of the compile parameters and sets their defaults. The checks run at
 * compile time, so a moved or resized field in the fixed part stops the build. Since the
 * constructor calls Reset, a new record and a reset one hold the same values.
 */
#include "compiler/records/MachineCompileParameter.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace compile {

// Samples the numbering near the middle and end, so an option inserted or removed before one of
// these shifts it and is caught.
static_assert(OptionIntarsiaJacquardConnect == 31 && OptionCompileCnt == 57 &&
              CompileOptionCount == 61);

// The words that both sides read in place: the six section bytes fill word 61
// and half of word 62, the yarn stops start at word 63, the table fills words
// 65 to 96.
static_assert(std::is_standard_layout_v<tagMachineCompileParameter>);
// The 61 options take 244 bytes and the six colours end at 250; two bytes of padding bring the
// first yarn stop to 252, which is 63 * 4.
static_assert(offsetof(tagMachineCompileParameter, sectionColours) == 61 * 4);
static_assert(offsetof(tagMachineCompileParameter, firstYarnStop) == 63 * 4);
static_assert(offsetof(tagMachineCompileParameter, secondYarnStop) == 64 * 4);
static_assert(offsetof(tagMachineCompileParameter, yarnStopTable) == 65 * 4);
// The table ends at byte 388, but the vector may need stricter alignment and start later, for
// example at 392, so only a lower bound is checked.
static_assert(offsetof(tagMachineCompileParameter, buoyancyAreas) >= 97 * 4);
static_assert(sizeof(tagBuoyancyLineArea) == 28 && sizeof(tagGlovesChainStep) == 768);

void tagMachineCompileParameter::Reset() {
    options.fill(0);
    // Lists just the options whose default is not 0; the fill above covers the rest and must come
    // first. The first entry spells out std::pair so that the element type can be deduced for the
    // plain braces after it.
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
    buoyancyAreas.clear();
    glovesChain.clear();
    glovesConfigPath.clear();
}

}  // namespace compile
