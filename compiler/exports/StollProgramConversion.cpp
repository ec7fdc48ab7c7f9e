/*
 * Turns a Stoll program into an HCD file by running the converter in memory and handing its CNT
 * and PAT bytes to the common writer. A status other than Converted is shown and ends the call
 * before anything is written.
 */
#include "compiler/exports/StollProgramConversion.h"

#include "compiler/errors/CompileMessages.h"
#include "compiler/exports/ConvertedParts.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/convert/stoll/StollConverter.h"

namespace compile {

bool ConvertStollProgram(const QString& name, tagMachineCompileInfo& info,
                         const tagBuildHcdInfo& build, int systems,
                         const StollControlParmTag& params) {
    stoll::StollParts parts;
    const stoll::StollStatus status = stoll::ConvertStollProgramToCnt(
        name, systems, params, parts, stoll::StandardOutputDiagnostics());
    if (status != stoll::StollStatus::Converted) {
        ShowConverterMessage(stoll::CodeOf(status));
        return false;
    }
    // The name comes without extension, so ".HCD" is simply appended.
    return WriteConvertedHcd(
        name + u".HCD"_qs,
        {{.slot = CntSlot, .bytes = parts.cnt}, {.slot = PatSlot, .bytes = parts.pat}}, info, build,
        systems);
}

}  // namespace compile
