/*
 * Draws a whole piece from the bottom up: bottom, body, neck, top and waste rows, then, for a
 * final run, the inserted parts and marks. The steps share the run's row count, the two side
 * states that the body step fills and later steps read, and the row marks. Most steps check for
 * room before they draw and raise the row count afterwards, and a failed step ends the run as
 * stopped. The order matters, because later steps move rows that earlier ones placed and rely on
 * m_bodyRow and m_topRow.
 */
#include "flatmachine/craft/generator/CraftCxGenerator.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/generator/CraftCxBodySides.h"
#include "flatmachine/craft/generator/CraftCxBottom.h"
#include "flatmachine/craft/generator/CraftCxCNeckSplit.h"
#include "flatmachine/craft/generator/CraftCxCarrierMarks.h"
#include "flatmachine/craft/generator/CraftCxClipConvension.h"
#include "flatmachine/craft/generator/CraftCxKeepKnit.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxNeckFinish.h"
#include "flatmachine/craft/generator/CraftCxNeckParts.h"
#include "flatmachine/craft/generator/CraftCxNeckShape.h"
#include "flatmachine/craft/generator/CraftCxPieceMarks.h"
#include "flatmachine/craft/generator/CraftCxRibbingRows.h"
#include "flatmachine/craft/generator/CraftCxRibbingStart.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxTop.h"
#include "flatmachine/craft/generator/CraftCxVNeckIntarsia.h"
#include "flatmachine/craft/generator/CraftCxWasteBase.h"
#include "flatmachine/craft/generator/CraftCxWasteRows.h"
#include "settings/boxes/Message.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

// The knit kinds "1x1 mesh" to "1x5 mesh".
constexpr int kFirstMeshKnit = 2;
constexpr int kLastMeshKnit = 6;
// The rows of "Common Knit(2)".
constexpr int kCommonKnit2Rows = 4;

}  // namespace

CraftCxGenerateResult CraftCxGenerator::Generate() {
    constexpr CraftCxGenerateResult stopped = CraftCxGenerateResult::Stopped;
    switch (DrawBottom()) {
        case Next::Stop:
            return stopped;
        case Next::Finish:
            // The bottom alone is a complete result, so the end mark and the final steps below are
            // not reached.
            return CraftCxGenerateResult::Drawn;
        case Next::Go:
            break;
    }
    BuildBodyRibbing();
    if (!DrawBody()) {
        return stopped;
    }
    // Needs m_bodyRow, which DrawBody has just set.
    if (m_run.Fields().TakeMiddlePin != 0) {
        const CraftCxWorkingValues& v = m_run.Values();
        SetEdgeTransferColor(m_run.Knit(), m_bodyRow, v.BaseColumn + v.LeftHalf);
    }
    if (!DrawNeck() || !DrawTop() || !DrawWasteAbove()) {
        return stopped;
    }
    // Rows count from 0, so the last drawn row is Rows() - 1; the mark waits until the waste rows
    // are on.
    m_run.SetValue(m_run.Rows() - 1, funcline::kEndMark, 1);
    if (m_run.Fields().KeepKnit != 0) {
        CraftCxKeepKnit(m_run).Keep(m_bodyRow, m_left, m_right);
    }
    // Cleared outside the final branch, so a run that is not final keeps no marks from an earlier
    // one.
    m_marks.Clear();
    if (m_run.IsFinal() && !DrawFinal()) {
        return stopped;
    }
    return CraftCxGenerateResult::Drawn;
}

CraftCxGenerator::Next CraftCxGenerator::DrawBottom() {
    // Without a built base the body starts on whatever row the run has reached.
    if (m_run.Setting(CraftCxSectionBuildBase) == 0) {
        return Next::Go;
    }
    // The waste base comes first, and if it fails the ribbing start is not tried; both work on
    // m_bottom, which the ribbing rows use next.
    if (!CraftCxWasteBase(m_run, m_bottom).Draw() || !CraftCxRibbingStart(m_run, m_bottom).Draw()) {
        return Next::Stop;
    }
    CraftCxRibbingRows ribbing(m_run, m_bottom);
    if (!ribbing.Draw()) {
        return Next::Stop;
    }
    // A piece without a body is its bottom alone.
    if (m_run.Totals().GetPartRows(PartLeftBody, 0) <= 0) {
        return Next::Finish;
    }
    // Only a piece with a body gets here, since the transition leads into it.
    ribbing.DrawTransition();
    return Next::Go;
}

