#include "flatmachine/simulation/KnitReplay.h"

#include "platform/support/ByteRuns.h"

#include <algorithm>

// The needles a system's pass selects: its PAT lines filtered by the masks,
// and the carriers' ranges that bound them.
namespace velmar {

// PAT row r (from 1 at the bottom) is pixel line height - r; only the line
// bits of the word name it, and a row beyond the canvas selects nothing.
// The codes the masks do not keep are dropped.
void KnitReplay::SelectRow(std::vector<std::uint8_t>& selection, std::uint16_t patLine,
                           std::uint16_t mask1, std::uint16_t mask2) const {
    const int row = patLine & 0x3FFF;
    if (row == 0 || row > m_pat->height()) {
        return;
    }
    const uchar* pixels = m_pat->constScanLine(m_pat->height() - row);
    const std::span<std::uint8_t> codes = std::span(selection).subspan(Margin, m_width);
    std::copy(pixels, pixels + m_width, codes.begin());
    FilterSelection(codes, mask1, mask2);
}

// A code other than 0 and 15 stays only when one of the masks has its bit.
void KnitReplay::FilterSelection(std::span<std::uint8_t> selection, std::uint16_t mask1,
                                 std::uint16_t mask2) {
    const std::uint32_t mask = std::uint32_t{mask1} | mask2;
    if (mask == 0) {
        // A bed that selects no code: only the kicks stay.
        std::transform(selection.begin(), selection.end(), selection.begin(),
                       [](std::uint8_t code) { return code == 15 ? code : std::uint8_t{0}; });
        return;
    }
    const auto keptOf = [mask](std::size_t code) {
        return code == 15 || (mask >> (code % 32) & 1u) != 0 ? static_cast<std::uint8_t>(code)
                                                             : std::uint8_t{0};
    };
    // Most rows hold only codes the masks keep, in long runs of one code:
    // they are rewritten only from the first code dropped on.
    std::size_t dropped = 0;
    while (dropped < selection.size() && keptOf(selection[dropped]) == selection[dropped]) {
        dropped = platform::stepOver(selection, dropped);
    }
    if (dropped == selection.size()) {
        return;
    }
    std::array<std::uint8_t, 256> kept{};
    for (std::size_t code = 1; code < kept.size(); ++code) {
        kept[code] = keptOf(code);
    }
    std::transform(selection.begin() + static_cast<std::ptrdiff_t>(dropped), selection.end(),
                   selection.begin() + static_cast<std::ptrdiff_t>(dropped),
                   [&kept](std::uint8_t code) { return kept[code]; });
}

void KnitReplay::ReadPageRanges(const cntfile::tagPellokCntPage& page, std::uint32_t carriers,
                                int system) {
    ReadRangeEntries(cntfile::tagYtxRecord::FromPage(page.ToBytes()), carriers, system);
}

// False when the YTX file is missing or ends before the record does.
bool KnitReplay::ReadYtxRanges(std::size_t record, std::uint32_t carriers, int system) {
    if (!m_ytx->bytes) {
        return false;
    }
    const std::optional<cntfile::tagYtxRecord> entries =
        cntfile::ReadYtxRecord(*m_ytx->bytes, record);
    if (!entries) {
        return false;
    }
    ReadRangeEntries(*entries, carriers, system);
    return true;
}

// An entry of group `system` for one of the carriers starts a range or, for
// the carriers of the open range, ends it; entries beyond the eighth range
// have no room and are passed over.
void KnitReplay::ReadRangeEntries(const cntfile::tagYtxRecord& record, std::uint32_t carriers,
                                  int system) {
    int group = 1;
    for (const cntfile::tagCarrierPosition& entry : record.entries) {
        if (entry.IsSeparator()) {
            ++group;
            continue;
        }
        const unsigned carrier = entry.Carrier();
        if (!entry.IsValid() || group != system || carrier == 0) {
            continue;
        }
        const std::uint32_t mask = 1u << (carrier - 1);
        if ((mask & carriers) == 0 || m_rangeCount >= SimulateCarriers) {
            continue;
        }
        const auto position = static_cast<std::int32_t>(entry.Needle());
        tagSimulateYarnRange& range = m_ranges[static_cast<std::size_t>(m_rangeCount)];
        if (range.Yarns == 0) {
            range.Yarns = mask;
            range.From = position;
        } else if (range.Yarns == mask) {
            range.To = position;
            ++m_rangeCount;
        } else if (++m_rangeCount < SimulateCarriers) {
            m_ranges[static_cast<std::size_t>(m_rangeCount)] = {.Yarns = mask, .From = position};
        }
    }
}

bool KnitReplay::Selected(int position) const {
    const auto at = static_cast<std::size_t>(position);
    return m_frontSelection[at] != 0 || m_backSelection[at] != 0;
}

// Each range's ends move onto the first selected needles inside it, in the
// direction of the pass; an end not given is never moved or used.
void KnitReplay::AdjustRanges(bool upward) {
    const auto firstSelected = [this](int from, int to, int step, std::int32_t& end) {
        for (int p = from; step > 0 ? p <= to : p >= to; p += step) {
            if (InRange(p) && Selected(p)) {
                end = p;
                return;
            }
        }
    };
    const int forward = upward ? 1 : -1;
    for (int i = 0; i < m_rangeCount; ++i) {
        tagSimulateYarnRange& range = m_ranges[static_cast<std::size_t>(i)];
        if (range.From >= 0) {
            range.From += Margin;
        }
        if (range.To >= 0) {
            range.To += Margin;
        }
        if (range.HasBothEnds()) {
            firstSelected(range.From, range.To, forward, range.From);
            firstSelected(range.To, range.From, -forward, range.To);
        }
    }
}

void KnitReplay::DeselectOutsideRanges() {
    const auto ranges = std::span(m_ranges).first(static_cast<std::size_t>(m_rangeCount));
    if (std::none_of(ranges.begin(), ranges.end(),
                     [](const tagSimulateYarnRange& r) { return r.HasBothEnds(); })) {
        return;
    }
    for (int p = 0; p < m_needleCount; ++p) {
        const bool inside = std::any_of(ranges.begin(), ranges.end(), [p](const auto& r) {
            return r.HasBothEnds() && p >= std::min(r.From, r.To) && p <= std::max(r.From, r.To);
        });
        if (!inside && Selected(p)) {
            m_frontSelection[static_cast<std::size_t>(p)] = 0;
            m_backSelection[static_cast<std::size_t>(p)] = 0;
        }
    }
}

void KnitReplay::MarkRangeEnds() {
    for (int i = 0; i < m_rangeCount; ++i) {
        tagSimulateYarnRange& range = m_ranges[static_cast<std::size_t>(i)];
        if (range.First >= 0 && range.Last < 0) {
            range.Last = range.First;
        }
        if (InRange(range.First) && Needle(range.First).Yarns() != 0) {
            Needle(range.First).SetFlag(FlagYarnStart);
        }
        if (InRange(range.Last) && Needle(range.Last).Yarns() != 0) {
            Needle(range.Last).SetFlag(FlagYarnEnd);
        }
    }
}

}  // namespace velmar
