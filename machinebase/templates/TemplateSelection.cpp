/*
 * Loads a library template from its database row into a list of bitmaps: the picture first, then
 * the function lines, then what TemplateSelectView adds for the further canvases. Stored sizes are
 * checked before they are used, and a block that storedBlock does not accept makes no bitmap. A
 * call with count set treats the template as used: it raises the use counter and, for a base unit,
 * goes on to the resize step.
 */
#include "machinebase/MachineDatabase.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateColumns.h"

namespace stitchbed {

using platform::db::Connection;
using platform::db::Recordset;

bool CStitchbedType::TemplateSelect(std::uint32_t id, std::list<BitmapInfoTag>& bitmaps,
                                    bool count) {
    CanvasInfoTag* funcCanvas = nullptr;
    GetCanvasInfo(funcCanvas, kViewTypeFuncLine.toString());
    int width = 0;
    int height = 0;
    bool baseUnit = false;
    bool read = false;
    guardMachineDatabase(m_pConnection, [&](Connection& connection) {
        Recordset row =
            Recordset::openTable(connection, u"Template"_qs, u"ID = ?"_qs, {std::int64_t{id}});
        // BOF right after opening means that no row has this ID.
        if (row.isBOF()) {
            return false;
        }
        row.moveFirst();
        const std::optional<std::uint32_t> storedWidth = storedSide(row.field(u"ImageWidth"_qs));
        const std::optional<std::uint32_t> storedHeight = storedSide(row.field(u"ImageHeight"_qs));
        if (!storedWidth || !storedHeight) {
            return false;
        }
        width = static_cast<int>(*storedWidth);
        height = static_cast<int>(*storedHeight);
        baseUnit = row.field(u"IsBaseUnit"_qs).toBool();
        const auto picture = storedBlock(row.field(u"ImageData"_qs), *storedWidth, *storedHeight);
        const CanvasPalette& palette = *GetCanvasPalette(kViewTypeInvalid.toString());
        std::shared_ptr<QImage> bitmap = newTemplateBitmap(width, height, palette);
        if (!picture || !bitmap) {
            return false;
        }
        putTemplateCells(*bitmap, *picture);
        bitmaps.push_back(templateEntry(std::move(bitmap), kViewTypeInvalid.toString()));

        const std::optional<std::uint32_t> funcWidth = storedSide(row.field(u"FuncWidth"_qs));
        if (funcCanvas != nullptr && row.field(u"IsFunc"_qs).toBool() && funcWidth &&
            *funcWidth != 0) {
            // A block that cannot be used is passed over and the template loads without function
            // lines; a bitmap that cannot be made ends the selection.
            if (const auto funcData =
                    storedBlock(row.field(u"FuncData"_qs), *funcWidth, *storedHeight)) {
                if (!appendTemplateFuncLines(*funcCanvas, height, *funcData, *funcWidth, bitmaps)) {
                    return false;
                }
            }
        }
        // The result is ignored: a further canvas that is absent does not stop the template.
        TemplateSelectView(row, bitmaps, width, height);
        // Set before the counter is touched, so the result of the selection rests on the bitmaps
        // and not on the storing of the count.
        read = true;
        if (count) {
            row.setField(u"UseTimes"_qs,
                         static_cast<std::int32_t>(row.field(u"UseTimes"_qs).toInt64() + 1));
            row.update();
        }
        return true;
    });
    if (!read) {
        return false;
    }
    // Without count, or for a template that is no base unit, ResizeBaseUnit is skipped and the
    // result is true; otherwise only a confirmed resize succeeds.
    return !(count && baseUnit) ||
           ResizeBaseUnit(bitmaps, width, height) == BaseUnitResize::Confirmed;
}

bool CStitchbedType::appendTemplateFuncLines(const CanvasInfoTag& funcCanvas, int height,
                                             std::span<const std::uint8_t> data,
                                             std::uint32_t width,
                                             std::list<BitmapInfoTag>& bitmaps) {
    // The bitmap takes the width of this machine's canvas, which may differ from the stored width;
    // TemplateSelectFunc gets both.
    std::shared_ptr<QImage> funcBitmap = newTemplateBitmap(
        funcCanvas.szCanvas.width(), height, *GetCanvasPalette(kViewTypeInvalid.toString()));
    if (!funcBitmap) {
        return false;
    }
    TemplateSelectFunc(funcBitmap.get(), data, width);
    bitmaps.push_back(templateEntry(std::move(funcBitmap), kViewTypeFuncLine.toString()));
    return true;
}

bool CStitchbedType::TemplateSelectView(const Recordset& row, std::list<BitmapInfoTag>& bitmaps,
                                        int width, int height, const QString& viewType,
                                        const QString& column) {
    CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, viewType) || !row.hasField(column)) {
        return false;
    }
    // Tested before the casts below, which would turn -1 into a huge unsigned number.
    if (width <= 0 || height <= 0) {
        return false;
    }
    const auto cells = storedBlock(row.field(column), static_cast<std::uint64_t>(width),
                                   static_cast<std::uint64_t>(height));
    std::shared_ptr<QImage> bitmap = newTemplateBitmap(width, height, *GetCanvasPalette(viewType));
    if (!cells || !bitmap) {
        return false;
    }
    putTemplateCells(*bitmap, *cells);
    bitmaps.push_back(templateEntry(std::move(bitmap), viewType));
    return true;
}

// Default for a machine without further canvases: the list stays as it is.
bool CStitchbedType::TemplateSelectView(const Recordset& /*row*/,
                                        std::list<BitmapInfoTag>& /*bitmaps*/, int /*width*/,
                                        int /*height*/) {
    return true;
}

}  // namespace stitchbed