void CraftCxGenerator::BuildBodyRibbing() {
    CraftCxWorkingValues& v = m_run.Values();
    // Reset before the early return, so a piece without ribbing has width 0 rather than the
    // previous pattern.
    v.BodyRibbing = {};
    v.BodyRibbingWidth = 0;
    const tagCraftCxFields& f = m_run.Fields();
    if (f.RibbingKind == 0) {
        return;
    }
    RibbingTriple triple = RibbingTriple::Of(f.RibbingKind, f.RibbingSide);
    // Swapped before the copy below, so the body pattern takes the swapped codes.
    SwapKnitRibbingCodes(triple.Cycle());
    const int width = triple.cycleLength;
    // Turned so that the cycle meets the centre line as the ribbing does.
    const int turns = triple.leftLength < v.LeftHalf ? (v.LeftHalf - triple.leftLength) % width : 0;
    // With LeftHalf 10, leftLength 3 and a cycle of 4, turns is 7 % 4 = 3, and the pattern takes
    // cycle entries 3, 0, 1, 2. A left part that already fills the half leaves the cycle unturned.
    for (int i = 0; i < width; ++i) {
        v.BodyRibbing[static_cast<std::size_t>(i)] =
            triple.cycle[static_cast<std::size_t>((i + turns) % width)];
    }
    v.BodyRibbingWidth = width;
}

bool CraftCxGenerator::DrawBody() {
    // Both halves start on this row. It is kept as the lower limit for LiftBody and the later
    // marks.
    m_bodyRow = m_run.Rows();
    const CraftCxTotals& totals = m_run.Totals();
    const tagCraftCxFields& f = m_run.Fields();
    CraftCxBodySides body(m_run);
    if (!m_run.HasRoom(totals.GetPartRows(PartLeftBody, 0))) {
        return false;
    }
    body.GetLeftBodyBitmap(m_bodyRow, PartLeftBody, PartLeftNeck, m_left);
    if (!m_run.HasRoom(totals.GetPartRows(PartRightBody, 0))) {
        return false;
    }
    const CraftCxPart rightBody = f.SymmetryBody != 0 ? PartLeftBody : PartRightBody;
    const CraftCxPart rightNeck = f.SymmetryNeck != 0 ? PartLeftNeck : PartRightNeck;
    // Takes the left half's EndRow, so the left body has to be drawn first.
    body.GetRightBodyBitmap(m_bodyRow, rightBody, rightNeck, m_left.EndRow, m_right);
    return true;
}

// Left then right; a neck whose working mask could not be had stops the run.
bool CraftCxGenerator::DrawNeck() {
    const tagCraftCxFields& f = m_run.Fields();
    const CraftCxPart rightNeck = f.SymmetryNeck != 0 ? PartLeftNeck : PartRightNeck;
    if (!CraftCxNeckShape(m_run, m_left, PartLeftNeck, true).Draw() ||
        !CraftCxNeckShape(m_run, m_right, rightNeck, false).Draw()) {
        prefsmith::Message(u"out of memory"_qs);
        return false;
    }
    // The finish works on both sides together and so waits until both necks are drawn.
    if (f.IsNeckCut()) {
        CraftCxNeckFinish(m_run).Finish(m_left, m_right);
    }
    return true;
}

// Each half checks the full height of its top before it draws it.
bool CraftCxGenerator::DrawTop() {
    const tagCraftCxFields& f = m_run.Fields();
    const CraftCxTop top(m_run, m_left, m_right);
    // The room checks start from the higher of the two ends, so a half that ends lower is checked
    // as if it began there as well.
    const int start = std::max(m_left.EndRow, m_right.EndRow);
    // A half that is not drawn stays 0 and drops out of the maximum below.
    int left = 0;
    int right = 0;
    if (!f.IsRightSide()) {
        if (!m_run.CheckTotalRows(start + top.LeftHeight())) {
            return false;
        }
        left = top.GetLeftTopBitmap();
    }
    if (!f.IsLeftSide()) {
        if (!m_run.CheckTotalRows(start + top.RightHeight())) {
            return false;
        }
        right = top.GetRightTopBitmap();
    }
    // Including the present count keeps the piece from shrinking: with left 120, right 0 and 80
    // rows so far, the result is 120.
    m_run.SetRows(std::max({left, right, m_run.Rows()}));
    // Taken before the waste rows are added, so it marks where the top ends and not where the
    // piece ends.
    m_topRow = m_run.Rows();
    return true;
}

