#include "compiler/exports/KnitcadFileConversion.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/errors/CompileMessages.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/knitcad/KnitcadConverter.h"
#include "compiler/records/MachineInfoFill.h"

#include <QFileInfo>

#include <array>
#include <cstdio>

namespace compile {

namespace {

constexpr std::array<std::size_t, 3> ConvertedSlots{CntSlot, PatSlot, PrmSlot};

// The reading's diagnostic lines go to standard output.
void printLine(const QString& line) {
    std::fputs(line.toLocal8Bit().append('\n').constData(), stdout);
}

}  // namespace

QString KnitcadHcdPathOf(const QString& path) {
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    return suffix.isEmpty() ? path + u".HCD"_qs : path.chopped(suffix.size()) + u"HCD"_qs;
}

bool ConvertKnitcadFile(const QString& path, tagMachineCompileInfo& info,
                        const tagBuildHcdInfo& build, int systems,
                        const ShimaControlParams& params) {
    if (!QFileInfo(path).isFile()) {
        ShowConverterMessage(CodeOf(KnitcadStatus::OpenFileError));
        return false;
    }
    KnitcadParts converted;
    const KnitcadStatus status =
        ConvertShimaKnitcadToCnt(path, systems, params, converted, printLine);
    if (status != KnitcadStatus::Converted) {
        ShowConverterMessage(CodeOf(status));
        return false;
    }
    tagHcdBufferInfo parts;
    if (!CopyToPaddedBuffer(converted.cnt, parts.parts[CntSlot]) ||
        !CopyToPaddedBuffer(converted.pat, parts.parts[PatSlot]) ||
        !CopyToPaddedBuffer(converted.prm, parts.parts[PrmSlot])) {
        return false;
    }
    FillFromCntAndPatHeaders(info, parts);
    info.knittingSystems = static_cast<std::uint32_t>(systems);
    for (const std::size_t slot : ConvertedSlots) {
        if (!CompressBuffer(parts.parts[slot], MethodLzo)) {
            return false;
        }
    }
    HcdBuildOptions options;
    options.info = build;
    options.presentOnly = true;
    return BuildHcdFile(KnitcadHcdPathOf(path), parts, info, options) == HcdBuildStatus::Built;
}

}  // namespace compile
