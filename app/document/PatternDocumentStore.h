#pragma once

#include "app/document/PatternDocumentFile.h"
#include "platform/storage/StorageResult.h"

#include <QImage>
#include <QString>

#include <cstdint>

// A pattern document on disk: a compound file whose stream "Contents" holds
// the document's archive from its first byte.
namespace stitchbed {
class PatternFileSet;
}

namespace tarvex {

class PatternDocumentStore {
public:
    // Writes the whole document and puts it in place of what `path` held, in
    // one step: a failed save leaves the earlier file as it was.
    static platform::StorageStatus Save(const QString& path, const QString& pluginFile,
                                        stitchbed::CStitchbedType& machine, DocumentParts& parts);
    // Writes the whole document into `files` as their new `path`, which the
    // set puts in place with its other files.
    static platform::StorageStatus Save(stitchbed::PatternFileSet& files, const QString& path,
                                        const QString& pluginFile,
                                        stitchbed::CStitchbedType& machine, DocumentParts& parts);
    // Reads the document at `path` into `parts`; the failure says why.
    static platform::StorageResult<PatternDocumentFile::Outcome> Open(const QString& path,
                                                                      DocumentParts& parts);

    // The preview that a document file holds. No document version holds
    // one: a null image, with the outputs set to 0 for a readable .VEK file
    // and left alone for any other path.
    static QImage ReadThumbnail(const QString& path, std::uint32_t& width, std::uint32_t& height,
                                std::uint32_t& colours);
};

}  // namespace tarvex
