#pragma once

#include "flatmachine/craft/diagram/CraftCxPieceGeometry.h"

#include <QPoint>

namespace velmar {

class CraftCxTotals;
struct LockedCanvas;
struct tagCraftCxFields;

// A pen on a canvas that paints knit front (1) along its way.
class CraftCxContourPen {
public:
    CraftCxContourPen(const LockedCanvas& canvas, QPoint at) : m_canvas(canvas), m_at(at) {}

    // Paints |dx| or |dy| cells from the pen's cell in the step's direction
    // and moves the pen by the step; a step along both axes, or none,
    // paints nothing. Lines off the canvas are left out.
    void Step(int dx, int dy);
    void MoveTo(QPoint at) { m_at = at; }
    QPoint At() const { return m_at; }

private:
    const LockedCanvas& m_canvas;
    QPoint m_at;
};

// The outline of the piece, needle for needle, painted into the knit canvas
// with its bottom on the last line.
void DrawCraftCxContour(const LockedCanvas& canvas, const tagCraftCxPieceGeometry& geometry,
                        const tagCraftCxFields& fields, const CraftCxTotals& totals,
                        CraftCxPartRows& parts);

}  // namespace velmar
