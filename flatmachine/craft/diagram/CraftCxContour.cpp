/*
 * Traces the edges of a garment piece into the knit canvas with one pen, as up to four runs: left
 * body, right body, left neck and right neck. Each run first sets the pen to its own start, so the
 * runs do not depend on where the previous one ended. From there the rows of the part's grid drive
 * the pen upward in stairs, and a body run ends with a level line along its top.
 */
#include "flatmachine/craft/diagram/CraftCxContour.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

namespace velmar {
namespace {

class ContourDrawer {
public:
    ContourDrawer(const LockedCanvas& canvas, const tagCraftCxPieceGeometry& g,
                  const tagCraftCxFields& fields, const CraftCxTotals& totals,
                  CraftCxPartRows& parts)
        : m_pen(canvas, {}),
          m_height(canvas.height),
          m_g(g),
          m_f(fields),
          m_totals(totals),
          m_parts(parts) {}

    void Draw() {
        if (!m_f.IsRightSide())
            DrawLeftBody();
        if (!m_f.IsLeftSide())
            DrawRightBody();
        if (!m_f.IsNoNeck() && !m_f.IsRightSide())
            DrawLeftNeck();
        if (!m_f.IsNoNeck() && !m_f.IsLeftSide())
            DrawRightNeck();
    }

private:
    int X0() const { return m_g.LeftRoom + m_g.LeftHalf + 1; }

    void DrawLeftBody() {
        // The base paints LeftHalf cells leftward and leaves the pen one column beyond them, where
        // the edge rises. With LeftRoom 0 and LeftHalf 50 it fills columns 51 to 2 and the edge
        // starts in column 1.
        m_pen.MoveTo({X0(), m_height - 1});
        m_pen.Step(-m_g.LeftHalf, 0);
        // One line below the canvas, because a step paints the pen's own cell first: a rise of 2
        // rows then covers the last line and ends on the line above it, so the height comes out in
        // whole rows.
        m_pen.MoveTo(m_pen.At() + QPoint(0, 1));
        DrawRows(PartLeftBody, -1, GetCraftRowNeedles);
        m_pen.Step(m_f.HasNeckParts() ? m_f.LeftNeedles : X0() - m_pen.At().x(), 0);
    }

    void DrawRightBody() {
        m_pen.MoveTo({X0(), m_height - 1});
        m_pen.Step(m_g.RightHalf, 0);
        // Moving right leaves the pen one past the last base cell, so it goes back one column for
        // the edge to rise on that cell.
        m_pen.MoveTo(m_pen.At() + QPoint(-1, 1));
        DrawRows(PartRightBody, 1, GetCraftRowNeedles);
        // The extra -1 makes the top line end on column X0, while the left body's ends on X0 - 1,
        // so the two meet without overlapping.
        m_pen.Step(m_f.HasNeckParts() ? -m_f.RightNeedles : X0() - m_pen.At().x() - 1, 0);
    }

    void DrawLeftNeck() {
        // The neck starts LeftNeckRows below the body's top so that both end on the same line:
        // with height 300, 200 body rows and 40 neck rows it starts at 140 and climbs to 100.
        m_pen.MoveTo({m_g.LeftRoom + m_g.LeftHalf + m_g.NeckOffset,
                      m_height + m_g.LeftNeckRows - m_g.LeftBodyRows});
        if (m_g.MiddleLeft > 0)
            m_pen.Step(-m_g.MiddleLeft, 0);
        DrawRows(PartLeftNeck, -1, RawNeedles);
    }

    void DrawRightNeck() {
        const int x =
            m_g.LeftRoom + m_g.LeftHalf + m_g.NeckOffset + 1 - (m_f.MiddleNeedles != 0 ? 1 : 0);
        m_pen.MoveTo({x, m_height + m_g.RightNeckRows - m_g.RightBodyRows});
        if (m_g.MiddleLeft > 0)
            m_pen.Step(m_g.MiddleLeft, 0);
        DrawRows(PartRightNeck, 1, RawNeedles);
    }

    static int RawNeedles(const tagCraftCx10DataRow& row) { return row.Needle; }

    template <typename Needles>
    void DrawRows(CraftCxPart part, int direction, Needles needles) {
        // The grid may belong to the other side when both share one; direction, not the grid,
        // decides which way the needles go.
        ForEachKnittedRow(m_parts, m_totals.GridOf(part),
                          [&](const tagCraftCx10DataRow& row, int /*gridRow*/) {
                              // Each time is a rise followed by a sideways step, so 3 times 2 rows
                              // and 1 needle give three stairs. A row with 0 needles only rises,
                              // and a negative count turns the step back.
                              for (int time = 0; time < row.Times; ++time) {
                                  m_pen.Step(0, -row.RowsPerTime());
                                  m_pen.Step(direction * needles(row), 0);
                              }
                          });
    }

    CraftCxContourPen m_pen;
    int m_height;
    const tagCraftCxPieceGeometry& m_g;
    const tagCraftCxFields& m_f;
    const CraftCxTotals& m_totals;
    CraftCxPartRows& m_parts;
};

}  // namespace

void CraftCxContourPen::Step(int dx, int dy) {
    // The pen does not move in this case either.
    if ((dx == 0) == (dy == 0))
        return;
    const int x = m_at.x();
    const int y = m_at.y();
    platform::Rect cells;
    // The rectangles exclude their right and bottom ends. From x = 10, a step of 3 paints 10 to 12
    // and leaves the pen at 13; a step of -3 paints 8 to 10 and leaves it at 7.
    if (dx > 0)
        cells = {x, y, x + dx, y + 1};
    else if (dx < 0)
        cells = {x + dx + 1, y, x + 1, y + 1};
    else if (dy > 0)
        cells = {x, y, x + 1, y + dy};
    else
        cells = {x, y + dy + 1, x + 1, y + 1};
    FillRectColor(m_canvas, cells, kFrontKnitCode);
    m_at += QPoint(dx, dy);
}

void DrawCraftCxContour(const LockedCanvas& canvas, const tagCraftCxPieceGeometry& geometry,
                        const tagCraftCxFields& fields, const CraftCxTotals& totals,
                        CraftCxPartRows& parts) {
    ContourDrawer(canvas, geometry, fields, totals, parts).Draw();
}

}  // namespace velmar
