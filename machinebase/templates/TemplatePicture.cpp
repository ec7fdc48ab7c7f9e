/*
 * Reads a template picture file into bitmaps for the machine's canvases. The path overload of
 * GetBitmapFromTPF checks the header, then takes the picture, the function lines and the further
 * canvases from one archive, whose position the steps share, so they must run in the order of the
 * file. Each block is turned into a bitmap and added to the caller's list. Errors thrown on the
 * way end in guardPictureReading, and a base unit may be tiled at the end.
 */
#include "machinebase/MachineDatabase.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateBitmaps.h"
#include "machinebase/templates/TemplateFile.h"
#include "machinebase/templates/TemplatePictureFile.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveFile.h"

#include <exception>
#include <optional>

namespace stitchbed {
namespace {

using platform::ArchiveReader;

// Runs the reading of a picture file. A database error (raised in a machine's
// hook) is shown to the user; any other error, such as a file that ends
// early, ends the reading without a word.
template <typename Work>
bool guardPictureReading(Work work) {
    try {
        return work();
    } catch (const platform::db::DatabaseError& failure) {
        showDatabaseFailure(failure);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool CStitchbedType::GetBitmapFromTPF(ArchiveReader& archive, QImage* bitmap, int width, int height,
                                      const QString& viewType) {
    // The cells go straight into the bitmap, so it must be exactly the block.
    if (bitmap == nullptr || bitmap->format() != QImage::Format_Indexed8 ||
        bitmap->width() != width || bitmap->height() != height) {
        // Returning here reads nothing, so the archive stays at the start of the block.
        return false;
    }
    bitmap->setColorTable(GetCanvasPalette(viewType)->colorTable());
    const QByteArray cells = readTemplateCells(archive, static_cast<std::uint64_t>(width),
                                               static_cast<std::uint64_t>(height));
    putTemplateCells(*bitmap, cellsOf(cells));
    return true;
}

bool CStitchbedType::GetBitmapFromTPF(const QString& path, std::list<BitmapInfoTag>& bitmaps,
                                      bool resize) {
    CanvasInfoTag* funcCanvas = nullptr;
    // The function-line canvas is required even for a file without function lines.
    if (!GetCanvasInfo(funcCanvas, kViewTypeFuncLine.toString())) {
        return false;
    }
    std::optional<ArchiveReader> archive =
        platform::readArchiveFile(path, kMaxTemplatePictureFileBytes);
    if (!archive) {
        return false;
    }
    // Marks where this file's bitmaps begin: with 2 entries already in the list, kept is 2 and the
    // third entry is the picture.
    const std::size_t kept = bitmaps.size();
    TemplatePictureHeader header;
    const bool read = guardPictureReading([&] {
        header = readTemplatePictureHeader(*archive);
        if (!isTemplatePictureVersion(header.version) || header.machineType != GetMachineType()) {
            return false;
        }
        const int width = static_cast<int>(header.width);
        const int height = static_cast<int>(header.height);
        requireTemplateCells(*archive, header.width, header.height);
        std::shared_ptr<QImage> picture =
            newTemplateBitmap(width, height, *GetCanvasPalette(kViewTypeInvalid.toString()));
        // A null bitmap is refused inside this call, and cells that are missing throw to
        // guardPictureReading.
        if (!GetBitmapFromTPF(*archive, picture.get(), width, height,
                              kViewTypeInvalid.toString())) {
            return false;
        }
        bitmaps.push_back(templateEntry(std::move(picture), kViewTypeInvalid.toString()));

        if (header.hasFuncData()) {
            // These cells must be taken before the further canvases, which start right after them.
            // A height of 50 and a funcWidth of 12 make 600 cells.
            const QByteArray funcCells =
                readTemplateCells(*archive, header.funcWidth, header.height);
            if (!appendTemplateFuncLines(*funcCanvas, height, cellsOf(funcCells), header.funcWidth,
                                         bitmaps)) {
                // appendTemplateFuncLines adds nothing when it fails, so the last entry is still
                // the picture added above.
                bitmaps.pop_back();
                return false;
            }
        }
        // The result is ignored because a machine that keeps the default overload gets false,
        // which here means no further canvases and not a failed read.
        GetBitmapViewFromTPF(static_cast<int>(header.version), *archive, bitmaps, width, height);
        return true;
    });
    if (!read || bitmaps.empty()) {
        return false;
    }
    if (!resize || !header.baseUnit) {
        return true;
    }
    // Only this file's bitmaps are tiled; a cancelled file read takes them
    // back, unlike a library selection.
    std::list<BitmapInfoTag> fromFile;
    fromFile.splice(fromFile.end(), bitmaps, std::next(bitmaps.begin(), static_cast<long>(kept)),
                    bitmaps.end());
    const BaseUnitResize resized =
        ResizeBaseUnit(fromFile, static_cast<int>(header.width), static_cast<int>(header.height));
    if (resized != BaseUnitResize::Cancelled) {
        bitmaps.splice(bitmaps.end(), fromFile);
    }
    // Outcomes other than Confirmed give false, though only Cancelled drops the bitmaps.
    return resized == BaseUnitResize::Confirmed;
}

bool CStitchbedType::GetBitmapViewFromTPF(ArchiveReader& archive, std::list<BitmapInfoTag>& bitmaps,
                                          int width, int height, const QString& viewType,
                                          const QString& /*column*/) {
    requireTemplateCells(archive, static_cast<std::uint64_t>(width),
                         static_cast<std::uint64_t>(height));
    std::shared_ptr<QImage> bitmap = newTemplateBitmap(width, height, *GetCanvasPalette(viewType));
    if (!GetBitmapFromTPF(archive, bitmap.get(), width, height, viewType)) {
        return false;
    }
    // The block is read either way, so the views after it stay in step.
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, viewType)) {
        return false;
    }
    bitmaps.push_back(templateEntry(std::move(bitmap), viewType));
    return true;
}

// Default for a machine without further canvases: it leaves the archive and the list untouched.
bool CStitchbedType::GetBitmapViewFromTPF(int /*version*/, ArchiveReader& /*archive*/,
                                          std::list<BitmapInfoTag>& /*bitmaps*/, int /*width*/,
                                          int /*height*/) {
    return false;
}

}  // namespace stitchbed
