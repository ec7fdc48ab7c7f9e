#include "flatmachine/commands/SplitArea.h"

#include "flatmachine/commands/CellRows.h"

namespace velmar::narrowing {
namespace {

// What an inserted row must not repeat of the row it was made from: its
// carriers, weave modes and knit settings.
constexpr funcline::ItemId kClearedOnInsertedRows[] = {{15, 1}, {15, 2}, {16, 1}, {16, 2}, {14, 1},
                                                       {14, 2}, {14, 3}, {14, 4}, {17, 1}, {17, 2},
                                                       {17, 3}, {17, 4}, {17, 5}, {17, 6}};

}  // namespace

ColourSet ChosenColours(const std::vector<std::uint8_t>& colours) {
    ColourSet chosen{};
    for (const std::uint8_t colour : colours) {
        chosen[colour] = true;
    }
    return chosen;
}

void MarkInsertedRow(QImage& funcLine, int y, bool clearSeparately) {
    SetFuncItem(funcLine, y, kInsertedMark, 1);
    for (const funcline::ItemId item : kClearedOnInsertedRows) {
        SetFuncItem(funcLine, y, item, 0);
    }
    if (clearSeparately) {
        SetFuncItem(funcLine, y, kSeparatelyTransition, 0);
    }
}

SplitOutcome SplitNarrowingRows(const SplitCanvases& canvases, platform::Rect selection,
                                const SplitOptions& options, BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return SplitOutcome::Unreadable;
    }
    selection = selection.intersected({0, 0, canvases.knit.width(), canvases.knit.height()});
    return options.keepColours ? SplitKeepingColours(canvases, selection, options, result)
                               : SplitByTable(canvases, selection, options, result);
}

}  // namespace velmar::narrowing
