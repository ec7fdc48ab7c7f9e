// The compile library's reading of a pattern document over any bytes: a
// whole compound file, or a "Contents" stream alone. It either reads the
// document or refuses it, never reading or allocating past what the
// document may hold; what it read goes through the Converting stage, which
// either expands it or stops with a compile message.

#include "compiler/core/CompileCore.h"
#include "compiler/document/PatternDocumentReader.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vekfuzz::quietPresenter().clear();
    std::optional<QByteArray> contents =
        vekfuzz::documentContents(data, size, compile::MaxPatternDocumentBytes);
    if (!contents) {
        return 0;
    }
    platform::ArchiveReader archive(std::move(*contents));
    compile::tagHcdBufferInfo document;
    compile::tagMachineCompileInfo info;
    compile::tagCompileDocument record;
    try {
        compile::ReadPatternDocument(archive, document, info, record);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    const compile::tagMachineCompileParameter options;
    compile::tagHcdBufferInfo output;
    compile::CCompileCore().Convert(document, info, options, output);
    return 0;
}
