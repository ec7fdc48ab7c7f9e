#include "flatmachine/commands/SplitArea.h"

#include "flatmachine/commands/CellRows.h"

#include <algorithm>
#include <cstring>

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

ColourPrefilter::ColourPrefilter(const ColourSet& colours) {
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
        if (colours[colour]) {
            m_colours.push_back(static_cast<std::uint8_t>(colour));
        }
    }
    m_tooMany = m_colours.size() > kMostPasses;
}

bool ColourPrefilter::MayHold(std::span<const std::uint8_t> cells) const {
    return m_tooMany || std::any_of(m_colours.begin(), m_colours.end(), [cells](std::uint8_t c) {
               return std::memchr(cells.data(), c, cells.size()) != nullptr;
           });
}

ColourFinder::ColourFinder(const ColourSet& colours) : m_colours(colours) {
    const auto count = static_cast<std::size_t>(std::count(colours.begin(), colours.end(), true));
    if (count == 0 || count > kMostBlockColours) {
        return;
    }
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
        if (colours[colour]) {
            m_filled[m_blockColours++] = cellblocks::Filled(static_cast<std::uint8_t>(colour));
        }
    }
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
