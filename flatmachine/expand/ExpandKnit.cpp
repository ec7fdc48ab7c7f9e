// Expand Knit: the saved pattern's user micros expanded by the compiler's
// conversion stage, handed back as the canvases that replace the drawn ones.

#include "flatmachine/expand/ExpandKnit.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileParameter.h"
#include "flatmachine/DocumentPath.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/compile/CompileState.h"

#include "platform/support/ByteRuns.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <cstring>

namespace velmar {
namespace {

using compile::tagDataBufferInfo;

// An empty canvas stays empty unless the expansion has cells for it.
bool IsBlank(const stitchbed::CanvasInfoTag& canvas) {
    platform::Rect data = canvas.rcData;
    return !handykit::GetBitmapRect(*canvas.pBitmap, data);
}

// The rows from the bottom up to the highest one holding a cell. The
// conversion rounds its buffers up to whole blocks of rows: the rows above
// these are room it did not fill.
std::uint32_t RowsInUse(const tagDataBufferInfo& buffer) {
    for (std::uint32_t row = buffer.height; row > 0; --row) {
        if (platform::anyNonZero(buffer.GetRowPtr(row - 1))) {
            return row;
        }
    }
    return 0;
}

// The buffer's lowest `rows` rows in a bitmap as wide as `canvas`, zero past
// the end of each buffer row, with its colours; a null bitmap when there is
// no memory for it.
QImage ExpandedCells(const tagDataBufferInfo& buffer, std::uint32_t rows, const QImage& canvas) {
    QImage cells(canvas.width(), static_cast<int>(rows), QImage::Format_Indexed8);
    if (cells.isNull()) {
        return cells;
    }
    cells.setColorTable(canvas.colorTable());
    const auto width = static_cast<std::size_t>(cells.width());
    for (int y = 0; y < cells.height(); ++y) {
        // Pattern rows count from the bottom.
        const std::span<const std::uint8_t> row =
            buffer.GetRowPtr(rows - 1 - static_cast<std::uint32_t>(y));
        const std::size_t copied = std::min(width, row.size());
        uchar* line = cells.scanLine(y);
        if (copied > 0) {
            std::memcpy(line, row.data(), copied);
        }
        std::fill(line + copied, line + cells.bytesPerLine(), uchar{0});
    }
    return cells;
}

}  // namespace

bool CVelmarType::ExecuteExpandKnit(QWidget* mainWindow,
                                    std::list<stitchbed::BitmapInfoTag>& bitmaps) {
    // The conversion reads the document from its file: only a saved document
    // has the drawing the user sees.
    const QString path = SaveActiveDocument(mainWindow);
    if (path.isEmpty()) {
        return false;
    }
    compile::tagMachineCompileParameter record;
    BuildCompileParameter(record, 0, GetVelmarParameters(Velmar1x1Conversion));
    compile::tagHcdBufferInfo buffers;
    if (m_compile->m_expandConversion(path, buffers, record) == ExpandOutcome::Failed ||
        buffers.parts[compile::KnitImageSlot].IsEmpty()) {
        return false;
    }
    // A canvas too short for its expansion stops the whole expansion, so
    // that the canvases never hold rows of two different patterns.
    return ExpandBitmap(bitmaps, u"VIEW_TYPE_KNIT"_qs, buffers.parts[compile::KnitImageSlot],
                        false) &&
           ExpandBitmap(bitmaps, u"VIEW_TYPE_INTARSIA"_qs,
                        buffers.parts[compile::IntarsiaImageSlot], true) &&
           ExpandBitmap(bitmaps, u"VIEW_TYPE_JACQUARD"_qs,
                        buffers.parts[compile::JacquardImageSlot], true) &&
           ExpandBitmap(bitmaps, stitchbed::kViewTypeFuncLine.toString(),
                        buffers.parts[compile::FuncLineImageSlot], false);
}

bool CVelmarType::ExpandBitmap(std::list<stitchbed::BitmapInfoTag>& bitmaps,
                               const QString& viewType, const tagDataBufferInfo& buffer,
                               bool testContent) {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (buffer.data == nullptr || buffer.length == 0 || buffer.height == 0 ||
        !GetCanvasInfo(canvas, viewType) || !canvas->pBitmap ||
        canvas->pBitmap->format() != QImage::Format_Indexed8) {
        return true;
    }
    const QImage& drawn = *canvas->pBitmap;
    const auto canvasRows = static_cast<std::uint32_t>(drawn.height());
    const std::uint32_t rowsInUse = RowsInUse(buffer);
    if (canvasRows < rowsInUse) {
        prefsmith::Message(u"expand knit height is out of range."_qs);
        return false;
    }
    if (testContent && rowsInUse == 0 && IsBlank(*canvas)) {
        return true;
    }
    QImage cells = ExpandedCells(buffer, std::min(buffer.height, canvasRows), drawn);
    if (cells.isNull()) {
        return false;
    }
    bitmaps.push_back({.pBitmap = std::make_shared<QImage>(std::move(cells)),
                       .strViewType = viewType,
                       .nKind = 2,
                       // Placed at the canvas's origin edge, as high as it is.
                       .rcPlace = {}});
    return true;
}

bool ExpandKnitIntoViews(VelmarContext& context, QWidget* mainWindow, CommandHost& host) {
    std::list<stitchbed::BitmapInfoTag> expanded;
    if (!context.machine.ExecuteExpandKnit(mainWindow, expanded)) {
        return false;
    }
    host.ReplaceCanvases(expanded, true);
    return true;
}

}  // namespace velmar
