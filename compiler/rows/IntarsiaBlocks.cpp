/*
 * Decides whether the intarsia block of the current row ends before another intarsia row carries
 * it on. The scan walks down from a given row, passes over rows that cannot matter, and stops at a
 * knitting row that collides with the current row's needles, at a weave-mode row, or at the last
 * row. The row predicates feed that scan, and all of them read colours from the knit image. The
 * caller gets two results: the answer, and the row index moved to where the scan stopped.
 */
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/IntarsiaRows.h"

#include <algorithm>

namespace compile {

namespace {

constexpr std::uint32_t kErrorPattern = 44;
// A row whose real colours span fewer needles knits too little to hold an
// intarsia block open.
constexpr std::uint32_t kNarrowestRow = 4;

}  // namespace

std::optional<NeedleSpan> IntarsiaRows::GetKnitColorRange(std::span<const std::uint8_t> colours) {
    return FindNeedleSpan(colours, [](std::uint8_t colour) {
        return !IsPlainKnitColor(colour) && !IsMarkerColor(colour);
    });
}

std::optional<NeedleSpan> IntarsiaRows::GetColorRange(std::span<const std::uint8_t> colours) {
    return FindNeedleSpan(colours,
                          [](std::uint8_t colour) { return !IsPlainOrSpecialColor(colour); });
}

// A row without any real colour is narrow too; otherwise a width of 3 is narrow and 4 is not.
bool IntarsiaRows::IsNarrowRow(std::uint32_t row) const {
    if (m_state.GetFuncLineAt(funcline::kNarrowingMark, row) != 0) {
        return true;
    }
    const std::optional<NeedleSpan> span =
        GetKnitColorRange(m_state.Slot(KnitImageSlot).GetRowPtr(row));
    return !span || span->Width() < kNarrowestRow;
}

bool IntarsiaRows::IsMarkerOnlyRow(std::span<const std::uint8_t> colours, bool plainOnly) const {
    if (plainOnly) {
        return std::all_of(colours.begin(), colours.end(), IsPlainKnitColor);
    }
    if (!std::all_of(colours.begin(), colours.end(), [](std::uint8_t colour) {
            return IsPlainKnitColor(colour) || IsMarkerColor(colour);
        })) {
        return false;
    }
    // A row of plain colours alone has no marker span and passes; with markers, their span from
    // first to last counts, gaps included, and must stay below the option's needle count.
    const std::optional<NeedleSpan> markers = FindNeedleSpan(colours, IsMarkerColor);
    return !markers || markers->Width() < static_cast<std::uint32_t>(
                                              (*m_state.m_pParameter)[OptionIntarsiaInMinPin]);
}

bool IntarsiaRows::IsSpecialOnlyRow(std::span<const std::uint8_t> colours) {
    return std::all_of(colours.begin(), colours.end(), [](std::uint8_t colour) {
        return colour == 0 || colour == 255 || IsSpecialStitchColor(colour) ||
               IsSpecialTransferColor(colour);
    });
}

// `row` is in and out: CompileRowIntarsia passes the row after the current one and later looks up
// each yarn's next area in the row left here.
bool IntarsiaRows::IsIntarsiaBlockEnd(std::uint32_t& row) const {
    if (row >= m_state.m_nRows) {
        return true;
    }
    const std::span<const std::uint8_t> current =
        m_state.Slot(KnitImageSlot).GetRowPtr(m_state.m_nRow);
    // Real knit colours are preferred; the wider test is only a fallback, and a row that fails
    // both throws, though not when `row` is already past the end.
    std::optional<NeedleSpan> currentSpan = GetKnitColorRange(current);
    if (!currentSpan) {
        currentSpan = GetColorRange(current);
    }
    if (!currentSpan) {
        throw CCompileException(kErrorPattern, {m_state.CurrentUserRow(), 1});
    }
    for (; row < m_state.m_nRows; ++row) {
        if (m_state.GetFuncLineAt(funcline::kNarrowingMark, row) != 0) {
            continue;
        }
        if (m_state.GetFuncLineAt(funcline::kWeaveMode, row) != 0 ||
            m_state.GetFuncLineAt(funcline::kWeaveMode2, row) != 0 ||
            m_state.GetFuncLineAt(funcline::kWeaveMode3, row) != 0) {
            break;
        }
        // Rows without a carrier entry never end the block, whatever their colours.
        if (m_state.GetFuncLineAt(funcline::kCarrier, row) == 0) {
            continue;
        }
        const std::span<const std::uint8_t> colours = m_state.Slot(KnitImageSlot).GetRowPtr(row);
        const std::optional<NeedleSpan> span = GetKnitColorRange(colours);
        if (span && span->Overlaps(*currentSpan) && !IsMarkerOnlyRow(colours, true) &&
            !IsSpecialOnlyRow(colours) && !IsNarrowRow(row)) {
            return true;
        }
    }
    if (row >= m_state.m_nRows) {
        return true;
    }
    // Equal modes continue the block, as do two modes of the same colours-weave family; any other
    // pair ends it.
    const std::uint8_t mode = m_state.GetFuncLineAt(funcline::kWeaveMode, m_state.m_nRow);
    const std::uint8_t stopMode = m_state.GetFuncLineAt(funcline::kWeaveMode, row);
    if (mode == stopMode || (IsColorsWeaveMode(mode) && IsColorsWeaveMode(stopMode))) {
        return false;
    }
    return !(IsColorsWeaveModeHigh(mode) && IsColorsWeaveModeHigh(stopMode));
}

}  // namespace compile
