// Import User Micro: the document's user micros as a block of rows above
// the pattern, and the pattern rows' item numbers moved to their new item.

#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/import/UserMicroImport.h"
#include "flatmachine/import/UserMicroImportCommand.h"
#include "settings/boxes/Message.h"
#include "utility/bitmap/BitmapBounds.h"

#include <utility>

namespace velmar {
namespace {

using compile::CCompileAssist;

// Gives an 8-bit bitmap of index 0 in the canvas's colours. A size of zero or a failed allocation
// leaves it null, and the caller has to test for that.
QImage BlankLike(const QImage& canvas, int width, int height) {
    QImage blank(width, height, QImage::Format_Indexed8);
    if (!blank.isNull()) {
        blank.setColorTable(canvas.colorTable());
        blank.fill(0);
    }
    return blank;
}

// The bounding rectangle of the knit canvas's cells, or an empty one at its
// bottom edge.
platform::Rect UsedArea(const stitchbed::CanvasInfoTag& knit) {
    // On a canvas without cells the result has height 0 and its top is the canvas height, so the
    // fit test in ExecuteImportUWD works without a special case.
    platform::Rect used = knit.rcData;
    if (!handykit::GetBitmapRect(*knit.pBitmap, used)) {
        const int cx = knit.pBitmap->width();
        const int cy = knit.pBitmap->height();
        used = {0, cy, cx, cy};
    }
    return used;
}

// A function line too narrow for the item reads as 0. The cell is read as a byte from the scan
// line, so the bitmap has to be 8-bit indexed.
std::uint8_t FuncValue(const QImage& funcLine, int y, funcline::ItemId item) {
    const std::uint32_t column = CCompileAssist::GetFuncOffset(item);
    return column < static_cast<std::uint32_t>(funcLine.width()) ? funcLine.constScanLine(y)[column]
                                                                 : 0;
}

}  // namespace

// Sets the bytes to 0 and keeps the length; the overload with data replaces both.
void CVelmarType::ResizeUwd() {
    std::fill(m_pattern.m_uwdData.begin(), m_pattern.m_uwdData.end(), 0);
}

void CVelmarType::ResizeUwd(std::span<const std::uint8_t> data) {
    m_pattern.m_uwdData.assign(data.begin(), data.end());
}

// Builds the edit without touching a canvas. Each return of false comes before the output
// parameters are written, so the caller's values stay as they were.
bool CVelmarType::ExecuteImportUWD(std::list<stitchbed::BitmapInfoTag>& bitmaps,
                                   std::unique_ptr<QImage>& oldItemColumn,
                                   std::unique_ptr<QImage>& newItemColumn, int& startRow) {
    stitchbed::CanvasInfoTag* knit = nullptr;
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    if (!GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs) ||
        !GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString()) || !knit->pBitmap ||
        !funcLine->pBitmap || funcLine->pBitmap->format() != QImage::Format_Indexed8) {
        return false;
    }
    const std::vector<tagUwdSizeInfo> items = FindUserMicroItems(m_pattern.m_uwdData);
    const int height = UserMicroBlockHeight(items);
    const int width = UserMicroBlockWidth(items);
    const platform::Rect used = UsedArea(*knit);
    // With the used area's top at row 20, a block of 19 rows fits, since 19 + 1 is not above 20,
    // while one of 20 rows is refused.
    if (used.height() + height >= knit->pBitmap->height() || height + 1 > used.top) {
        // The block goes above the used area with one row between them.
        const int needed = knit->pBitmap->height() - used.top + height + 1;
        prefsmith::Message(RowsOutOfRangeMessage(needed, knit->pBitmap->size()));
        return false;
    }
    const QImage& funcCanvas = *funcLine->pBitmap;
    QImage knitBlock = BlankLike(*knit->pBitmap, width, height);
    QImage funcBlock = BlankLike(funcCanvas, funcCanvas.width(), height);
    // An empty canvas still gets columns of one row. A QImage of height 0 is null and would end in
    // the out-of-memory message below.
    const int h = std::max(static_cast<int>(used.height()), 1);
    // This column stays at 0. It is handed over to overwrite the older item's numbers once
    // newColumn has taken them.
    auto oldColumn = std::make_unique<QImage>(BlankLike(funcCanvas, 1, h));
    auto newColumn = std::make_unique<QImage>(BlankLike(funcCanvas, 1, h));
    if (knitBlock.isNull() || funcBlock.isNull() || oldColumn->isNull() || newColumn->isNull()) {
        prefsmith::Message(u"out of memory"_qs);
        return false;
    }
    if (items.empty()) {
        ImportUwdFrame(knitBlock, funcBlock, width);
    }
    // The cursor carries the position from one item to the next. A single item is both first and
    // last and so gets both frame blocks.
    int cursor = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        ImportUwdData(knitBlock, funcBlock, cursor, width, items[n], n == 0, n + 1 == items.size(),
                      m_pattern.m_uwdData);
    }
    // Pattern rows keep their item number in function line 1 item 4 now.
    startRow = funcCanvas.height() - h;
    for (int y = startRow; y < funcCanvas.height(); ++y) {
        // A non-zero older number wins. A row without one keeps the value already in its package
        // key, so the paste does not lose it.
        const std::uint8_t older = FuncValue(funcCanvas, y, funcline::kUserMicroGroup);
        newColumn->setPixel(0, y - startRow,
                            older != 0 ? older : FuncValue(funcCanvas, y, funcline::kPackageKey));
    }
    // With top 40 and 12 block rows the rectangle runs from 27 to 39, its bottom excluded, and row
    // 39 stays free.
    const int top = used.top;
    bitmaps.push_back({.pBitmap = std::make_shared<QImage>(std::move(knitBlock)),
                       .strViewType = u"VIEW_TYPE_KNIT"_qs,
                       .nKind = 2,
                       .rcPlace = {0, top - 1 - height, width, top - 1}});
    bitmaps.push_back({.pBitmap = std::make_shared<QImage>(std::move(funcBlock)),
                       .strViewType = stitchbed::kViewTypeFuncLine.toString(),
                       .nKind = 2,
                       .rcPlace = {0, top - 1 - height, funcCanvas.width(), top - 1}});
    oldItemColumn = std::move(oldColumn);
    newItemColumn = std::move(newColumn);
    return true;
}

bool ImportUwdIntoViews(VelmarContext& context, CommandHost& host) {
    std::list<stitchbed::BitmapInfoTag> blocks;
    std::unique_ptr<QImage> oldItemColumn;
    std::unique_ptr<QImage> newItemColumn;
    int startRow = 0;
    if (!context.machine.ExecuteImportUWD(blocks, oldItemColumn, newItemColumn, startRow)) {
        return false;
    }
    // Both columns were read before the host changes anything, so clearing the older item cannot
    // affect the new numbers.
    host.ReplaceCanvases(blocks, false);
    const stitchbed::FuncLinePasteTag olderItem{.typeId = 2, .subIndex = 1, .row = startRow};
    host.PasteFuncBitmap(std::move(oldItemColumn), olderItem);
    const stitchbed::FuncLinePasteTag item{.typeId = 1, .subIndex = 4, .row = startRow};
    host.PasteFuncBitmap(std::move(newItemColumn), item);
    return true;
}

}  // namespace velmar
