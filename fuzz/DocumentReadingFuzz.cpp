// The compile library's reading of a pattern document over any bytes: a
// whole compound file, or a "Contents" stream alone. It either reads the
// document or refuses it, never reading or allocating past what the
// document may hold; what it read goes through the Converting stage, which
// either expands it or stops with a compile message.

#include "compiler/core/CompileCore.h"
#include "compiler/document/PatternDocumentReader.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundStream.h"

#include <memory>

namespace {

// Every box is answered at once and forgotten.
platform::RecordingPresenter& Presenter() {
    static platform::RecordingPresenter* presenter = [] {
        auto installed = std::make_unique<platform::RecordingPresenter>();
        platform::RecordingPresenter* kept = installed.get();
        platform::installMessagePresenter(std::move(installed));
        return kept;
    }();
    return *presenter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Presenter().clear();
    QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (contents.startsWith("\xD0\xCF\x11\xE0")) {
        platform::StorageResult<platform::CompoundFileReader> file =
            platform::CompoundFileReader::fromBytes(contents);
        if (!file) {
            return 0;
        }
        platform::StorageResult<QByteArray> stream =
            file->readStream(platform::kContentsStream, compile::MaxPatternDocumentBytes);
        if (!stream) {
            return 0;
        }
        contents = std::move(*stream);
    }
    platform::ArchiveReader archive(std::move(contents));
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
