/*
 * Gathers what the simulation takes from the settings, its options and the machine: the replay's
 * parameters, carrier colours and the PAT canvas.
 */
#include "flatmachine/simulation/ReplayMachine.h"

#include "compiler/assist/CompileAssist.h"
#include "compiler/workparams/WorkParams.h"
#include "flatmachine/VelmarType.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"

#include <algorithm>

namespace velmar {

KnitReplayMachine ReplayMachineOf(const CVelmarType& machine, const tagSimulateOptions& options) {
    KnitReplayMachine replay{.systems = prefsmith::CPropertyMachineType::GetSystemNumber(),
                             .machineNeedle = GetVelmarParameters(VelmarMachineNeedle),
                             .yarnStopMode = options.YarnStopMode,
                             .yarnStopFix = options.YarnStopFix};
    const auto& table = machine.WorkParams().lastTable;
    // The target array sets the length of the copy, so lastTable must hold at least that many
    // entries.
    std::copy_n(table.begin(), replay.yarnStopTable.size(), replay.yarnStopTable.begin());
    return replay;
}

QRgb CarrierColor(CVelmarType& machine, int carrier) {
    return machine.GetColor(
        compile::CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(carrier)));
}

const QImage* PatCanvasOf(CVelmarType& machine) {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    // A failed lookup and one that leaves no canvas both give null. The image returned below stays
    // owned by its canvas.
    if (!machine.GetCanvasInfo(canvas, u"VIEW_TYPE_PAT"_qs) || canvas == nullptr) {
        return nullptr;
    }
    return canvas->pBitmap.get();
}

}  // namespace velmar
