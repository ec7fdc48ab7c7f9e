/*
 * Builds replacement bitmaps for one rectangle of the pattern canvases and hands them over as
 * records. Create allocates them without setting their cells, the copy and clear methods then fill
 * them row by row, and AppendTo moves them out, so it comes last. Source rows count from the top
 * of the canvas, target rows from the top of the area.
 */
#include "flatmachine/commands/RebuiltArea.h"

#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CellRows.h"

namespace velmar {

std::optional<RebuiltArea> RebuiltArea::Create(const PatternCanvases& canvases, platform::Rect area,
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
    // A bitmap that was not asked for passes; only one that was asked for and came back null makes
    // Create fail.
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

void RebuiltArea::CopyRows(const PatternCanvases& canvases, int sourceY, int y, int count) {
    const int left = m_area.left;
    const int width = m_knit.width();
    CopyCellRows(canvases.knit, sourceY, left, m_knit, y, width, count);
    if (m_intarsia) {
        CopyCellRows(canvases.intarsia, sourceY, left, *m_intarsia, y, width, count,
                     StoresFor(*m_intarsia));
    }
    if (m_jacquard) {
        CopyCellRows(canvases.jacquard, sourceY, left, *m_jacquard, y, width, count,
                     StoresFor(*m_jacquard));
    }
    // Starts at column 0 rather than the area's left, because this copy spans the function line's
    // whole width.
    CopyCellRows(canvases.funcLine, sourceY, 0, m_funcLine, y, m_funcLine.width(), count);
}

void RebuiltArea::ClearRow(int y) {
    ClearCells(m_knit, y);
    if (m_intarsia) {
        ClearCells(*m_intarsia, y, StoresFor(*m_intarsia));
    }
    if (m_jacquard) {
        ClearCells(*m_jacquard, y, StoresFor(*m_jacquard));
    }
    ClearCells(m_funcLine, y);
}

void RebuiltArea::ClearRowsUpTo(int y) {
    // With y = 2 this clears rows 2, 1 and 0; a negative y clears nothing.
    for (; y >= 0; --y) {
        ClearRow(y);
    }
}

void RebuiltArea::ClearRowsFrom(int y) {
    for (; y < Height(); ++y) {
        ClearRow(y);
    }
}

void RebuiltArea::CopyFuncRow(int fromY, int y) {
    CopyCells(m_funcLine, fromY, 0, m_funcLine, y, m_funcLine.width());
}

void RebuiltArea::AppendTo(BitmapList& result) && {
    // Ends the streamed stores of the intarsia and jacquard rows once, before any bitmap leaves
    // this object.
    platform::endStreaming();
    result.push_back(CellsRecord(std::move(m_knit), kViewTypeKnit, m_area));
    if (m_intarsia) {
        result.push_back(CellsRecord(std::move(*m_intarsia), kViewTypeIntarsia, m_area));
    }
    if (m_jacquard) {
        result.push_back(CellsRecord(std::move(*m_jacquard), kViewTypeJacquard, m_area));
    }
    const platform::Rect funcRows{0, m_area.top, m_funcLine.width(), m_area.bottom};
    result.push_back(CellsRecord(std::move(m_funcLine), stitchbed::kViewTypeFuncLine, funcRows));
}

}  // namespace velmar
