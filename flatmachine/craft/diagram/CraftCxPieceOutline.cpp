#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include <initializer_list>

namespace velmar {
namespace {

using Place = CraftCxOutline::ReadOutPlace;
constexpr int kBorder = tagCraftCxPieceGeometry::kBorder;

// A pen that walks the outline and keeps its lines, joining a line to the
// previous one when it goes on with the same pen.
class OutlinePen {
public:
    explicit OutlinePen(std::vector<CraftCxStroke>& strokes) : m_strokes(strokes) {
        m_strokes.reserve(kStrokes);
    }

    void MoveTo(int x, int y) { m_at = {x, y}; }
    void Line(int dx, int dy, CraftCxPen pen) {
        if (dx == 0 && dy == 0)
            return;
        const QPoint to = m_at + QPoint(dx, dy);
        if (m_strokes.empty() || m_strokes.back().pen != pen ||
            m_strokes.back().points.back() != m_at)
            StartStroke(pen);
        m_strokes.back().points.push_back(to);
        m_at = to;
    }
    QPoint At() const { return m_at; }

private:
    // The outline is drawn anew at every redraw: room for the usual strokes
    // (a centre line and an edge for each body side, an edge for each neck
    // side, two more for each run of the current row) and their corners
    // spares the blocks that growing them a point at a time makes.
    static constexpr std::size_t kStrokes = 12;
    static constexpr std::size_t kPoints = 16;

    void StartStroke(CraftCxPen pen) {
        CraftCxStroke& stroke = m_strokes.emplace_back();
        stroke.pen = pen;
        stroke.points.reserve(kPoints);
        stroke.points.push_back(m_at);
    }

    std::vector<CraftCxStroke>& m_strokes;
    QPoint m_at;
};

// How a part's rows move its edge: -1 leftward, +1 rightward.
int Direction(CraftCxPart part) {
    return part == PartLeftBody || part == PartLeftNeck ? -1 : 1;
}

class OutlineDrawer {
public:
    OutlineDrawer(const CraftCxOutlineInput& input, const tagCraftCxPieceGeometry& g)
        : m_in(input), m_f(input.fields), m_g(g), m_pen(m_outline.strokes) {
        m_outline.geometry = g;
    }

    CraftCxOutline Draw() {
        if (!m_f.IsRightSide())
            DrawBody(PartLeftBody);
        if (!m_f.IsLeftSide())
            DrawBody(PartRightBody);
        if (!m_f.IsNoNeck() && !m_f.IsRightSide())
            DrawNeck(PartLeftNeck);
        if (!m_f.IsNoNeck() && !m_f.IsLeftSide())
            DrawNeck(PartRightNeck);
        return std::move(m_outline);
    }

private:
    void DrawBody(CraftCxPart part) {
        const bool left = part == PartLeftBody;
        const int rows = left ? m_g.LeftBodyRows : m_g.RightBodyRows;
        const int x0 = m_g.CentreX();
        const int bottom = m_g.Height - kBorder;
        if (DrawsCentreLine(part)) {
            m_pen.MoveTo(x0, bottom - rows);
            m_pen.Line(0, rows, CraftCxPen::Centre);
        } else {
            m_pen.MoveTo(x0, bottom);
        }
        m_pen.Line(Direction(part) * (left ? m_g.LeftHalf : m_g.RightHalf), 0, CraftCxPen::Body);
        ClearReadOuts(part, m_f.SymmetryBody != 0);
        DrawRows(part, CraftCxPen::Body, left || m_f.SymmetryBody == 0, GetCraftRowNeedles);
        m_pen.Line(x0 - m_pen.At().x(), 0, CraftCxPen::Body);
    }

    // The right body's centre line comes after the left body and, going up
    // at least as far, covers every pixel of the left's, whatever the left's
    // edges painted there: the left body leaves out that first coat.
    bool DrawsCentreLine(CraftCxPart part) const {
        const bool coveredByTheRight =
            !m_f.IsLeftSide() && m_g.LeftBodyRows >= 0 && m_g.RightBodyRows >= m_g.LeftBodyRows;
        return part == PartRightBody || !coveredByTheRight;
    }

