#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCanvases.h"
#include "platform/support/Rect.h"

#include <QImage>

#include <optional>

namespace velmar {

// The new bitmaps of the rebuilt area: the knit, intarsia and jacquard
// canvases over the area's cells (the latter two only when they take part),
// the function line over its whole width and the area's rows. Their cells
// start unwritten: a command copies or clears every row before it adds to it.
// A command adds only to the knit and function-line rows: the rows of the
// other two, when large, are streamed past the caches.
class RebuiltArea {
public:
    // Empty when a bitmap cannot be made.
    static std::optional<RebuiltArea> Create(const PatternCanvases& canvases, platform::Rect area,
                                             bool intarsia, bool jacquard);

    int Height() const { return m_knit.height(); }
    int Width() const { return m_knit.width(); }
    QImage& Knit() { return m_knit; }
    QImage& FuncLine() { return m_funcLine; }

    // Copies source row `sourceY` of every canvas that takes part into row
    // `y` of the area, or `count` rows from them.
    void CopyRow(const PatternCanvases& canvases, int sourceY, int y) {
        CopyRows(canvases, sourceY, y, 1);
    }
    void CopyRows(const PatternCanvases& canvases, int sourceY, int y, int count);
    // Copies function-line row `fromY` of the area to its row `y`.
    void CopyFuncRow(int fromY, int y);
    // Sets every cell of row `y` of the area to 0, of every row from 0 to
    // `y`, or of every row from `y` to the bottom.
    void ClearRow(int y);
    void ClearRowsUpTo(int y);
    void ClearRowsFrom(int y);

    // The records of the area, in the order the main window takes them.
    void AppendTo(BitmapList& result) &&;

private:
    RebuiltArea(platform::Rect area, QImage knit, std::optional<QImage> intarsia,
                std::optional<QImage> jacquard, QImage funcLine);

    platform::Rect m_area;
    QImage m_knit;
    std::optional<QImage> m_intarsia;
    std::optional<QImage> m_jacquard;
    QImage m_funcLine;
};

}  // namespace velmar
