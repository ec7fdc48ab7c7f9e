/*
 * Copies converted parts into their slots, completes the machine record from them, compresses them
 * and builds the HCD file, stopping at the first step that fails.
 */
#include "compiler/exports/ConvertedParts.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/records/MachineInfoFill.h"

namespace compile {

bool WriteConvertedHcd(const QString& hcdPath, std::initializer_list<ConvertedPart> parts,
                       tagMachineCompileInfo& info, const tagBuildHcdInfo& build, int systems) {
    tagHcdBufferInfo buffers;
    for (const ConvertedPart& part : parts) {
        if (!CopyToPaddedBuffer(part.bytes, buffers.parts[part.slot])) {
            return false;
        }
    }
    // Runs while the parts are still plain, because the headers could not be read from compressed
    // bytes. The system count is set afterwards so that the caller's number stands.
    FillFromCntAndPatHeaders(info, buffers);
    info.knittingSystems = static_cast<std::uint32_t>(systems);
    for (const ConvertedPart& part : parts) {
        if (!CompressBuffer(buffers.parts[part.slot], MethodLzo)) {
            return false;
        }
    }
    HcdBuildOptions options;
    options.info = build;
    options.presentOnly = true;
    return BuildHcdFile(hcdPath, buffers, info, options) == HcdBuildStatus::Built;
}

}  // namespace compile
