/*
 * Opens rows at the clip rows of the two halves and has m_convension draw each half's block into
 * them. Draw chooses the path by the two clip rows, where 0 means that a half has no clip, and
 * returns the rows inserted so that the caller can go on counting. The paths follow one pattern:
 * Insert lifts what lies above, LiftClipLine may then raise the clip line over a block, and the
 * block is drawn with a chosen carrier. TakeMiddleNeedles can hand a half its clip data, so it has
 * to run before Estimate and Draw.
 */
#include "flatmachine/craft/generator/CraftCxClipConvension.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <cassert>

namespace velmar {
namespace {

// The two closing lines of a clip row whose blocks share one insertion.
constexpr int kInsertLines = 2;

}  // namespace

CraftCxClipConvension::CraftCxClipConvension(const CraftCxRun& run, int widening)
    : m_run(run), m_convension(run), m_widening(widening) {}

int CraftCxClipConvension::Setting(int key) const {
    return m_run.Setting(key);
}

// The first column of the right half; the left half ends one column before it.
int CraftCxClipConvension::CentreColumn() const {
    return m_run.Values().BaseColumn + m_run.Values().LeftHalf;
}

// The left half's base is its outermost column, the right half's the first column beyond it. With
// centre 100 and width 40 these are 60 and 140.
int CraftCxClipConvension::BaseColumn(const tagCraftCxSideState& side, bool right) const {
    return right ? CentreColumn() + side.ClipWidth : CentreColumn() - side.ClipWidth;
}

// Gives 0 when there is no carrier column, which the callers then treat as a carrier other than
// Yarn3.
int CraftCxClipConvension::YarnAtRow(int row) const {
    const stitchbed::FuncLineItem* item =
        funcline::FindItem(m_run.FuncLineRecord(), funcline::kCarrier);
    if (item == nullptr) {
        return 0;
    }
    return GetPixel(m_run.FuncLine(), m_run.Height() - row, item->rcColumn.left);
}

void CraftCxClipConvension::TakeMiddleNeedles(tagCraftCxSideState& left,
                                              tagCraftCxSideState& right) const {
    const tagCraftCxFields& f = m_run.Fields();
    if (!f.IsSidePiece()) {
        return;
    }
    const bool leftPiece = f.IsLeftSide();
    const int half = (f.MiddleNeedles + 1) / 2;
    // The piece's share of the middle needles. Of 7 needles with a neck offset of 1, a left piece
    // takes 4 + 1 = 5 and a right piece 7 - 4 - 1 = 2.
    const int k = std::min(f.MiddleNeedles,
                           leftPiece ? half + f.NeckOffset : f.MiddleNeedles - half - f.NeckOffset);
    const tagCraftCxSideState& piece = leftPiece ? left : right;
    if (k > Setting(CraftCxAvailNeedles)) {
        // The other side's block binds them off from the centre line.
        tagCraftCxSideState& other = leftPiece ? right : left;
        // ClipWidth is not written here. BaseColumn adds it to the centre, so the block starts on
        // the centre line only while the other side's width is 0.
        other.ClipRow = piece.NeckRow;
        other.ClipYarn = piece.NeckYarn;
        other.ClipDir = piece.NeckDir;
        other.ClipKnit = piece.NeckKnit;
        other.ClipNeedles = k;
        return;
    }
    if (k <= 0) {
        return;
    }
    const std::uint8_t code = m_run.Colors().GetNarrowingColor(
        piece.NeckKnit, Setting(CraftCxAvailNeedles), true, !leftPiece, k);
    // Both pieces narrow on their own side of the centre: a left piece ends just before it, a
    // right piece starts on it.
    const int first = leftPiece ? CentreColumn() - k : CentreColumn();
    SetRowPixels(m_run.Knit(), m_run.Height() - piece.NeckRow, first, code, k, false);
}

int CraftCxClipConvension::Estimate(const tagCraftCxSideState& left,
                                    const tagCraftCxSideState& right) const {
    // Leaves out the two closing lines that DrawSameRow may add.
    return m_convension.GetConvensionRows(left, true) + m_convension.GetConvensionRows(right, true);
}

int CraftCxClipConvension::Draw(tagCraftCxSideState& left, tagCraftCxSideState& right,
                                int rows) const {
    if (left.ClipRow == 0 && right.ClipRow == 0) {
        return 0;
    }
    // Has to be tested before the cases below, which do not know the neck's lines.
    if (m_run.Fields().HasNeckParts() && m_run.Values().NeckBelowClip != 0) {
        return DrawNeckBelowClip(left, right, rows);
    }
    if (left.ClipRow == 0 || right.ClipRow == 0) {
        return left.ClipRow != 0 ? DrawSide({left, false}, rows) : DrawSide({right, true}, rows);
    }
    // The lower clip goes first, since its insertion lifts the higher one.
    if (left.ClipRow != right.ClipRow) {
        return left.ClipRow < right.ClipRow
                   ? DrawInTurn({left, false}, {right, true}, rows, false, false)
                   : DrawInTurn({right, true}, {left, false}, rows, false, false);
    }
    return DrawSameRow(left, right, rows);
}

int CraftCxClipConvension::DrawInTurn(Side first, Side second, int rows, bool neck,
                                      bool flag) const {
    const int inserted = neck ? DrawNeckSide(first, rows, flag) : DrawSide(first, rows);
    // The second half's clip line has moved up with the first insertion, so both its clip row and
    // the number of drawn rows grow before it is drawn.
    second.state.ClipRow += inserted;
    const int rest =
        neck ? DrawNeckSide(second, rows + inserted, flag) : DrawSide(second, rows + inserted);
    return inserted + rest;
}

int CraftCxClipConvension::DrawNeckBelowClip(tagCraftCxSideState& left, tagCraftCxSideState& right,
                                             int rows) const {
    const tagCraftCxFields& f = m_run.Fields();
    const bool intarsia = f.VNeckSplit == 0;
    if (intarsia && f.VNeckIntarsia == 0) {
        return 0;
    }
    // Leaves before the clip rows are adjusted, so a call that draws nothing changes nothing.
    if (Estimate(left, right) == 0) {
        return 0;
    }
    if (intarsia) {
        // A clip knitted towards the left starts one row higher beside the
        // intarsia's inserted rows.
        for (tagCraftCxSideState* side : {&left, &right}) {
            // A clip row of 0 must stay 0, because it stands for no clip.
            if (side->ClipDir == 0 && side->ClipRow > 0) {
                ++side->ClipRow;
            }
        }
    }
    const bool flag = intarsia;
    if (left.ClipRow == 0 || right.ClipRow == 0) {
        return left.ClipRow != 0 ? DrawNeckSide({left, false}, rows, flag)
                                 : DrawNeckSide({right, true}, rows, flag);
    }
    // A split neck compares with the split value added: with the left clip at 200 and a value of
    // 10, the left goes first only from a right clip row of 210 on. In an intarsia equal rows put
    // the right first.
    const bool leftFirst =
        intarsia ? left.ClipRow < right.ClipRow : right.ClipRow >= left.ClipRow + f.VNeckSplitValue;
    return leftFirst ? DrawInTurn({left, false}, {right, true}, rows, true, flag)
                     : DrawInTurn({right, true}, {left, false}, rows, true, flag);
}

void CraftCxClipConvension::Insert(int row, int rows, int count, int width) const {
    // No rows to open, or nothing drawn from this row up, leaves the canvas alone.
    if (count <= 0 || rows <= row) {
        return;
    }
    const platform::Rect block = m_run.RowRect(row, rows - row, 0, width);
    // The canvas must have `count` free lines above the drawn rows, and the lifted width must fit
    // on it.
    assert(block.top - count >= 0 && block.right <= m_run.Knit().width);
    LiftBlock(m_run, block, count);
}

void CraftCxClipConvension::LiftClipLine(int clipRow, int count, int width) const {
    // The clip line is row clipRow - 1. It may be lifted only after Insert has opened the rows
    // above, or it would land on drawn ones. With clip row 200 and 12 rows it moves from 199 to
    // 211 and leaves 199 to 210 for the block.
    Insert(clipRow - 1, clipRow, count, width);
}

void CraftCxClipConvension::MarkKnit(const tagCraftCxSideState& side, int column, int line) const {
    if (!m_convension.MarksKnit() || m_convension.ReachesConvensionNeedle(side) == 0) {
        return;
    }
    SetRowPixels(m_run.Knit(), line, column, GetKnitColor(side.ClipKnit, false), 1, false);
}

int CraftCxClipConvension::DrawSide(Side side, int rows) const {
    const tagCraftCxSideState& s = side.state;
    const int n = m_convension.GetConvensionRows(s, true);
    // Wide enough for the whole piece at its greatest width, because rows above the clip move as
    // one across both halves.
    const int width = m_widening + m_run.StartNeedles() + 2;
    const int b = BaseColumn(s, side.right);
    // The column just outside the half on either side.
    const int markColumn = side.right ? b : b - 1;
    // The direction in which this side's clip line is knitted after the block.
    const int dir = side.right ? 1 - s.ClipDir : s.ClipDir;
    const int h = m_run.Height();
    Insert(s.ClipRow, rows, n, width);
    if (m_run.IsOneSystem()) {
        // The marked line lies below the clip line, so the lift that follows does not move it.
        MarkKnit(s, markColumn, h - s.ClipRow + 1 + dir);
        if (dir != 0) {
            LiftClipLine(s.ClipRow, n, width);
        }
        // The base row is one lower when the clip line has been lifted, as the block then starts
        // on that line's old row.
        m_convension.DrawConvensionPattern(s, {.baseRow = s.ClipRow + 1 - dir,
                                               .baseColumn = b,
                                               .right = side.right,
                                               .carrier = Setting(CraftCxYarn5),
                                               .clear = dir != 0});
        return n;
    }
    // `lift` tells whether the clip line goes above the block, `keep` whether the knit mark goes
    // one line further down. Together they put the mark 0 to 2 lines below the clip line's old
    // place; 0 occurs only when the line stays there.
    int lift = 0;
    int keep = 1;
    int carrier = YarnAtRow(s.ClipRow);
    const int yarn3 = Setting(CraftCxYarn3);
    const int yarn5 = Setting(CraftCxYarn5);
    const bool yp = m_run.Values().Yarn2Position != 0;
    if (Setting(CraftCxOneYarn) != 0) {
        // A single yarn leaves no choice of carrier, so the direction alone decides the lift.
        carrier = yarn5;
        lift = dir;
    } else if (dir != 0) {
        // Knitted outwards after the block: the clip line stays or goes up
        // by the carrier that knits it.
        if ((carrier == yarn3) == yp) {
            lift = 1;
        } else {
            keep = 0;
        }
    } else if (yp || side.right) {
        // Knitted inwards: the other main carrier works the block.
        carrier = carrier == yarn3 ? yarn5 : yarn3;
        // `carrier` has already been swapped here, so this tests the yarn of the block, not that
        // of the clip line.
        keep = side.right && yp && carrier == yarn3 ? 0 : 1;
    } else if (carrier == yarn3) {
        // The left half without Yarn2Position keeps the clip line's own carrier for the block.
        lift = 1;
    } else {
        keep = 0;
    }
    if (lift != 0) {
        LiftClipLine(s.ClipRow, n, width);
    }
    MarkKnit(s, markColumn, h - s.ClipRow + lift + keep);
    m_convension.DrawConvensionPattern(s, {.baseRow = s.ClipRow - lift + 1,
                                           .baseColumn = b,
                                           .right = side.right,
                                           .carrier = carrier,
                                           .clear = lift != 0});
    return n;
}

int CraftCxClipConvension::DrawNeckSide(Side side, int rows, bool flag) const {
    const tagCraftCxSideState& s = side.state;
    const int n = m_convension.GetConvensionRows(s, true);
    // An intarsia opens the rows at the clip line itself, a split neck two rows higher. With clip
    // row 200 the rows open at 199 or 201, and the pattern's base row is one more than that.
    const int lift = flag ? 0 : 2;
    const int b = BaseColumn(s, side.right);
    Insert(s.ClipRow + lift - 1, rows + lift, n, m_widening + m_run.StartNeedles() + 2);
    MarkKnit(s, side.right ? b : b - 1, m_run.Height() - s.ClipRow);
    m_convension.DrawConvensionPattern(
        s, {.baseRow = s.ClipRow + lift,
            .baseColumn = b,
            .right = side.right,
            .carrier = Setting(side.right ? CraftCxYarn3 : CraftCxYarn5),
            .clear = true});
    return n;
}

int CraftCxClipConvension::DrawSameRow(tagCraftCxSideState& left, tagCraftCxSideState& right,
                                       int rows) const {
    const int heightLeft = m_convension.GetConvensionRows(left, true);
    const int heightRight = m_convension.GetConvensionRows(right, true);
    int total = heightLeft + heightRight;
    if (total == 0) {
        return 0;
    }
    const bool oneYarn = m_run.IsOneSystem() || Setting(CraftCxOneYarn) != 0;
    const bool insertLine = !oneYarn && Setting(CraftCxClipInsertLine) != 0;
    const bool neckBelowClip = m_run.Values().NeckBelowClip != 0;
    if (insertLine && !neckBelowClip) {
        // Added before Insert, so the closing lines get their room in the same lift as the blocks.
        total += kInsertLines;
    }
    const int r = left.ClipRow;
    Insert(r, rows, total, m_widening + m_run.StartNeedles() + 1);
    // Two carriers without an inserted line can work at the same time, so that case is drawn
    // apart.
    if (!oneYarn && !insertLine) {
        DrawSameRowApart(left, right, r, total, heightLeft, heightRight);
        return total;
    }
    const int h = m_run.Height();
    // The marks stand one and two lines below the clip line; the half whose block comes first gets
    // the lower one.
    const int leftLine = left.ClipDir != 0 ? h - r + 2 : h - r + 1;
    const int rightLine = left.ClipDir != 0 ? h - r + 1 : h - r + 2;
    MarkKnit(left, BaseColumn(left, false) - 1, leftLine);
    MarkKnit(right, BaseColumn(right, true), rightLine);
    const std::uint8_t yarn5 = CellValue(Setting(CraftCxYarn5));
    if (insertLine) {
        const FuncLineWriter& lines = m_run.FuncLines();
        if (left.ClipYarn == yarn5) {
            lines.SetFuncLineValue(h - r - total - 1, 1, funcline::kCarrier, yarn5);
            lines.SetFuncLineValue(h - r + 1, 1, funcline::kCarrier, yarn5);
        } else {
            lines.SetFuncLineValue(h - r, 3, funcline::kCarrier, yarn5);
        }
    }
    DrawSameRowInTurn(left, right, r, heightLeft, heightRight);
    if (insertLine && !neckBelowClip) {
        CloseSameRow(left, right, r, total);
    }
    return total;
}

// One carrier knits both blocks, one above the other around the clip line.
void CraftCxClipConvension::DrawSameRowInTurn(const tagCraftCxSideState& left,
                                              const tagCraftCxSideState& right, int row,
                                              int heightLeft, int heightRight) const {
    const bool leftFirst = left.ClipDir != 0;
    // Only the lower block's height is used, so the clip line ends up between the blocks. With row
    // 200 and heights 12 and 14, the lower block starts on row 199, the line moves to 211, and the
    // upper block fills 212 to 225.
    LiftClipLine(row, leftFirst ? heightLeft : heightRight, m_widening + m_run.StartNeedles() + 1);
    const int yarn5 = Setting(CraftCxYarn5);
    // Only the lower block asks for clearing, as it starts on the row the clip line has left.
    const CraftCxConvensionPlace lower{.baseRow = row, .carrier = yarn5, .clear = true};
    const CraftCxConvensionPlace upper{.baseRow = row + (leftFirst ? heightLeft : heightRight) + 1,
                                       .carrier = yarn5};
    CraftCxConvensionPlace onLeft = leftFirst ? lower : upper;
    onLeft.baseColumn = BaseColumn(left, false);
    CraftCxConvensionPlace onRight = leftFirst ? upper : lower;
    onRight.baseColumn = BaseColumn(right, true);
    onRight.right = true;
    m_convension.DrawConvensionPattern(left, onLeft);
    m_convension.DrawConvensionPattern(right, onRight);
}

// The two lines above both blocks close one side's edge.
void CraftCxClipConvension::CloseSameRow(const tagCraftCxSideState& left,
                                         const tagCraftCxSideState& right, int row,
                                         int total) const {
    const bool leftYarn5 = left.ClipYarn == Setting(CraftCxYarn5);
    const bool neckParts = m_run.Fields().HasNeckParts() || m_run.Values().Yarn2Position == 0;
    // Only the left half's yarn and direction are asked, and they decide for both; changing one of
    // the two conditions swaps the side that is closed.
    const bool closeRight = (leftYarn5 == neckParts) == (left.ClipDir != 0);
    // The upper of the two closing lines, the highest row that was opened.
    const int top = m_run.Height() - row - total;
    if (closeRight) {
        // Base 140 with 10 clip needles marks columns 128 to 139 below and 128 to 130 on the top
        // line. The left half mirrors this: base 60 marks 60 to 71 and 69 to 71.
        const int first = BaseColumn(right, true) - right.ClipNeedles - 2;
        SetRowPixels(m_run.Knit(), top + 1, first, kOutsideCode, right.ClipNeedles + 2, false);
        SetRowPixels(m_run.Knit(), top, first, kOutsideCode, 3, false);
    } else {
        const int first = BaseColumn(left, false);
        SetRowPixels(m_run.Knit(), top + 1, first, kOutsideCode, left.ClipNeedles + 2, false);
        SetRowPixels(m_run.Knit(), top, first + left.ClipNeedles - 1, kOutsideCode, 3, false);
    }
    m_run.FuncLines().SetFuncLineSections(
        top, 2,
        {CellValue(Setting(CraftCxSectionClip)), CellValue(Setting(CraftCxSectionTurnNeedle)),
         CellValue(Setting(CraftCxYarn3))});
}

// Several systems without the inserted line: each side's block knits with a
// carrier of its own, side by side on the same levels.
void CraftCxClipConvension::DrawSameRowApart(const tagCraftCxSideState& left,
                                             const tagCraftCxSideState& right, int row, int total,
                                             int heightLeft, int heightRight) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int yarn3 = Setting(CraftCxYarn3);
    const int yarn5 = Setting(CraftCxYarn5);
    const int atClip = m_run.Values().Yarn2Position != 0 && f.IsWholePiece() ? yarn3 : yarn5;
    // Used as a flag and as a number: 1 lifts the clip line over the blocks and sets their base
    // row one lower.
    const int h = YarnAtRow(row) == atClip ? 1 : 0;
    if (h != 0) {
        LiftClipLine(row, total, m_widening + m_run.StartNeedles() + 1);
    }
    const int dir = left.ClipDir != 0 ? 1 : 0;
    const int lines = m_run.Height() + h - row;
    MarkKnit(left, BaseColumn(left, false) - 1, dir == h ? lines + 1 : lines);
    MarkKnit(right, BaseColumn(right, true), dir == h ? lines : lines + 1);