bool CraftCxGenerator::DrawWasteAbove() {
    const CraftCxWasteRows waste(m_run, m_left, m_right);
    const int height = waste.Height();
    if (height == 0) {
        return true;
    }
    if (!m_run.HasRoom(height)) {
        return false;
    }
    int start = m_run.Rows();
    waste.GetRubbishBitmap(start);
    m_run.SetRows(start);
    return true;
}

bool CraftCxGenerator::DrawFinal() {
    // DrawCNeckSplit raises m_topRow by its inserted rows, so the neck parts use the old value and
    // the carrier marks below the new one.
    if (!DrawNeckParts() || !DrawCNeckSplit() || !DrawVNeckIntarsia()) {
        return false;
    }
    if (m_run.Fields().PullBoard != 0) {
        // Marked before the clip blocks and the body lift, which insert rows without adjusting
        // m_topRow.
        CraftCxCarrierMarks(m_run, m_bottom)
            .Mark(m_topRow, std::max(m_left.Yarn3Row, m_right.Yarn3Row));
    }
    // Four free rows are asked for whatever the knit kind, as many as the largest lift in
    // DrawKnitKindRows.
    if (!DrawClipConvension() || !m_run.HasRoom(4)) {
        return false;
    }
    if (m_run.Fields().DisplayCenter != 0) {
        DrawDisplayCenter();
    }
    if (!DrawKnitKindRows()) {
        return false;
    }
    // This mark and the one-system mark run over the present row count, so they come after the
    // last step that inserts rows.
    MarkTransferRows();
    if (m_run.IsOneSystem()) {
        MarkOneSystemRows();
    }
    return true;
}

bool CraftCxGenerator::DrawNeckParts() {
    if (!m_run.Fields().HasNeckParts()) {
        return true;
    }
    const CraftCxNeckParts parts(m_run, m_topRow);
    if (!m_run.HasRoom(parts.Estimate(m_left, m_right))) {
        return false;
    }
    // The room check used the estimate, but the row count grows by what was really drawn.
    m_run.Advance(parts.Draw(m_left, m_right, m_marks, m_run.Rows()));
    return true;
}

bool CraftCxGenerator::DrawCNeckSplit() {
    const tagCraftCxFields& f = m_run.Fields();
    // Nothing to split on a side piece or with two middle needles or fewer.
    if (f.IsSidePiece() || f.CNeckSplit == 0 || f.MiddleNeedles <= 2) {
        return true;
    }
    const CraftCxWorkingValues& v = m_run.Values();
    const CraftCxCNeckSplit split(m_run, v.LeftWidening + v.RightWidening);
    if (!m_run.HasRoom(split.GetCNeckSplitRows(m_left, m_right))) {
        return false;
    }
    const int inserted = split.DrawCNeckSplit(m_left, m_right, m_marks, m_run.Rows());
    m_run.Advance(inserted);
    // The inserted rows push the top up, and DrawFinal still needs its row for the carrier marks.
    m_topRow += inserted;
    return true;
}

bool CraftCxGenerator::DrawVNeckIntarsia() {
    if (m_run.Fields().VNeckIntarsia == 0 || m_run.Values().Yarn2Position == 0) {
        return true;
    }
    constexpr int kRows = 2;
    if (!m_run.HasRoom(kRows)) {
        return false;
    }
    const CraftCxWorkingValues& v = m_run.Values();
    m_run.Advance(CraftCxVNeckIntarsia(m_run, v.LeftWidening + v.RightWidening)
                      .Draw(m_right, m_marks, m_run.Rows()));
    return true;
}

bool CraftCxGenerator::DrawClipConvension() {
    const CraftCxWorkingValues& v = m_run.Values();
    const CraftCxClipConvension convension(m_run, v.LeftWidening + v.RightWidening);
    // A side piece's middle needles may become a clip of their own, which
    // the room check must count.
    convension.TakeMiddleNeedles(m_left, m_right);
    // The two rows beyond the estimate are a margin that CraftCxClipConvension expects its caller
    // to have checked.
    if (!m_run.HasRoom(convension.Estimate(m_left, m_right) + 2)) {
        return false;
    }
    // Read after TakeMiddleNeedles, which can give a side a new clip, and before Draw, which can
    // move a clip row up. The marks are shifted from the row as it was before the insertion.
    const int clipRow = m_left.ClipRow;
    const int inserted = convension.Draw(m_left, m_right, m_run.Rows());
    m_marks[tagCraftCxRowMarks::ConvensionRows] = inserted;
    m_marks[tagCraftCxRowMarks::ConvensionClipRow] = clipRow;
    m_marks.Shift(clipRow, inserted);
    m_run.Advance(inserted);
    return true;
}

