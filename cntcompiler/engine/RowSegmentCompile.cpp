/*
 * Runs the line builders over zeroed full-width copies of the source and next rows in which just
 * one stretch keeps its colours, so needle numbers stay those of the whole row. The coded bed line
 * comes first, then the knit line, whose result decides whether transfer lines follow, then the
 * rack-kind line and last the bed change. The first failure ends the sequence, and lines already
 * written are not taken back.
 */
#include "cntcompiler/engine/RowSegmentCompile.h"

#include "cntcompiler/engine/NeedleRow.h"

#include <algorithm>

namespace pellok {

RowSegmentCompile::RowSegmentCompile(CompileState& state, KnitLineBuilders& knitLines,
                                     TransferLineBuilders& transferLines)
    : m_state(state), m_knitLines(knitLines), m_transferLines(transferLines) {}

RowSegmentCompile::Row RowSegmentCompile::Stretch(const RowSegment& segment,
                                                  std::span<const std::uint8_t> row) const {
    Row stretch(needlerow::Needles(segment.width));
    // Clamping drops needles outside 0 to width - 1; a stretch that lies wholly outside gives all
    // zeros.
    const int first = std::max(segment.firstNeedle, 0);
    const int last = std::min(segment.lastNeedle, segment.width - 1);
    for (int x = first; x <= last; ++x) {
        stretch[static_cast<std::size_t>(x)] = needlerow::At(row, x);
    }
    return stretch;
}

ArrangeResult RowSegmentCompile::CompileRowSegment(const RowSegment& segment) {
    const int width = segment.width;
    const Row codedBed = Stretch(segment, segment.sourceRow);
    // codedBed was copied before this step and keeps the racked colours, while work is copied
    // after it and lacks them.
    if (segment.rackingRemoval == 1) {
        const int last =
            std::min(segment.lastNeedle, static_cast<int>(segment.sourceRow.size()) - 1);
        for (int x = std::max(segment.firstNeedle, 0); x <= last; ++x) {
            auto& colour = segment.sourceRow[static_cast<std::size_t>(x)];
            if (m_state.colourActions[colour].rackCode != 0) {
                colour = 0;
            }
        }
    }
    if (!m_knitLines.BuildCodedBedLine(codedBed, width, segment.oneByOne)) {
        return ArrangeResult::PageWriteFailed;
    }
    const Row work = Stretch(segment, segment.sourceRow);
    const Row next = Stretch(segment, segment.nextRow);
    // The two nibbles spread to a byte each: 0x35 gives 3 * 256 + 5 = 773.
    m_state.carrierHistory[0] =
        ((segment.carrierByte >> 4) & 0x0F) * 256 + (segment.carrierByte & 0x0F);
    m_state.carrierHistory[1] = 0;
    Row merged = work;
    CableCrossings::RestoreCableColors(merged, segment.cableRow, segment.lastNeedle + 1);

    const KnitLineResult knit = m_knitLines.BuildKnitLine(
        merged, segment.rackingRemoval, work, width, segment.oneByOne, 0, 0, segment.tagB);
    if (knit.result != ArrangeResult::Placed) {
        return knit.result;
    }
    // Transfer lines are built only after a knit line that reports overflow; the rack-kind line is
    // tried either way, but not after a failed write.
    const bool written = (!knit.overflow || m_transferLines.BuildTransferLines(merged, work, width,
                                                                               segment.oneByOne)) &&
                         m_transferLines.BuildRackKindLine(work, width, segment.oneByOne);
    if (!written) {
        return ArrangeResult::PageWriteFailed;
    }
    // clearBeds wins over changeBeds: the loops are forgotten and no bed-change line is built.
    if (segment.clearBeds) {
        std::ranges::fill(segment.targetBeds, 0);
        std::ranges::fill(segment.bedState, 0);
    } else if (segment.changeBeds) {
        m_transferLines.GetTargetBeds(segment.targetBeds, next, segment.targetsEnabled,
                                      segment.skipRacked, false);
        if (!m_transferLines.BuildBedChangeLine(segment.targetBeds, segment.bedState, work, width,
                                                segment.oneByOne)) {
            return ArrangeResult::PageWriteFailed;
        }
    }
    return ArrangeResult::Placed;
}

}  // namespace pellok
