#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/groups/RecentFileSettings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace stitchbed {
namespace {

constexpr QStringView kBmpSuffix = u".BMP";

// A name with something before ".BMP"; the folder does not count.
bool isBmpFileName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.size() > kBmpSuffix.size() && name.endsWith(kBmpSuffix, Qt::CaseInsensitive);
}

// The cells of `rc` as a bitmap of their own; a null image when the canvas has
// no 8-bit bitmap or `rc` is empty or reaches outside it.
QImage copyCells(const QImage* bitmap, const platform::Rect& rc) {
    if (!bitmap || bitmap->format() != QImage::Format_Indexed8) {
        return {};
    }
    if (rc.isEmpty() || rc.intersected({0, 0, bitmap->width(), bitmap->height()}) != rc) {
        return {};
    }
    return bitmap->copy(rc.toQRect());
}

// Writes `image` as a BMP file through a temporary file beside `path`, so the
// target is either replaced whole or left as it was. The error text on failure.
QString writeBmp(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image)) {
        return writer.errorString();
    }
    if (!platform::writeFileAtomically(path, bytes)) {
        return u"the file could not be written whole"_qs;
    }
    return {};
}

}  // namespace

void CStitchbedType::CopyToFile(int canvas, platform::Rect rc) {
    const QString filter = CLanguageHelper::GetLangString(u"Knit Bitmap Files"_qs) + u" (*.BMP)"_qs;
    const QString path =
        platform::presentFileDialog({platform::FileDialogKind::Save, filter, u"BMP"_qs});
    if (path.isEmpty()) {
        return;
    }
    if (!isBmpFileName(path)) {
        Message(u"file error"_qs);
        return;
    }

    CanvasInfoTag* info = nullptr;
    if (!GetCanvasInfo(info, canvas) || !info) {
        return;
    }
    QImage copy = copyCells(info->pBitmap.get(), rc.normalized());
    if (copy.isNull()) {
        return;
    }
    copy.setColorTable(GetCanvasPalette(info->strViewType)->colorTable());

    const QString error = writeBmp(copy, path);
    if (!error.isEmpty()) {
        Message(CLanguageHelper::GetLangString(u"The canvas could not be saved as %1 (%2)."_qs)
                    .arg(path, error),
                {}, MB_OK | MB_ICONERROR);
        return;
    }
    SetBmpFile(path);
    Message(u"Success Copy"_qs);
}

}  // namespace stitchbed