void CraftCxGenerator::DrawDisplayCenter() {
    CraftCxPieceMarks(m_run).DrawDisplayCenter(m_bodyRow);
}

// Over the piece's width, its widenings taken before a side piece's own.
void CraftCxGenerator::MarkTransferRows() {
    const CraftCxWorkingValues& v = m_run.Values();
    // With widenings of 10 on each side and 100 start needles the width is 10 + 1 + 10 + 100 =
    // 121.
    const int width = v.LeftWidening + 1 + v.RightWidening + m_run.StartNeedles();
    CraftCxPieceMarks(m_run).MarkTransferRows(m_run.Rows(), width);
}

bool CraftCxGenerator::DrawKnitKindRows() {
    const int knit = m_run.Fields().KnitKind;
    const CraftCxWorkingValues& v = m_run.Values();
    const int s = m_run.StartNeedles();
    const int transition = m_run.Setting(CraftCxSectionTransitionYarn);
    if (knit >= kFirstMeshKnit && knit <= kLastMeshKnit) {
        // Frees the row at m_bodyRow; m_bodyRow itself does not change and now names the empty
        // row, which the mesh fills.
        if (!LiftBody(1)) {
            return false;
        }
        // knit - 1 needles of the mesh, then one left out.
        std::vector<std::uint8_t> mesh(static_cast<std::size_t>(knit - 1), kFrontMaskCode);
        // Kind 4, for example, repeats three masked needles and one empty one.
        mesh.push_back(0);
        FillRectPatternPhase(m_run.Knit(), m_run.FullRows(m_bodyRow), mesh, true);
        m_run.SetRowSections(m_bodyRow, transition, 0);
        return true;
    }
    if (knit != kCommonKnit2Kind) {
        return true;
    }
    if (!LiftBody(kCommonKnit2Rows)) {
        return false;
    }
    const auto first = m_run.Parts().Rows(PartLeftBody).GetRowData(0);
    // A missing first body row counts as foreground knit and gets the front mask.
    const std::uint8_t code =
        first && first->Knit != KnitForeground ? kBackMaskCode : kFrontMaskCode;
    // The needles step through the four freed rows in turn: needle 0 on the lowest, needle 3 on
    // the highest, needle 4 on the lowest again. Each needle is thus marked in exactly one of
    // them.
    for (int needle = 0; needle < s; ++needle) {
        SetRowPixels(m_run.Knit(), m_run.LineOfRow(m_bodyRow + needle % kCommonKnit2Rows),
                     v.BaseColumn + needle, code, 1, false);
    }
    m_run.SetRowSections(m_bodyRow, transition, 0, kCommonKnit2Rows);
    return true;
}

// The body and everything above it, in all four canvases, `rows` higher.
bool CraftCxGenerator::LiftBody(int rows) {
    if (!m_run.HasRoom(rows)) {
        return false;
    }
    const CraftCxWorkingValues& v = m_run.Values();
    // L0 already holds the left widening, which the piece's width counts again.
    const int width = v.BaseColumn + v.LeftWidening + v.RightWidening + m_run.StartNeedles() + 1;
    // The block's height comes from the old row count, so Advance has to follow. With m_bodyRow
    // 40, 200 rows and a lift of 4, rows 40 to 199 move to 44 to 203, rows 40 to 43 are left for
    // the caller to fill, and the count becomes 204.
    LiftBlock(m_run, m_run.RowRect(m_bodyRow, m_run.Rows() - m_bodyRow, 0, width), rows);
    m_run.Advance(rows);
    return true;
}

void CraftCxGenerator::MarkOneSystemRows() {
    // Starts at row 0, so the bottom is marked along with the body and all rows inserted since.
    m_run.SetValue(0, funcline::kFixedSystem, 1, m_run.Rows());
}

}  // namespace velmar
