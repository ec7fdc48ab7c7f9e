#include "app/pictures/FilePreview.h"

#include "app/document/PatternDocumentStore.h"
#include "machinebase/StitchbedType.h"
#include "utility/bitmap/FileKinds.h"

#include <QFileInfo>
#include <QImageReader>

namespace tarvex {
namespace {

constexpr qsizetype kExtensionLength = 4;

// Only BMP files are read; other pictures give none.
QImage ReadBmp(const QString& path) {
    QImageReader reader(path, "bmp");
    return reader.read();
}

}  // namespace

platform::FilePreview PreviewOfFile(const QString& path, stitchbed::CStitchbedType* machine) {
    platform::FilePreview preview;
    if (path.size() <= kExtensionLength) {
        return preview;
    }
    if (path.endsWith(u".VEK"_qs, Qt::CaseInsensitive)) {
        const QString bitmap = path.chopped(kExtensionLength) + u".BMP"_qs;
        if (QFileInfo(bitmap).isFile()) {
            preview.picture = ReadBmp(bitmap);
        } else {
            preview.picture = PatternDocumentStore::ReadThumbnail(path, preview.width,
                                                                  preview.height, preview.colours);
        }
    } else if (IsBmpFile(path)) {
        preview.picture = ReadBmp(path);
    } else if (!IsImageFile(path) && machine != nullptr) {
        preview.picture = machine->GetMainPatternBitmap(path);
    }
    return preview;
}

}  // namespace tarvex
