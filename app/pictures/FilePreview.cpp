/*
 * Chooses one reader by the path's ending and by what lies on disk; a path that fits no case
 * yields the default-constructed preview.
 */
#include "app/pictures/FilePreview.h"

#include "app/document/PatternDocumentStore.h"
#include "app/pictures/PictureFiles.h"
#include "machinebase/StitchbedType.h"
#include "utility/bitmap/FileKinds.h"

#include <QFileInfo>

namespace tarvex {
namespace {

constexpr qsizetype kExtensionLength = 4;

}  // namespace

platform::FilePreview PreviewOfFile(const QString& path, stitchbed::CStitchbedType* machine) {
    platform::FilePreview preview;
    // At least one character must precede the extension: "a.VEK" passes and becomes "a.BMP" below,
    // while a bare ".VEK" stops here.
    if (path.size() <= kExtensionLength) {
        return preview;
    }
    if (path.endsWith(u".VEK"_qs, Qt::CaseInsensitive)) {
        const QString bitmap = path.chopped(kExtensionLength) + u".BMP"_qs;
        if (QFileInfo(bitmap).isFile()) {
            preview.picture = ReadBmpPicture(bitmap);
        } else {
            // Only this branch passes on the width, height and colours; the others set the picture
            // alone.
            preview.picture = PatternDocumentStore::ReadThumbnail(path, preview.width,
                                                                  preview.height, preview.colours);
        }
    } else if (handykit::IsBmpFile(path)) {
        preview.picture = ReadBmpPicture(path);
    } else if (!handykit::IsImageFile(path) && machine != nullptr) {
        preview.picture = machine->GetMainPatternBitmap(path);
    }
    return preview;
}

}  // namespace tarvex
