/*
 * Turns the outline of a standard piece, a list of edges, into rows of a craft bill. The widths go
 * into the fields first, because placing marks and holes later reads the start width and its
 * offset back from there. Then the left side is walked forwards and, for a piece that is not
 * symmetric, the right side backwards, which gives body and neck rows per side. Marks and holes
 * finally split the body rows they fall in. The walks and the width pass share PlainweftRun to
 * recognise shoulders and the neck bottom from the order of rising, flat and falling edges.
 */
#include "flatmachine/craft/imports/PlainweftRows.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/imports/ImportedRow.h"
#include "flatmachine/craft/imports/PlainweftWalk.h"

#include <algorithm>
#include <cstdint>

namespace velmar {
namespace {

// The body and neck rows of one side; the neck rows are gathered top
// first, as the walk meets them, and end bottom first.
struct SideRows {
    std::vector<tagCraftCx10DataRow> body;
    std::vector<tagCraftCx10DataRow> neck;
};

// Walks one side's outline: the left one forwards, the right one backwards
// with its rows turned (`orient` -1), so that both walks go up the side, over
// the shoulder and down into the neck.
class SideWalk {
public:
    SideWalk(const PlainweftPiece& piece, int orient) : m_piece(piece), m_orient(orient) {}

    // Feeds the edges to Take until it ends the walk or the outline runs out. The rows are moved
    // out at the end, so an object serves for one walk only.
    template <typename Iterator>
    SideRows Walk(Iterator first, Iterator last) {
        for (Iterator at = first; at != last; ++at) {
            if (!Take(*at, std::next(at) == last)) {
                break;
            }
        }
        std::reverse(m_rows.neck.begin(), m_rows.neck.end());
        // A part that has rows is closed with one default row; a part without rows stays empty.
        for (auto* rows : {&m_rows.body, &m_rows.neck}) {
            if (!rows->empty()) {
                rows->push_back(tagCraftCx10DataRow{});
            }
        }
        return std::move(m_rows);
    }

private:
    // False where the walk ends.
    bool Take(const tagPlainweftEdge& edge, bool lastEdge) {
        // Only AutoRow is turned by `orient`. AutoPin keeps its sign, because walking the right
        // side backwards and mirroring it cancel out: an edge of AutoRow -4 and AutoPin 2 there
        // becomes 4 rows up that narrow by 2, just as AutoRow 4 and AutoPin 2 do on the left.
        const int rows = m_orient * edge.AutoRow;
        if (rows > 0) {
            if (m_run.Up() && m_run.FlatFollowed()) {
                StepInBody();
            } else if (m_run.Down()) {
                // Rising again after a fall means the neck bottom has been passed, and what
                // follows belongs to the other side.
                return false;
            }
            // Runs that start below BottomLength belong to the ribbing and give no body row. The
            // test uses the height before this edge, so a run is skipped or kept as a whole.
            if (m_walked >= m_piece.BottomLength) {
                m_rows.body.push_back(ImportedRow(RevolutionsOf(rows), -edge.AutoPin,
                                                  edge.AutoTimes, edge.AutoMargin));
            }
        } else if (rows < 0) {
            if (m_run.Up()) {
                // Up, flat, down is a shoulder. Its flat width is not put into any row here;
                // applyWidths stores it in the fields.
                if (m_run.FlatFollowed() && m_shoulders++ == 1) {
                    return false;
                }
            } else if (m_run.Down() && m_run.FlatFollowed() && m_shoulders == 1) {
                StepInNeck();
            }
            m_rows.neck.push_back(
                ImportedRow(RevolutionsOf(-rows), edge.AutoPin, edge.AutoTimes, edge.AutoMargin));
        } else if (m_run.Started() && !lastEdge) {
            // A flat edge before the first run is the start width and one at the very end closes
            // the outline, so neither is remembered as a step.
            m_flatPin = edge.AutoPin;
        }
        // The run is updated last, because the tests above need the state from before this edge.
        m_run.Take(rows);
        m_walked += std::int64_t{rows} * edge.AutoTimes;
        return true;
    }