    // The main carrier that the clip line's yarn leaves free, so that the two blocks do not share
    // one.
    int other = left.ClipYarn == yarn5 ? yarn3 : yarn5;
    if (m_run.Values().NeckBelowClip != 0 && !f.IsWholePiece()) {
        // In this case both blocks are given the same carrier.
        other = left.ClipYarn;
    }
    const CraftCxConvensionPlace base{.baseRow = row - h + 1, .clear = h != 0};
    CraftCxConvensionPlace onLeft = base;
    onLeft.baseColumn = BaseColumn(left, false);
    // The half that is knitted outwards goes on with the clip line's yarn, the other half takes
    // the second carrier.
    onLeft.carrier = dir != 0 ? left.ClipYarn : other;
    CraftCxConvensionPlace onRight = base;
    onRight.baseColumn = BaseColumn(right, true);
    onRight.right = true;
    onRight.carrier = dir != 0 ? other : left.ClipYarn;

    // Drawing order only. ConvensionSingle1 reverses it, and the final calls use the same flag to
    // pair each side with its place.
    const bool leftFirst = (dir == h) != (m_convension.Mode() == ConvensionSingle1);
    CraftCxConvensionPlace& first = leftFirst ? onLeft : onRight;
    CraftCxConvensionPlace& second = leftFirst ? onRight : onLeft;
    const int firstHeight = leftFirst ? heightLeft : heightRight;
    // The block drawn first is given the height of the second one, the second that of the first.
    first.clearLift = leftFirst ? heightRight : heightLeft;
    if (m_convension.Mode() == ConvensionDouble1) {
        // ConvensionDouble1 puts the second block above the first. The other modes keep one base
        // row and pass the height as drawLift.
        second.baseRow += firstHeight;
    } else {
        second.drawLift = firstHeight;
    }
    m_convension.DrawConvensionPattern(leftFirst ? left : right, first);
    m_convension.DrawConvensionPattern(leftFirst ? right : left, second);
}

}  // namespace velmar
