#include "flatmachine/commands/SplitArea.h"

#include "flatmachine/CanvasCells.h"
#include "flatmachine/commands/CellRows.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <cstring>

namespace velmar::narrowing {
namespace {

// What an inserted row must not repeat of the row it was made from: its
// carriers, weave modes and knit settings.
constexpr funcline::ItemId kClearedOnInsertedRows[] = {{15, 1}, {15, 2}, {16, 1}, {16, 2}, {14, 1},
                                                       {14, 2}, {14, 3}, {14, 4}, {17, 1}, {17, 2},
                                                       {17, 3}, {17, 4}, {17, 5}, {17, 6}};
constexpr funcline::ItemId kSeparatelyTransition{22, 1};

bool IsCellBitmap(const QImage& bitmap) {
    return !bitmap.isNull() && bitmap.format() == QImage::Format_Indexed8;
}

// An 8-bit bitmap with the colours of `like`, its cells not yet written;
// null when there is no memory for it.
QImage UnwrittenLike(const QImage& like, int width, int height) {
    QImage cells(width, height, QImage::Format_Indexed8);
    if (!cells.isNull()) {
        cells.setColorTable(like.colorTable());
    }
    return cells;
}

void ClearCells(QImage& bitmap, int y) {
    if (std::uint8_t* cells = WritableRow(bitmap, y)) {
        std::memset(cells, 0, static_cast<std::size_t>(bitmap.width()));
    }
}

stitchbed::BitmapInfoTag Record(QImage bitmap, QStringView viewType, platform::Rect place) {
    return {.pBitmap = std::make_shared<QImage>(std::move(bitmap)),
            .strViewType = viewType.toString(),
            .nKind = 2,
            .rcPlace = place};
}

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

bool CanvasesReadable(const SplitCanvases& canvases) {
    const QImage& knit = canvases.knit;
    const auto agrees = [&knit](const QImage& canvas) {
        return IsCellBitmap(canvas) && canvas.size() == knit.size();
    };
    return IsCellBitmap(knit) && agrees(canvases.intarsia) && agrees(canvases.jacquard) &&
           IsCellBitmap(canvases.funcLine) && canvases.funcLine.height() == knit.height();
}

bool HasCells(const QImage& canvas, platform::Rect cells) {
    return !cells.isEmpty() && GetBitmapRect(canvas, cells);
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

std::optional<RebuiltArea> RebuiltArea::Create(const SplitCanvases& canvases, platform::Rect area,
                                               bool intarsia, bool jacquard) {
    const auto width = static_cast<int>(area.width());
    const auto height = static_cast<int>(area.height());
    QImage knit = UnwrittenLike(canvases.knit, width, height);
    std::optional<QImage> intarsiaCells;
    std::optional<QImage> jacquardCells;
    if (intarsia) {
        intarsiaCells = UnwrittenLike(canvases.intarsia, width, height);
    }
    if (jacquard) {
        jacquardCells = UnwrittenLike(canvases.jacquard, width, height);
    }
    QImage funcLine = UnwrittenLike(canvases.funcLine, canvases.funcLine.width(), height);
    const auto made = [](const std::optional<QImage>& bitmap) {
        return !bitmap || !bitmap->isNull();
    };
    if (knit.isNull() || funcLine.isNull() || !made(intarsiaCells) || !made(jacquardCells)) {
        return std::nullopt;
    }
    return RebuiltArea(area, std::move(knit), std::move(intarsiaCells), std::move(jacquardCells),
                       std::move(funcLine));
}

RebuiltArea::RebuiltArea(platform::Rect area, QImage knit, std::optional<QImage> intarsia,
                         std::optional<QImage> jacquard, QImage funcLine)
    : m_area(area),
      m_knit(std::move(knit)),
      m_intarsia(std::move(intarsia)),
      m_jacquard(std::move(jacquard)),
      m_funcLine(std::move(funcLine)) {}

void RebuiltArea::CopyRow(const SplitCanvases& canvases, int sourceY, int y) {
    const int left = m_area.left;
    const int width = m_knit.width();
    CopyCells(canvases.knit, sourceY, left, m_knit, y, width);
    if (m_intarsia) {
        CopyCells(canvases.intarsia, sourceY, left, *m_intarsia, y, width);
    }
    if (m_jacquard) {
        CopyCells(canvases.jacquard, sourceY, left, *m_jacquard, y, width);
    }
    CopyCells(canvases.funcLine, sourceY, 0, m_funcLine, y, m_funcLine.width());
}

void RebuiltArea::ClearRow(int y) {
    ClearCells(m_knit, y);
    if (m_intarsia) {
        ClearCells(*m_intarsia, y);
    }
    if (m_jacquard) {
        ClearCells(*m_jacquard, y);
    }
    ClearCells(m_funcLine, y);
}

void RebuiltArea::ClearRowsUpTo(int y) {
    for (; y >= 0; --y) {
        ClearRow(y);
    }
}

void RebuiltArea::CopyFuncRow(int fromY, int y) {
    CopyCells(m_funcLine, fromY, 0, m_funcLine, y, m_funcLine.width());
}

void RebuiltArea::AppendTo(BitmapList& result) && {
    result.push_back(Record(std::move(m_knit), kViewTypeKnit, m_area));
    if (m_intarsia) {
        result.push_back(Record(std::move(*m_intarsia), kViewTypeIntarsia, m_area));
    }
    if (m_jacquard) {
        result.push_back(Record(std::move(*m_jacquard), kViewTypeJacquard, m_area));
    }
    const platform::Rect funcRows{0, m_area.top, m_funcLine.width(), m_area.bottom};
    result.push_back(Record(std::move(m_funcLine), stitchbed::kViewTypeFuncLine, funcRows));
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
