/*
 * Checks a document's worst-case file size against the limit; exactly 1 << 30 bytes still passes.
 */
#include "machinebase/DocumentLimits.h"

#include "language/LanguageHelper.h"

namespace stitchbed {

std::optional<QString> DocumentSizeRefusal(qint64 streamBytes, qint64 streams) {
    const qint64 fileBytes = platform::compoundFileBytesAtMost(streamBytes, streams);
    if (fileBytes <= kMaxDocumentBytes) {
        return std::nullopt;
    }
    // The text is looked up with its placeholders, then filled in.
    return CLanguageHelper::GetLangString(
               u"its file would take %1 bytes, more than the %2 bytes a pattern file may hold"_qs)
        .arg(fileBytes)
        .arg(kMaxDocumentBytes);
}

}  // namespace stitchbed
