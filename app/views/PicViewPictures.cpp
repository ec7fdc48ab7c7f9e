/*
 * Moves pictures between files and the pattern view. On import the machine type turns a file into
 * bitmaps labelled by view type; for two machine types the canvas is resized first, then each
 * bitmap is pasted into the view of its type, and the document may take a name made from the
 * file's. On export the data rectangle is cut out of this page's canvas and written as an indexed
 * bitmap. A picture chosen in the template dialog is checked, renumbered for one machine type,
 * given the view's palette and handed to DoPaste.
 */
#include "app/document/TarvexDoc.h"
#include "app/pictures/BmpFileDialog.h"
#include "app/pictures/PictureFiles.h"
#include "app/views/PicView.h"
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "settings/boxes/Message.h"
#include "settings/groups/RecentFileSettings.h"
#include "utility/bitmap/BmpFile.h"
#include "utility/bitmap/FileKinds.h"
#include "utility/bitmap/PixelFormat.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace tarvex {
namespace {

using stitchbed::BitmapInfoTag;

// Machine type numbers as GetMachineType() returns them: both resize the canvas before an import,
// and only the second renumbers the colours of a template picture.
constexpr int kSizesToImport = 3;
constexpr int kRenumbersPictures = 5;
// The dot and three letters that AdoptImportedName cuts off the import path.
constexpr qsizetype kExtensionLength = 4;
// A bitmap with this label names no view of its own; PlaceImported puts it into the view that runs
// the import.
const QString kInvalidView = u"VIEW_TYPE_INVALID"_qs;
const QString kFuncLineView = u"VIEW_TYPE_FUNC_LINE"_qs;

bool SizesCanvasToImport(int machineType) {
    return machineType == kSizesToImport || machineType == kRenumbersPictures;
}

// The bitmap that decides the canvas size: the first that is no function
// line, else the last.
const BitmapInfoTag& DecidingBitmap(const std::list<BitmapInfoTag>& bitmaps) {
    for (const BitmapInfoTag& bitmap : bitmaps) {
        if (bitmap.strViewType.compare(kFuncLineView, Qt::CaseInsensitive) != 0) {
            return bitmap;
        }
    }
    // Reached only when each bitmap is a function line. back() needs a list that is not empty,
    // which OnImport checks before it asks for the fit.
    return bitmaps.back();
}

// The size of a bitmap that is present wins; the recorded szCanvas counts only while the canvas
// has none.
QSize CellsOf(const stitchbed::CanvasInfoTag& canvas) {
    return canvas.pBitmap ? canvas.pBitmap->size() : canvas.szCanvas;
}

void ShowPictureRefused() {
    prefsmith::Message(u"File not found or invalid format."_qs);
}

}  // namespace

