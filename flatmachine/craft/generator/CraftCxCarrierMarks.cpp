/*
 * Writes the marks near the end of a piece into its function lines, at rows counted back from the
 * last row or from the top. Mark first places the carrier and board marks, choosing one layout by
 * the kind of neck, and then the expansion and clip marks, which start from the ribbing rows in
 * the bottom state. Both parts share MarkDistance and BoardMark. Nothing is kept between calls.
 */
#include "flatmachine/craft/generator/CraftCxCarrierMarks.h"

#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

namespace velmar {
namespace {

// Needle gauges up to this one take the second clip height.
constexpr int kFineGauge = 7;
// Without a clip height the clip mark goes near the top of a short piece,
// else at a fixed row above the bottom.
constexpr int kShortPiece = 150;
// Both fixed rows are raised by the Brevane offset before use.
constexpr int kClipRowWithRibbing = 119;
constexpr int kClipRowWithoutRibbing = 139;

}  // namespace

void CraftCxCarrierMarks::Mark(int topRow, int yarn3Row) const {
    MarkCarriers(topRow, yarn3Row);
    MarkExpansionAndClip(topRow);
}

void CraftCxCarrierMarks::CarrierMark(int yarnKey, int row) const {
    m_run.SetValue(row, funcline::kCarrierMark, m_run.Setting(yarnKey));
}

void CraftCxCarrierMarks::BoardMark(int value, int row) const {
    m_run.SetValue(row, funcline::kTakeOutSide, value);
    if (m_run.Values().BrevaneMode == 0) {
        m_run.SetValue(row, funcline::kCarrierOut4, value);
    }
}

// K: how far below the last row the board's marks stand.
int CraftCxCarrierMarks::MarkDistance() const {
    // One system settles the distance at 6 before the neck is looked at. Otherwise only a split
    // v-neck without Yarn2Position gets 6.
    if (m_run.IsOneSystem()) {
        return 6;
    }
    return m_run.Fields().VNeckSplit != 0 && m_run.Values().Yarn2Position == 0 ? 6 : 8;
}

void CraftCxCarrierMarks::MarkCarriers(int t, int y3) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int k = MarkDistance();
    const int c = m_run.Totals().GetCottonRows();
    const int r = m_run.Rows();
    const bool yarn2 = m_run.Values().Yarn2Position != 0;
    const bool oneV = m_run.Setting(CraftCxOneV) != 0 && f.HasNeckParts();
    const bool oneYarn = m_run.Setting(CraftCxOneYarn) != 0;
    const bool mainYarnStays = m_run.Setting(CraftCxYarn5Out) != 0 && f.PullBoard != 0 &&
                               m_run.Setting(CraftCxCottons) > 4;
    // The order of the tests matters, as the first layout that fits wins; a piece that fits none
    // gets no carrier marks.
    if (oneV) {
        CarrierMark(CraftCxYarn5, r - k - c - 4);
        CarrierMark(CraftCxYarn1, r - k - 2);
        if (!oneYarn) {
            CarrierMark(CraftCxYarn3, y3);
        }
        BoardMark(2, yarn2 ? r - k - 2 : r - k - 4);
        if (!yarn2) {
            BoardMark(4, r - k - 2);
        }
    } else if (f.VNeckSplit != 0) {
        // The cotton rows count twice here. With 800 rows, distance 6, 10 cotton rows and no
        // Yarn2Position, Yarn5 is marked at 766, Yarn3 at 768, Yarn1 at 790 and Yarn7 at 792.
        CarrierMark(CraftCxYarn5, r - k - 2 * c - 8);
        CarrierMark(CraftCxYarn3, yarn2 ? r - k - 3 : r - k - 2 * c - 6);
        CarrierMark(CraftCxYarn1, r - k - 4);
        CarrierMark(CraftCxYarn7, r - k - 2);
        BoardMark(2, yarn2 ? r - k - 2 : r - k - 4);
        if (!yarn2) {
            BoardMark(4, r - k - 2);
        }
    } else if (f.VNeckIntarsia != 0) {
        // Marks taken from t lie below the top, those taken from r below the last row.
        CarrierMark(CraftCxYarn5, t - k - c - 4);
        CarrierMark(CraftCxYarn3, yarn2 ? r - k - 2 : t - k - c - 5);
        CarrierMark(CraftCxYarn7, r - k - 3);
        if (yarn2) {
            CarrierMark(CraftCxYarn1, r - k - 4);
        } else {
            CarrierMark(CraftCxYarn1, r - k - 2);
            BoardMark(4, r - k - 3);
        }
        BoardMark(2, r - k - 2);
    } else if (f.IsWholePiece()) {
        if (!mainYarnStays) {
            // With the top at 700, distance 8 and 10 cotton rows this is row 678.
            CarrierMark(CraftCxYarn5, t - k - c - 4);
        }
        // With Yarn2Position the waste yarn leaves below the last row, else
        // below the top.
        const int end = yarn2 ? r : t;
        CarrierMark(CraftCxYarn1, end - k - 2);
        BoardMark(2, end - k - 2);
        if (!yarn2 && !m_run.IsOneSystem()) {
            BoardMark(4, t - k - 3);
        }
    }
}

void CraftCxCarrierMarks::MarkExpansionAndClip(int t) const {
    const int r = m_run.Rows();
    const int b = m_bottom.ribbingRow;
    const int expand = m_run.Setting(CraftCxExpandHeight);
    int f = m_bottom.ribbingEnd;
    if (expand != 0 && expand < r - 4) {
        // From here on f is the expansion row, so the offset below is measured from it and no
        // longer from the ribbing's end.
        f = expand + b;
        m_run.SetValue(f - 1, funcline::kExpansion, 1);
        m_run.SetValue(f, funcline::kExpansion, 2);
        if (m_run.HasFourExpansionMarks()) {
            m_run.SetValue(f + 1, funcline::kExpansion, 3);
            m_run.SetValue(f + 2, funcline::kExpansion, 4);
        }
    }
    int offset = 0;
    if (m_run.Values().BrevaneMode == 1) {
        // An expansion row at 60 and a carrier section ending at 40 give an offset of 20, so a
        // piece counts as short below 130 rows.
        offset = std::max(f - m_bottom.carrierEnd, 0);
    }
    const int clipHeight = m_run.Machine().needleGauge <= kFineGauge
                               ? m_run.Setting(CraftCxClipHeight2)
                               : m_run.Setting(CraftCxClipHeight);
    const int p = clipHeight + b;
    // The sum with the ribbing's first row is tested, not the setting alone; the fallbacks serve a
    // sum of 0 or one that reaches the row count.
    if (p != 0 && p < r) {
        BoardMark(1, p - 1);
    } else if (t < kShortPiece - offset) {
        BoardMark(1, t - MarkDistance() + offset + 4);
    } else {
        const int row =
            m_run.Fields().RibbingKind != 0 ? kClipRowWithRibbing : kClipRowWithoutRibbing;
        BoardMark(1, row + offset);
    }
}

}  // namespace velmar
