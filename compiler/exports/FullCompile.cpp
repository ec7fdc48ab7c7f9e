#include "compiler/exports/FullCompile.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileMessages.h"
#include "compiler/exports/DocumentConversion.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdThumbnail.h"
#include "compiler/records/MachineInfoFill.h"

#include <array>
#include <utility>

namespace compile {
namespace {

// The knit, intarsia, jacquard and function-line canvases.
constexpr std::array<std::size_t, 4> kCanvasSlots{KnitImageSlot, IntarsiaImageSlot,
                                                  JacquardImageSlot, FuncLineImageSlot};
using Canvases = std::array<tagDataBufferInfo, kCanvasSlots.size()>;

struct SlotMethod {
    std::size_t slot;
    std::uint16_t method;
};

// How each part of the file is packed; the work parameters stay plain for
// the build, and the empty slots stay empty.
constexpr std::array<SlotMethod, 17> kPartMethods{{
    {CntSlot, MethodLzo},
    {PatSlot, MethodLzo},
    {PrmSlot, MethodLzo},
    {4, MethodLzo},
    {SetPartSlot, MethodLzo},
    {KnitImageSlot, MethodZlib},
    {IntarsiaImageSlot, MethodZlib},
    {JacquardImageSlot, MethodZlib},
    {FuncLineImageSlot, MethodZlib},
    {YsySlot, MethodZlib},
    {UwdSlot, MethodZlib},
    {OneByOneSlot, MethodZlib},
    {PaletteSlot, MethodZlib},
    {RowMapSlot, MethodZlib},
    {ScopeRecordSlot, MethodLzo},
    {GlovesChainSlot, MethodLzo},
    {MarkedRowPagesSlot, MethodLzo},
}};

bool IsCntOnlyCompile(const tagMachineCompileParameter& options) {
    return options[OptionCompileCnt] != 0 && options[OptionOnlineService] == 0;
}

// Puts copies of the expanded canvases into the document set and gives back
// the document's own; false, told, when the copies do not fit in memory.
bool SwapInExpandedCanvases(tagHcdBufferInfo& documentSet, const tagHcdBufferInfo& expanded,
                            Canvases& own) {
    for (std::size_t i = 0; i < kCanvasSlots.size(); ++i) {
        tagDataBufferInfo& canvas = documentSet.parts[kCanvasSlots[i]];
        own[i] = std::move(canvas);
        if (!canvas.Copy(expanded.parts[kCanvasSlots[i]])) {
            ShowCompileMessage(kErrorOutOfMemory);
            return false;
        }
    }
    return true;
}

void RestoreCanvases(tagHcdBufferInfo& documentSet, Canvases& own) {
    for (std::size_t i = 0; i < kCanvasSlots.size(); ++i) {
        documentSet.parts[kCanvasSlots[i]] = std::move(own[i]);
    }
}

bool CompressParts(tagHcdBufferInfo& parts) {
    for (const SlotMethod& part : kPartMethods) {
        if (!CompressBuffer(parts.parts[part.slot], part.method)) {
            return false;
        }
    }
    return true;
}

QString HcdPathOf(const QString& documentPath) {
    return documentPath.chopped(4) + u".HCD"_qs;
}

}  // namespace

bool CompilePatternDocument(const QString& path, tagHcdBufferInfo& output,
                            const tagMachineCompileParameter& options,
                            const tagBuildHcdInfo& build) {
    tagHcdBufferInfo documentSet;
    tagMachineCompileInfo info;
    tagCompileDocument document;
    if (!ReadPatternDocumentFile(path, documentSet, info, document)) {
        return false;
    }
    // Intarsia tucks look up the colours the designer drew, which the
    // conversion may expand.
    if (!documentSet.parts[OriginalKnitSlot].Copy(documentSet.parts[KnitImageSlot])) {
        return false;
    }
    output.Init();
    // A conversion that stops has shown why; its pattern is not compiled
    // with macro colours left in it.
    if (!CCompileCore().Convert(documentSet, info, options, output)) {
        return false;
    }
    const bool converted = !output.parts[KnitImageSlot].IsEmpty();
    if (IsCntOnlyCompile(options)) {
        if (!converted) {
            output = std::move(documentSet);
        }
        return false;
    }
    Canvases own;
    if (converted && !SwapInExpandedCanvases(documentSet, output, own)) {
        return false;
    }
    if (!CCompileCore().Compile(documentSet, info, options, converted)) {
        return false;
    }
    FillFromCntAndPatHeaders(info, documentSet);
    if (converted) {
        RestoreCanvases(documentSet, own);
    }
    BuildThumbnail(documentSet.parts[KnitImageSlot], info.thumbnailWidth, info.thumbnailHeight,
                   documentSet.parts[ThumbnailSlot]);
    if (!CompressParts(documentSet)) {
        return false;
    }
    HcdBuildOptions buildOptions;
    buildOptions.info = build;
    return BuildHcdFile(HcdPathOf(path), documentSet, info, buildOptions) == HcdBuildStatus::Built;
}

}  // namespace compile
