/*
 * Saves a rectangle of a canvas as a BMP file that the user names. CopyToFile asks for the path
 * and checks its suffix, then SaveCellsAsBmp copies the cells, gives them the canvas palette,
 * writes the file and records it as recent. A failed write is reported where it happens, whereas
 * missing cells end the save without a message.
 */
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/groups/RecentFileSettings.h"
#include "utility/bitmap/BmpFile.h"
#include "utility/bitmap/FileKinds.h"

namespace stitchbed {
namespace {

// The cells of `rc` as a bitmap of their own; a null image when the canvas has
// no 8-bit bitmap or `rc` is empty or reaches outside it.
QImage copyCells(const QImage* bitmap, const platform::Rect& rc) {
    if (!bitmap || bitmap->format() != QImage::Format_Indexed8) {
        return {};
    }
    // A rectangle that clipping would change is refused, because QImage::copy would fill the cells
    // outside with zeros. On a bitmap 10 wide, a right edge of 11 is clipped to 10 and so fails.
    if (rc.isEmpty() || rc.intersected({0, 0, bitmap->width(), bitmap->height()}) != rc) {
        return {};
    }
    return bitmap->copy(rc.toQRect());
}

}  // namespace

void CStitchbedType::CopyToFile(int canvas, platform::Rect rc) {
    const QString filter = CLanguageHelper::GetLangString(u"Knit Bitmap Files"_qs) + u" (*.BMP)"_qs;
    const QString path =
        platform::presentFileDialog({platform::FileDialogKind::Save, filter, u"BMP"_qs});
    if (path.isEmpty()) {
        return;
    }
    if (!handykit::HasFileNameSuffix(path, u".BMP")) {
        prefsmith::Message(u"file error"_qs);
        return;
    }

    CanvasInfoTag* info = nullptr;
    if (GetCanvasInfo(info, canvas) && info && SaveCellsAsBmp(*info, rc, path)) {
        prefsmith::Message(u"Success Copy"_qs);
    }
}

bool CStitchbedType::SaveCellsAsBmp(const CanvasInfoTag& canvas, platform::Rect rc,
                                    const QString& path) {
    QImage copy = copyCells(canvas.pBitmap.get(), rc.normalized());
    if (copy.isNull()) {
        return false;
    }
    // Replaces the colour table that came along with the bitmap; the cell values stay as they are.
    copy.setColorTable(GetCanvasPalette(canvas.strViewType)->colorTable());

    QString error;
    if (!handykit::SaveBmpFile(copy, path, &error)) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"The canvas could not be saved as %1:\n%2"_qs)
                .arg(path, error),
            {}, prefsmith::MB_OK | prefsmith::MB_ICONERROR);
        return false;
    }
    prefsmith::SetBmpFile(path);
    return true;
}

}  // namespace stitchbed
