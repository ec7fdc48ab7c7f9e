#pragma once

#include "compiler/records/BuoyancyLineArea.h"
#include "compiler/records/GlovesChain.h"
#include "platform/support/Export.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace compile {

// The compile options by field number; each is named after the plug-in
// setting stored in it.
enum CompileOption : std::size_t {
    OptionSaveExpand,
    OptionDeleteExpandEmpty,
    OptionJacquardTuckMode,
    OptionJacquardTuckFall,
    OptionJacquardTuckDistance,
    OptionJacquardTuckInterval,
    OptionJacquardTuckNumber,
    OptionJacquardTuckPosition,
    OptionJacquardBackMode,
    OptionJacquardSpeed,
    OptionJacquardNew,
    OptionJacquardConnect,
    OptionJacquardLycar,
    OptionJacquardSingleSide,
    OptionWaySafeNeedle,
    OptionIntarsiaSafeNeedle,
    OptionVNeckSafeNeedle,
    OptionBrevane,
    OptionFBTransfer,
    OptionField19,
    OptionField20,
    Option191To198,
    OptionIntarsiaConnect,
    OptionIntarsiaPlace,
    OptionIntarsiaIn,
    OptionIntarsiaInTuckKnit,
    OptionIntarsiaFallInterval,
    OptionIntarsiaFallTimes,
    OptionIntarsiaInMinPin,
    OptionIntarsiaInSection,
    OptionIntarsiaJacquardSection,
    OptionIntarsiaJacquardConnect,
    OptionIntarsiaSpeed,
    OptionIntarsiaDoubleYarn,
    OptionIntarsiaDiamond,
    OptionVNeckIntarsia,
    OptionCompileFinal,
    OptionCntAlign,
    OptionMergeKnitTransfer,
    OptionSinkEnableTransition,
    OptionAutoYarnOut,
    OptionAutoYarnFollow,
    OptionAutoYarnIn,
    OptionTieColor,
    OptionAutoPackagePage,
    OptionEnablePartialPackage,
    OptionTuckAutoConnection,
    OptionDisableTuck2,
    OptionAutoStar,
    OptionField49,
    OptionStitchScope,
    OptionReduceRocking,
    OptionPartKint,
    OptionKnitWhole,
    OptionExpandMode,
    OptionFallMode,
    OptionIntarsiaSingle,
    OptionCompileCnt,
    OptionOnlineService,
    OptionMergeDifferSpeed,
    OptionYarnStayRows,
    CompileOptionCount
};

// The options of one compile. The plug-in fills them from its settings;
// the library only reads them, the fields up to the yarn-stop table in place
// word by word, so their order and widths are fixed.
struct VEK_EXPORT tagMachineCompileParameter {
    std::array<std::int32_t, CompileOptionCount> options{};
    // The craft-bill section colours: jacquard tuck, yarn in/out, tie, turn
    // needle, partial colour and S2J.
    std::array<std::uint8_t, 6> sectionColours{};
    std::int32_t firstYarnStop = 0;
    std::int32_t secondYarnStop = 0;
    std::array<std::uint8_t, 128> yarnStopTable{};
    std::vector<tagBuoyancyLineArea> buoyancyAreas;
    std::vector<tagGlovesChainStep> glovesChain;
    QString glovesConfigPath;

    tagMachineCompileParameter() { Reset(); }

    // The library's own defaults; both lists and the path emptied.
    void Reset();

    std::int32_t operator[](CompileOption option) const { return options[option]; }
    std::int32_t& operator[](CompileOption option) { return options[option]; }

    // Only the CNT part is made, not the HCD file.
    bool IsCntOnlyCompile() const {
        return options[OptionCompileCnt] != 0 && options[OptionOnlineService] == 0;
    }
};

}  // namespace compile
