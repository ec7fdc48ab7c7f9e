#include "flatmachine/craft/generator/CraftCxWasteRows.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>

namespace velmar {
namespace {

// RubbishMode: "Direction Knit", "Add Needle Knit(1)".
constexpr int kDirectionKnit = 0;
constexpr int kAddNeedleKnit1 = 1;
// The revolutions of the add-needle waste knitted as double rows.
constexpr int kDoubleRevolutions = 3;

}  // namespace

bool CraftCxWasteRows::HasBirdEyeRow() const {
    return !m_run.IsOneSystem() && m_run.Fields().HasNeckParts() &&
           m_run.Totals().GetVNeckNarrowing() == 0 && m_run.Values().Yarn2Position == 0 &&
           m_run.Setting(CraftCxYarn7) == m_run.Setting(CraftCxYarn8);
}

// Two rows a waste revolution.
int CraftCxWasteRows::WasteRows() const {
    return 2 * m_run.Totals().GetRubbishRows();
}

int CraftCxWasteRows::Height() const {
    const int mode = m_run.Setting(CraftCxRubbishMode);
    if (m_run.Fields().PullBoard != 0 || m_run.Setting(CraftCxSectionBuildRubbish) == 0 ||
        (mode != kDirectionKnit && mode != kAddNeedleKnit1) || WasteRows() <= 0) {
        return 0;
    }
    return WasteRows() + (HasBirdEyeRow() ? 1 : 0);
}

void CraftCxWasteRows::GetRubbishBitmap(int& start) const {
    if (Height() == 0) {
        return;
    }
    if (m_run.Setting(CraftCxRubbishMode) == kDirectionKnit) {
        DirectionKnit(start);
    } else {
        AddNeedleKnit(start);
    }
    if (m_run.IsOneSystem() || m_run.Setting(CraftCxRubbishMode) != kDirectionKnit) {
        m_run.SetRowSections(start - WasteRows(), m_run.Setting(CraftCxSectionBirdEyes),
                             m_run.Setting(CraftCxYarn1), WasteRows());
    }
}

// Over the start needles, the two carriers in turns.
void CraftCxWasteRows::DirectionKnit(int& start) const {
    const int o = m_run.Values().BaseColumn;
    const int end = o + m_run.StartNeedles();
    const int birdEyes = m_run.Setting(CraftCxSectionBirdEyes);
    const int yarn1 = m_run.Setting(CraftCxYarn1);
    const int yarn8 = m_run.Setting(CraftCxYarn8);
    if (HasBirdEyeRow()) {
        Alternate(start, 1, o, end, false, true);
        m_run.SetRowSections(start, birdEyes, yarn8);
        ++start;
    }
    const int first = start;
    const int revolutions = m_run.Totals().GetRubbishRows();
    for (int i = 0; i < revolutions; ++i) {
        Alternate(start, 2, o, end, true, true);
        if (!m_run.IsOneSystem()) {
            const bool even = i % 2 == 0;
            m_run.SetRowSections(start, birdEyes, even ? yarn1 : yarn8);
            m_run.SetRowSections(start + 1, birdEyes, even ? yarn8 : yarn1);
        }
        start += 2;
    }
    const bool ownYarns = !m_run.Fields().HasNeckParts() || m_run.Setting(CraftCxYarn7) != yarn8;
    if (!m_run.IsOneSystem() && ownYarns) {
        FillRowBlankLeft(m_run.Knit(), m_run.LineOfRow(first + 1));
    }
}

// From the top's width: three double rows, then single rows whose ends grow
// one needle outwards a row until they reach the start needles.
void CraftCxWasteRows::AddNeedleKnit(int& start) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int o = m_run.Values().BaseColumn;
    const int end = o + m_run.StartNeedles();
    const int centre = o + m_run.Values().LeftHalf;
    const int leftWidth = std::max(m_left.Width, m_left.CottonWidth);
    const int rightWidth = std::max(m_right.Width, m_right.CottonWidth);
    int left = centre - leftWidth;
    int right = left + leftWidth + rightWidth;
    if (HasBirdEyeRow()) {
        FillRectColor(m_run.Knit(), m_run.RowRect(start, 1, left, right - left),
                      MirrorColorForBed(m_left.LastKnit, 8));
        if (left > o) {
            FillRectColor(m_run.Knit(), m_run.RowRect(start, 1, o, left - o), kOutsideCode);
        }
        m_run.SetRowSections(start, m_run.Setting(CraftCxSectionBirdEyes),
                             m_run.Setting(CraftCxYarn8));
        ++start;
    }
    if (f.IsLeftSide()) {
        right = left + f.LeftNeedles + std::max(m_left.CottonWidth - m_left.Width, 0);
    } else if (f.IsRightSide()) {
        left = right - f.RightNeedles - std::max(m_right.CottonWidth - m_right.Width, 0);
    }
    const int revolutions = m_run.Totals().GetRubbishRows();
    int row = start;
    bool variant = true;
    for (int i = 0; i < revolutions; ++i) {
        if (i < kDoubleRevolutions) {
            Alternate(row, 2, left, right, true, true);
            row += 2;
            continue;
        }
        if (left > o) {
            --left;
            variant = (i + 1) % 2 != 0;
        }
        Alternate(row++, 1, left, right, true, variant);
        right = std::min(right + 1, end);
        Alternate(row++, 1, left, right, false, variant);
    }
    start += WasteRows();
}

void CraftCxWasteRows::Alternate(int row, int count, int first, int end, bool phase,
                                 bool variant) const {
    if (end > first) {
        FillRectAlternate(m_run.Knit(), m_run.RowRect(row, count, first, end - first), phase,
                          variant, true);
    }
}

}  // namespace velmar