    void DrawNeck(CraftCxPart part) {
        const bool left = part == PartLeftNeck;
        const int neckRows = left ? m_g.LeftNeckRows : m_g.RightNeckRows;
        const int bodyRows = left ? m_g.LeftBodyRows : m_g.RightBodyRows;
        m_pen.MoveTo(m_g.CentreX() + m_g.NeckOffset, m_g.Height + neckRows - bodyRows - kBorder);
        const int middle = left ? m_g.MiddleLeft : m_g.MiddleRight;
        if (middle > 0)
            m_pen.Line(Direction(part) * middle, 0, CraftCxPen::Neck);
        ClearReadOuts(part, m_f.SymmetryNeck != 0);
        DrawRows(part, CraftCxPen::Neck, left || m_f.SymmetryNeck == 0,
                 [](const tagCraftCx10DataRow& row) { return row.Needle; });
    }

    // A left part's page clears the centre and left read-outs; a right
    // part's page, or its left part's while the two are symmetric, the
    // right one.
    void ClearReadOuts(CraftCxPart part, bool symmetric) {
        if (part == PartLeftBody || part == PartLeftNeck) {
            if (m_in.activePage == part) {
                Clear(Place::CentreReadOut);
                Clear(Place::LeftReadOut);
            }
            return;
        }
        const auto leftPart = static_cast<CraftCxPart>(part - 1);
        if (m_in.activePage == part || (symmetric && m_in.activePage == leftPart))
            Clear(Place::RightReadOut);
    }

    // Each repetition of a row goes up by its rows, then sideways by its
    // needle change; the current row's last occurrence gives the read-out
    // while the part's page is in front.
    template <typename Needles>
    void DrawRows(CraftCxPart part, CraftCxPen pen, bool writes, Needles needles) {
        const CraftCxPart grid = m_in.totals.GridOf(part);
        const std::optional<int> current = m_in.currentRows[grid];
        const QPoint corner = m_pen.At();
        ForEachKnittedRow(m_in.parts, grid, [&](const tagCraftCx10DataRow& row, int gridRow) {
            const bool isCurrent = current && *current == gridRow;
            const CraftCxPen rowPen = isCurrent ? CraftCxPen::Current : pen;
            const int dx = Direction(part) * needles(row);
            for (int time = 0; time < row.Times; ++time) {
                m_pen.Line(0, -row.RowsPerTime(), rowPen);
                m_pen.Line(dx, 0, rowPen);
            }
            if (isCurrent && writes && m_in.activePage == part)
                WriteReadOut(part, corner, m_pen.At());
        });
    }

    void WriteReadOut(CraftCxPart part, QPoint corner, QPoint at) {
        const bool body = part == PartLeftBody || part == PartRightBody;
        const int middle = body ? m_f.StartNeedles : m_f.MiddleNeedles;
        const int offset = body ? m_f.NeedlesOffset : m_f.NeckOffset;
        const bool symmetric = (body ? m_f.SymmetryBody : m_f.SymmetryNeck) != 0;
        const int height = corner.y() - at.y();
        if (part == PartRightBody || part == PartRightNeck) {
            Set(Place::RightReadOut,
                {false, at.x() + middle - corner.x() - (middle + 1) / 2 - offset, height});
        } else if (symmetric) {
            Set(Place::CentreReadOut, {true, middle + 2 * (corner.x() - at.x()), height});
        } else {
            Set(Place::LeftReadOut,
                {false, (middle + 1) / 2 + corner.x() + offset - at.x(), height});
        }
    }

    void Clear(Place place) { m_outline.readOuts[place] = {true, std::nullopt}; }
    void Set(Place place, CraftCxReadOut value) { m_outline.readOuts[place] = {true, value}; }

    const CraftCxOutlineInput& m_in;
    const tagCraftCxFields& m_f;
    const tagCraftCxPieceGeometry& m_g;
    CraftCxOutline m_outline;
    OutlinePen m_pen;
};

}  // namespace

std::optional<CraftCxOutline> DrawCraftCxOutline(const CraftCxOutlineInput& input) {
    const std::optional<tagCraftCxPieceGeometry> geometry =
        GetPieceGeometry(input.fields, input.totals);
    if (!geometry)
        return std::nullopt;
    return OutlineDrawer(input, *geometry).Draw();
}

}  // namespace velmar