    // A flat step between two upwards runs narrows the body at once; the
    // first one of more than 3 needles is clipped.
    void StepInBody() {
        std::vector<tagCraftCx10DataRow>& body = m_rows.body;
        if (!body.empty() && m_flatPin == 0) {
            return;
        }
        // A row holds one needle change, so when the last row already has its own, the step gets a
        // separate row of 0 revolutions.
        if (body.empty() || body.back().Needle != 0) {
            body.push_back(ImportedRow(0, -m_flatPin, 1));
            return;
        }
        body.back().Needle = -m_flatPin;
        // Only a step merged into a plain row gets here, and m_clipped lets this happen once per
        // side. After a plain run, a flat of 5 gives Needle -5 with OtherClip, and a later flat of
        // 6 gives just Needle -6. A flat of 3 is not clipped.
        if (!m_clipped && m_flatPin > 3) {
            body.back().Other = OtherClip;
            m_clipped = true;
        }
    }

    // A flat step between two downwards runs of the neck widens the neck
    // at the row below it.
    void StepInNeck() {
        std::vector<tagCraftCx10DataRow>& neck = m_rows.neck;
        if (neck.empty() || m_flatPin == 0) {
            return;
        }
        // As in the body, the step goes into the row gathered last if that row changes no needles,
        // else into a row of its own.
        if (neck.back().Needle != 0) {
            neck.push_back(ImportedRow(0, m_flatPin, 1));
        } else {
            neck.back().Needle = m_flatPin;
        }
    }

