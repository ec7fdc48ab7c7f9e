// The yarn directions that a compile worked out, shown in the function line.

#include "flatmachine/yarn/YarnDirection.h"

#include "flatmachine/DocumentPath.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/funclines/FuncLineFind.h"

#include <QFileInfo>
#include <QImage>

namespace velmar {
namespace {

using stitchbed::CanvasInfoTag;
using stitchbed::FuncLineItem;

// The rows from the bottom up to and with the pattern's end point: the first
// row, seen from the bottom, whose end item is 1. 0 without one.
int EndRow(const CanvasInfoTag& canvas, const QImage& bitmap) {
    const FuncLineItem* end = funcline::FindItem(canvas, funcline::kEndMark);
    const int column = end != nullptr ? end->rcColumn.left : -1;
    if (column < 0 || column >= bitmap.width()) {
        return 0;
    }
    for (int j = 0; j < bitmap.height(); ++j) {
        if (bitmap.constScanLine(bitmap.height() - 1 - j)[column] == 1) {
            return j + 1;
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<QImage> CVelmarType::ExecuteYarnDirection(const QString& documentPath) {
    if (!IsPatternDocumentPath(documentPath)) {
        return nullptr;
    }
    const QString base = CompileFileBase(documentPath);
    // Either of the two files is enough; the command stops here when both are absent.
    if (!QFileInfo::exists(base + QStringLiteral(".CNT")) &&
        !QFileInfo::exists(base + QStringLiteral(".HCD"))) {
        return nullptr;
    }
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, stitchbed::kViewTypeFuncLine.toString()) || canvas == nullptr) {
        return nullptr;
    }
    return YarnDirection(RowDirectionsFile(documentPath), *canvas, funcline::kYarnDirection);
}

std::unique_ptr<QImage> CVelmarType::YarnDirection(const QString& path, const CanvasInfoTag& canvas,
                                                   funcline::ItemId item) {
    const QImage* bitmap = canvas.pBitmap.get();
    // EndRow reads one byte per pixel, which holds only for an 8-bit format, so this check must
    // come before it.
    if (bitmap == nullptr || bitmap->format() != QImage::Format_Indexed8) {
        return nullptr;
    }
    const int end = EndRow(canvas, *bitmap);
    if (end == 0 || funcline::FindItem(canvas, item) == nullptr) {
        return nullptr;
    }
    const std::vector<std::uint8_t> rows = ReadRowDirections(path);
    // A list shorter than the pattern gives no image, which also keeps the index into rows valid
    // below; entries past the end row are ignored.
    if (rows.size() < static_cast<std::size_t>(end)) {
        return nullptr;
    }
    const int height = canvas.szCanvas.height();
    auto directions = std::make_unique<QImage>(1, height, QImage::Format_Indexed8);
    if (directions->isNull()) {
        return nullptr;
    }
    directions->setColorTable(GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs)->colorTable());
    // A new QImage has undefined pixels, so the rows above the end row need this 0.
    directions->fill(0);
    for (int k = 0; k < end && k < height; ++k) {
        directions->scanLine(height - 1 - k)[0] = rows[static_cast<std::size_t>(k)];
    }
    return directions;
}

bool PasteYarnDirection(VelmarContext& context, CommandHost& host, const QString& documentPath) {
    constexpr int kYarnDirectionIndicator = 14;
    return RunBitmapCommand(host, {.bitmap = context.machine.ExecuteYarnDirection(documentPath),
                                   .where = {.typeId = funcline::kYarnDirection.typeId,
                                             .subIndex = funcline::kYarnDirection.subIndex,
                                             .row = 0},
                                   .indicator = kYarnDirectionIndicator});
}

}  // namespace velmar
