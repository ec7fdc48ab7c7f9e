#include "compiler/exports/FullCompile.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileMessages.h"
#include "compiler/exports/DocumentConversion.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdThumbnail.h"
#include "compiler/records/MachineInfoFill.h"
#include "platform/support/Beside.h"

#include <algorithm>
#include <array>
#include <future>
#include <optional>
#include <utility>
#include <vector>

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

// How each part of the file is packed, the document's own parts, which the
// compile only reads, apart from the parts it makes. The work parameters stay
// plain for the build, and the empty slots stay empty.
constexpr std::array<SlotMethod, 9> kOwnPartMethods{{
    {4, MethodLzo},
    {KnitImageSlot, MethodZlib},
    {IntarsiaImageSlot, MethodZlib},
    {JacquardImageSlot, MethodZlib},
    {FuncLineImageSlot, MethodZlib},
    {YsySlot, MethodZlib},
    {UwdSlot, MethodZlib},
    {OneByOneSlot, MethodZlib},
    {PaletteSlot, MethodZlib},
}};
constexpr std::array<SlotMethod, 8> kCompiledPartMethods{{
    {CntSlot, MethodLzo},
    {PatSlot, MethodLzo},
    {PrmSlot, MethodLzo},
    {SetPartSlot, MethodLzo},
    {RowMapSlot, MethodZlib},
    {ScopeRecordSlot, MethodLzo},
    {GlovesChainSlot, MethodLzo},
    {MarkedRowPagesSlot, MethodLzo},
}};

// Parts of the file packed on threads of their own while the work goes on:
// the document's own parts while the compile runs (the knit canvas alone
// takes about as long to pack as a plain pattern takes to compile), the
// parts it made while the thumbnail is drawn. Each thread reads the part's
// block, which stays where it is while the records move around it (the swap
// of the expanded canvases).
class PartsPacking {
public:
    PartsPacking(const tagHcdBufferInfo& documentSet, std::span<const SlotMethod> parts) {
        for (const SlotMethod& part : parts) {
            const tagDataBufferInfo& plain = documentSet.parts[part.slot];
            if (plain.data && plain.length != 0 && plain.method == MethodPlain) {
                m_packing.push_back({part.slot, platform::startBeside(
                                                    [bytes = plain.bytes(), method = part.method] {
                                                        return PackBytes(bytes, method);
                                                    })});
            }
        }
    }

    // Waits for every part and puts it in place; false when one could not
    // be packed.
    bool PutInPlace(tagHcdBufferInfo& documentSet) {
        bool packed = true;
        for (Packing& part : m_packing) {
            std::optional<PackedBlock> block = part.block.get();
            if (block) {
                std::move(*block).PutInto(documentSet.parts[part.slot]);
            }
            packed = packed && block.has_value();
        }
        m_packing.clear();
        return packed;
    }

private:
    struct Packing {
        std::size_t slot;
        std::future<std::optional<PackedBlock>> block;
    };
    std::vector<Packing> m_packing;
};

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
    // Intarsia tucks look up the colours the designer drew, which the
    // conversion expanded; an unconverted canvas holds them as drawn.
    if (converted && !documentSet.parts[OriginalKnitSlot].Copy(documentSet.parts[KnitImageSlot])) {
        return false;
    }
    Canvases own;
    PartsPacking ownParts(documentSet, kOwnPartMethods);
    if (converted && !SwapInExpandedCanvases(documentSet, output, own)) {
        return false;
    }
    if (!CCompileCore().Compile(documentSet, info, options, converted)) {
        return false;
    }
    FillFromCntAndPatHeaders(info, documentSet);
    PartsPacking compiledParts(documentSet, kCompiledPartMethods);
    if (converted) {
        RestoreCanvases(documentSet, own);
    }
    BuildThumbnail(documentSet.parts[KnitImageSlot], info.thumbnailWidth, info.thumbnailHeight,
                   documentSet.parts[ThumbnailSlot]);
    if (!ownParts.PutInPlace(documentSet) || !compiledParts.PutInPlace(documentSet)) {
        return false;
    }
    HcdBuildOptions buildOptions;
    buildOptions.info = build;
    return BuildHcdFile(HcdPathOf(path), documentSet, info, buildOptions) == HcdBuildStatus::Built;
}

}  // namespace compile