    const PlainweftPiece& m_piece;
    const int m_orient;
    PlainweftRun m_run;
    int m_shoulders = 0;
    // Rows climbed so far, repetitions included; falling edges lower it.
    std::int64_t m_walked = 0;
    // Width of the latest flat step, used when the next run shows what kind of step it was.
    int m_flatPin = 0;
    bool m_clipped = false;
    SideRows m_rows;
};

// The start width, the needle counts and the neck of the fields.
void applyWidths(const PlainweftPiece& piece, PlainweftShape shape, tagCraftCxFields& fields) {
    const std::vector<tagPlainweftEdge>& edges = piece.edges;
    const bool midPin = piece.HasMidPin && piece.Symetry;
    const auto flatWidth = [](const tagPlainweftEdge& edge) {
        return edge.AutoRow == 0 ? -edge.AutoPin : 0;
    };
    // The outline starts with a flat edge to the left, so its AutoPin is negative. The middle
    // needle is counted on the left. An AutoPin of -40 with a middle needle gives left 41 and
    // right 40, so 81 start needles and offset 41 - 41 = 0. Without symmetry, -30 in front and -50
    // at the back give 80 needles and offset 30 - 40 = -10.
    const int left = (edges.empty() ? 0 : flatWidth(edges.front())) + (midPin ? 1 : 0);
    int right = 0;
    if (!edges.empty()) {
        right = flatWidth(piece.Symetry ? edges.front() : edges.back());
    }
    fields.StartNeedles = left + right;
    fields.NeedlesOffset = left - (fields.StartNeedles + 1) / 2;
    fields.Ribbings = piece.BottomLength / 2;
    ApplyPlainweftBottomType(piece.BottomType, fields);

    PlainweftRun run;
    int shoulders = 0;
    // Sum of the needle steps before the current edge, thus the sideways position along the
    // outline. The middle needle shifts its start by one.
    std::int64_t needles = midPin ? -1 : 0;
    int flat = 0;
    for (std::size_t index = 0; index < edges.size(); ++index) {
        const tagPlainweftEdge& edge = edges[index];
        // This pass covers the whole outline, so the first shoulder met is the left one and the
        // second the right one. A symmetric outline has only one, which sets both.
        if (edge.AutoRow < 0 && run.Up() && run.FlatFollowed()) {
            if (shoulders++ == 0) {
                fields.LeftNeedles = flat;
                if (piece.Symetry) {
                    fields.RightNeedles = flat;
                }
            } else {
                fields.RightNeedles = flat;
            }
        } else if (edge.AutoRow > 0 && run.Down() && run.FlatFollowed()) {
            // The flat between falling and rising is the neck bottom, and `needles` is the
            // position at its right end. A flat of 20 that ends at 14 has its centre at 4, so
            // NeckOffset becomes 10 - 14 = -4.
            fields.MiddleNeedles = piece.Symetry ? 2 * flat : flat;
            if (!piece.Symetry) {
                fields.NeckOffset = static_cast<int>(fields.MiddleNeedles / 2 - needles);
            }
        } else if (edge.AutoRow == 0 && run.Started() && index + 1 != edges.size()) {
            flat = edge.AutoPin;
        }
        run.Take(edge.AutoRow);
        needles += std::int64_t{edge.AutoPin} * edge.AutoTimes;
    }
    if (piece.Symetry) {
        // A symmetric outline describes half a piece, so its end position is doubled. Steps that
        // add up to -5 give 10 middle needles; with a middle needle the sum is -6, which gives 12
        // - 1 = 11. The test for 0 keeps the result from becoming -1.
        fields.MiddleNeedles = static_cast<int>(-2 * needles);
        if (fields.MiddleNeedles != 0 && piece.HasMidPin) {
            fields.MiddleNeedles -= 1;
        }
        fields.NeckOffset = 0;
    }
    switch (shape) {
        case PlainweftShape::NoNeck:
            fields.NeckKind = tagCraftCxFields::Sleeve;
            break;
        case PlainweftShape::NarrowNeck:
            fields.NeckKind =
                fields.MiddleNeedles <= 1 ? tagCraftCxFields::VNeck : tagCraftCxFields::CircleNeck;
            break;
        default:
            fields.NeckKind = tagCraftCxFields::CircleNeck;
            break;
    }
    fields.SymmetryBody = piece.Symetry ? 1 : 0;
    fields.SymmetryNeck = fields.SymmetryBody;
}

// Puts the points of one side into its body rows as rows of `other`; false
// when some point falls on the end of a row that changes needles or is
// special.
bool insertPoints(std::vector<tagCraftCx10DataRow>& body,
                  const std::vector<tagPlainweftMarker>& points, bool left, int other,
                  const tagCraftCxFields& fields, int totalRows) {
    bool inserted = true;
    const int startHalf = (fields.StartNeedles + 1) / 2;
    for (const tagPlainweftMarker& point : points) {
        // A point with X 0 counts for both sides. Points of the other side or outside the piece's
        // height are skipped without being reported.
        if ((left ? point.X > 0 : point.X < 0) || point.Y < 0 || point.Y > totalRows) {
            continue;
        }
        // This gives back the left or right start width that applyWidths worked out: 81 needles
        // with offset 0 give 41 and 40.
        std::int64_t needle = left ? startHalf + fields.NeedlesOffset
                                   : fields.StartNeedles - startHalf - fields.NeedlesOffset;
        std::int64_t walked = 0;
        for (std::size_t index = 0; index < body.size(); ++index) {
            const tagCraftCx10DataRow row = body[index];
            const std::int64_t perTime = row.RowsPerTime();
            if (point.Y > walked + perTime * row.Times) {
                needle += std::int64_t{row.Needle} * row.Times;
                walked += row.Rows();
                continue;
            }
            if (row.Times <= 0) {
                break;
            }
            // The full repetitions before the one that holds the point. With 4 rows per time,
            // `walked` 10 and Y 17 this is (7 + 3) / 4 - 1 = 1, so the point lies 3 rows into the
            // second repetition. The lower bound of 0 is for a point at the very start, where the
            // quotient is 0.
            const std::int64_t time =
                perTime <= 0
                    ? 0
                    : std::max<std::int64_t>(0, (point.Y - walked + perTime - 1) / perTime - 1);
            needle += row.Needle * time;
            walked += perTime * time;
            // The end of such a repetition already carries a needle change or a special action,
            // and one row cannot hold the point as well.
            if (walked + perTime == point.Y && (row.Needle != 0 || row.Other != 0)) {
                inserted = false;
                break;
            }
            const auto times = static_cast<int>(time);
            std::vector<tagCraftCx10DataRow> split;
            if (times > 0) {
                split.push_back(ImportedRow(row.revolutions, row.Needle, times, row.Margin));
            }
            const double markRevolutions = RevolutionsOf(point.Y - walked);
            // In the inserted row Needle is the distance of the point from the side's edge, not a
            // change of width: with 40 needles on the left, X -15 gives 25.
            split.push_back(ImportedRow(
                markRevolutions, static_cast<int>(left ? needle + point.X : needle - point.X), 1, 0,
                other));
            // The rest of the split repetition keeps the needle change, so the change still comes
            // at the same height.
            split.push_back(
                ImportedRow(row.revolutions - markRevolutions, row.Needle, 1, row.Margin));
            if (times < row.Times - 1) {
                split.push_back(
                    ImportedRow(row.revolutions, row.Needle, row.Times - times - 1, row.Margin));
            }
            const auto at = body.begin() + static_cast<std::ptrdiff_t>(index);
            body.insert(body.erase(at), split.begin(), split.end());
            break;
        }
    }
    return inserted;
}

}  // namespace

// Each entry covers the bottom types from `first` on, one for each side listed, and the ranges do
// not overlap. Type 5 falls in the entry that starts at 3, at offset 2, and gives kind 2 with side
// 0.
void ApplyPlainweftBottomType(int bottomType, tagCraftCxFields& fields) {
    struct Kind {
        int first;
        int kind;
        std::vector<int> sides;
    };
    static const std::array<Kind, 7> kinds{{{0, 0, {6}},
                                            {23, 0, {6}},
                                            {1, 1, {3, 0}},
                                            {3, 2, {3, 4, 0, 1}},
                                            {7, 3, {3, 4, 0, 1}},
                                            {11, 4, {3, 4, 5, 0, 1, 2}},
                                            {17, 5, {3, 4, 5, 0, 1, 2}}}};
    for (const Kind& kind : kinds) {
        const int offset = bottomType - kind.first;
        if (offset >= 0 && offset < static_cast<int>(kind.sides.size())) {
            fields.RibbingKind = kind.kind;
            fields.RibbingSide = kind.sides[static_cast<std::size_t>(offset)];
            return;
        }
    }
}

PlainweftCraftRows BuildPlainweftCraft(const PlainweftPiece& piece, PlainweftShape shape,
                                       tagCraftCxFields& fields) {
    // This must come first, since insertPoints reads StartNeedles and NeedlesOffset from the
    // fields.
    applyWidths(piece, shape, fields);
    PlainweftCraftRows craft;
    const auto place = [&](SideRows rows, bool left) {
        // Marks go in before holes, so the holes are placed in rows the marks may have split
        // already. One failed point only sets the flag and the others are still tried.
        for (const auto& [points, other] :
             {std::pair{&piece.markers, OtherMark}, std::pair{&piece.holes, OtherHole}}) {
            if (!insertPoints(rows.body, *points, left, other, fields, piece.TotalRows())) {
                craft.markProblem = true;
            }
        }
        craft.parts[left ? PartLeftBody : PartRightBody] = std::move(rows.body);
        craft.parts[left ? PartLeftNeck : PartRightNeck] = std::move(rows.neck);
    };
    place(SideWalk(piece, 1).Walk(piece.edges.begin(), piece.edges.end()), true);
    // For a symmetric piece the right parts stay empty, and the symmetry fields tell that the left
    // ones stand for both sides.
    if (!piece.Symetry) {
        place(SideWalk(piece, -1).Walk(piece.edges.rbegin(), piece.edges.rend()), false);
    }
    return craft;
}

}  // namespace velmar
