/*
 * Opens a saved pattern document and, on request, converts it. The path is checked first, then the
 * compound file and its contents stream are opened, and an archive reader over that stream fills
 * the part buffers, machine record and document record. ConvertPatternDocument passes these on to
 * the compile core. Each failure to read is shown to the user where it is found, so callers only
 * pass on the false.
 */
#include "compiler/exports/DocumentConversion.h"

#include "compiler/core/CompileCore.h"
#include "compiler/document/PatternDocumentReader.h"
#include "compiler/errors/CompileMessages.h"
#include "language/LanguageHelper.h"
#include "platform/archive/Archive.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundStream.h"

#include <QFileInfo>

#include <memory>
#include <optional>
#include <span>

namespace compile {
namespace {

bool IsPatternDocumentPath(const QString& path) {
    // A bare ".VEK" of 4 characters is refused, while "a.vek" with 5 passes. The full compile
    // relies on this ending when it chops 4 characters to form the HCD name.
    return path.size() > 4 && path.endsWith(u".VEK", Qt::CaseInsensitive) &&
           QFileInfo(path).isFile();
}

void ReportUnreadable(const QString& path, const QString& reason) {
    // Both texts go into one arg call, so a "%2" inside the path is left as it is and not replaced
    // by the reason.
    ShowCompileHint(CLanguageHelper::GetLangString(u"The pattern %1 cannot be opened:\n%2"_qs)
                        .arg(path, reason));
}

// The archive of the document's "Contents" stream; none, told, when the
// file is no compound file that holds one. The stream is read a piece at a
// time as the archive is, so that the canvases' cells go from the file to
// their blocks without a copy of the whole stream between.
std::optional<platform::ArchiveReader> OpenContents(const QString& path) {
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, MaxPatternDocumentBytes);
    if (!file) {
        ReportUnreadable(path, file.error());
        return std::nullopt;
    }
    platform::StorageResult<platform::CompoundStreamInput> contents =
        file->openStream(platform::kContentsStream, MaxPatternDocumentBytes);
    if (!contents) {
        ReportUnreadable(path, contents.error());
        return std::nullopt;
    }
    const qint64 size = contents->size();
    // Shared with the reader's callback, which keeps the stream alive after this function returns.
    // The size is taken above, before the move empties contents.
    auto stream = std::make_shared<platform::CompoundStreamInput>(std::move(*contents));
    return platform::ArchiveReader(
        [stream](std::span<std::uint8_t> bytes) { return stream->read(bytes); }, size);
}

}  // namespace

bool ReadPatternDocumentFile(const QString& path, tagHcdBufferInfo& documentSet,
                             tagMachineCompileInfo& info, tagCompileDocument& document) {
    if (!IsPatternDocumentPath(path)) {
        ReportUnreadable(path, CLanguageHelper::GetLangString(
                                   u"there is no pattern document (.VEK) of that name"_qs));
        return false;
    }
    std::optional<platform::ArchiveReader> archive = OpenContents(path);
    if (!archive) {
        return false;
    }
    try {
        ReadPatternDocument(*archive, documentSet, info, document);
    } catch (const platform::ArchiveError& error) {
        // Only archive errors are told here; any other exception passes on to the caller. After a
        // false, the records may be partly filled and should not be used.
        ReportUnreadable(path, QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

bool ConvertPatternDocument(const QString& path, tagHcdBufferInfo& output,
                            const tagMachineCompileParameter& options) {
    tagHcdBufferInfo documentSet;
    tagMachineCompileInfo info;
    tagCompileDocument document;
    if (!ReadPatternDocumentFile(path, documentSet, info, document)) {
        return false;
    }
    // Cleared only once the document has been read, so an unreadable document leaves the caller's
    // output untouched.
    output.Init();
    CCompileCore core;
    return core.Convert(documentSet, info, options, output);
}

}  // namespace compile