// Reads the whole file before it resizes or pastes anything, so a file that the machine type
// cannot read ends the import with nothing placed. An empty filter or a cancelled dialog ends it
// without a message.
void CPicView::OnImport() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return;
    }
    const QString filter = machine->GetImportFilter();
    if (filter.isEmpty()) {
        return;
    }
    const QString path = AskImportFile(filter, *machine);
    if (path.isEmpty()) {
        return;
    }
    std::list<BitmapInfoTag> bitmaps;
    if (!machine->ImportFile(path, bitmaps)) {
        prefsmith::Message(
            Translated(u"The file %1 cannot be imported: the machine type cannot read it.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The resize has to come before the pasting, because PlaceImported works out its rectangle
    // from the height of the canvas's data rectangle. An empty list skips it, since the fit needs
    // a bitmap to decide by.
    if (!bitmaps.empty() && SizesCanvasToImport(document->GetMachineType()) &&
        !FitCanvasToImport(bitmaps, path)) {
        return;
    }
    // The result is not looked at: a bitmap without a canvas or view is passed over and the others
    // still go in.
    for (const BitmapInfoTag& bitmap : bitmaps) {
        PlaceImported(bitmap);
    }
    if (machine->ImportAction(path)) {
        AdoptImportedName(path);
    }
    MoveToOrigin();
}

// False stops the import before any bitmap is placed. A deciding entry without a bitmap asks for
// no resize and passes, as long as its canvas exists.
bool CPicView::FitCanvasToImport(const std::list<BitmapInfoTag>& bitmaps, const QString& path) {
    const BitmapInfoTag& deciding = DecidingBitmap(bitmaps);
    const stitchbed::CanvasInfoTag* canvas = GetTarvexDoc()->GetCanvasInfo(deciding.strViewType);
    if (canvas == nullptr) {
        prefsmith::Message(
            Translated(u"The file %1 cannot be imported: the pattern has no canvas %2.")
                .arg(QDir::toNativeSeparators(path), deciding.strViewType));
        return false;
    }
    if (deciding.pBitmap) {
        // The change can be negative: a 200 x 100 bitmap over a 180 x 120 canvas gives 20 and -20.
        // QSize::isNull() holds only when both are 0, so a change in one direction alone is still
        // made.
        const QSize change = deciding.pBitmap->size() - CellsOf(*canvas);
        if (!change.isNull() && !AddCanvasSize(change.width(), change.height())) {
            return false;
        }
    }
    return true;
}

bool CPicView::PlaceImported(const BitmapInfoTag& bitmap) {
    CTarvexDoc* document = GetTarvexDoc();
    // Canvas and view must be found by the same rule, by this view's page or by the label, so that
    // the rectangle worked out below fits the view that pastes.
    const bool here = bitmap.strViewType == kInvalidView;
    const stitchbed::CanvasInfoTag* canvas = here ? document->GetCanvasInfo(GetPageIndex())
                                                  : document->GetCanvasInfo(bitmap.strViewType);
    CPicView* target = here ? this : document->GetPicViewOfType(bitmap.strViewType);
    if (canvas == nullptr || target == nullptr || !bitmap.pBitmap) {
        return false;
    }
    const QImage& cells = *bitmap.pBitmap;
    target->OnImportBmp(cells, ImportRect(bitmap.nKind, cells.size(),
                                          static_cast<int>(canvas->rcData.normalized().height())));
    return true;
}

// Swaps the extension, so "rose.bmp" gives "rose.VEK". If that file exists the user has to agree
// first; a refusal keeps the document's former name and leaves the imported bitmaps in place.
void CPicView::AdoptImportedName(const QString& path) {
    const QString name = path.chopped(kExtensionLength) + u".VEK"_qs;
    if (QFileInfo::exists(name) &&
        !prefsmith::MessageOkCancel(
            Translated(u"The pattern %1 exists already. Take its name for the imported "
                       u"pattern, so that the next save replaces it?")
                .arg(QDir::toNativeSeparators(name)),
            this)) {
        return;
    }
    GetTarvexDoc()->AdoptPathName(name);
}

void CPicView::OnExport() {
    const QString path = AskExportFile();
    if (path.isEmpty()) {
        return;
    }
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(GetPageIndex()) : nullptr;
    const QString shownPath = QDir::toNativeSeparators(path);
    if (canvas == nullptr || !canvas->pBitmap) {
        prefsmith::Message(
            Translated(u"export failure.") + u'\n' +
            Translated(u"The view %1 has no canvas to write to %2.").arg(m_strViewType, shownPath));
        return;
    }
    const QImage& cells = *canvas->pBitmap;
    // Clipped to the bitmap, because QImage::copy() fills cells outside the image with 0 and the
    // exported picture would get a margin that the canvas does not have.
    const QRect dataRect = canvas->rcData.normalized().toQRect().intersected(cells.rect());
    // An image that is Indexed8 already keeps its codes here, as Qt returns it unconverted when
    // the format is the same.
    QImage clone =
        cells.copy(dataRect).convertToFormat(QImage::Format_Indexed8, cells.colorTable());
    QString problem;
    if (clone.isNull()) {
        problem = Translated(u"The data rectangle of the canvas is empty.");
    } else if (handykit::SaveBmpFile(clone, path, &problem)) {
        return;
    }
    prefsmith::Message(Translated(u"export failure.") + u'\n' + shownPath + u":\n"_qs + problem);
}

// Gives the colours of an indexed picture new codes in the order they are first met, row by row
// from the top: a row of 7, 7, 0, 9 becomes 1, 1, 2, 3. Code 0 is never handed out, which leaves
// 255 codes. A picture of another format passes unchanged.
bool CPicView::RenumberColors(QImage& picture) {
    if (picture.format() != QImage::Format_Indexed8) {
        return true;
    }
    constexpr int kCodes = 256;
    std::array<std::uint8_t, kCodes> codes{};
    std::array<bool, kCodes> met{};
    int next = 1;
    // The width in pixels bounds the loops, not the length of a scan line, since Qt pads the lines
    // to four bytes and the padding holds no colours.
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (met[row[x]]) {
                continue;
            }
            // Once 255 codes are out, next stands at 256, which would wrap to 0 in a byte. This
            // pass only reads, so a picture refused here is still unaltered.
            if (next == kCodes) {
                return false;
            }
            met[row[x]] = true;
            codes[row[x]] = static_cast<std::uint8_t>(next++);
        }
    }
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = codes[row[x]];
        }
    }
    return true;
}

void CPicView::OnTemplateFile() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return;
    }
    const stitchbed::CanvasPalette* palette = machine->GetCanvasPalette(m_strViewType);
    CBmpFileDialog dialog(machine, palette != nullptr ? palette->colorTable() : QList<QRgb>{});
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString path = dialog.GetChosenPath();
    if (!handykit::IsBmpFile(path) && !handykit::IsImageFile(path)) {
        ShowPictureRefused();
        return;
    }
    // The dialog may hand over a picture already; the file is read here only when it did not.
    QImage picture = dialog.GetPicture();
    if (picture.isNull()) {
        picture = QImage(path);
    }
    // A null image has an invalid format, so looking the format up before the null test does no
    // harm.
    const std::optional<handykit::PixelFormat> format = handykit::pixelFormatOf(picture.format());
    if (picture.isNull() || !format || !handykit::ValidColor(*format)) {
        ShowPictureRefused();
        return;
    }
    // Remembered once kind and format are accepted, and so even for a picture that the renumbering
    // then refuses.
    prefsmith::SetBmpFile(path);
    if (document->GetMachineType() == kRenumbersPictures && !RenumberColors(picture)) {
        prefsmith::Message(
            Translated(u"The picture %1 holds more than 255 colours and cannot be renumbered.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Only the colours are replaced: a cell of code 3 stays 3 and is shown in the palette's entry
    // 3.
    if (picture.format() == QImage::Format_Indexed8 && palette != nullptr) {
        picture.setColorTable(palette->colorTable());
    }
    PastePicture(std::move(picture));
}

// The picture is held at the first cell of its origin row: (0, 0) with the origin at the top, (0,
// 39) for a picture 40 cells high with the origin at the bottom.
void CPicView::PastePicture(QImage picture) {
    const QPoint hotSpot = OriginIsTop() ? QPoint(0, 0) : QPoint(0, picture.height() - 1);
    DoPaste(picture, hotSpot, false, false);
}

}  // namespace tarvex
