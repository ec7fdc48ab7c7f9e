#include "cntcompiler/routine/IntarsiaAreaRows.h"

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/PatternColours.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>

namespace pellok {
namespace {

int CarrierOfCode(std::uint8_t code) {
    return code >> 4;
}

}  // namespace

// Kind 81: one area pass per carrier of the row, in the order the carriage
// meets them.
bool IntarsiaAreaRows::Build(const IntarsiaSubRow& subRow) {
    if (!StartRow(subRow)) {
        return false;
    }
    const auto finish = [&] {
        std::ranges::copy(m_saved, subRow.raw.begin());
        CableCrossings::RestoreCableColors(subRow.raw, subRow.substituted, m_width);
        return EndPasses(subRow, subRow.raw, m_saved, subRow.next);
    };
    if (!HasStitches(subRow.colours)) {
        return StitchPassWithoutCarrier(subRow, message::YarnError) && finish();
    }
    if (HasPendingSystems() && !Write()) {
        return false;
    }
    const std::vector<std::uint8_t> carriers =
        intarsia::RowCarriers(m_carrierRuns, m_state.pageNumber % 2 != 0);
    if (carriers.empty()) {
        return finish();
    }
    std::optional<std::vector<std::uint8_t>> codes = AreaCarrierCodes(subRow, carriers);
    if (!codes) {
        return false;
    }

    return OrderCarriers(subRow, *codes) && KnitAreas(subRow, *codes) && finish();
}

// A first area knitting on both beds after a pass that still transfers
// turns the list, as does a first carrier standing on the far side; each
// turn writes one page.
bool IntarsiaAreaRows::OrderCarriers(const IntarsiaSubRow& subRow,
                                     std::vector<std::uint8_t>& codes) {
    bool doubleBed = AreaOnBothBeds(subRow.colours, CarrierOfCode(codes.front()));
    if (doubleBed) {
        const std::optional<bool> closed = m_engine.Arrangement().CloseRackingPass(true);
        if (!closed) {
            return m_failures.Page();
        }
        doubleBed = *closed;
    }
    if (doubleBed && codes.size() > 1) {
        std::ranges::reverse(codes);
        if (!Write()) {
            return false;
        }
    }
    if (!m_engine.Carriers().CarriersReady(codes.front(), m_state.pageNumber)) {
        std::ranges::reverse(codes);
        return Write();
    }
    return true;
}

bool IntarsiaAreaRows::KnitAreas(const IntarsiaSubRow& subRow,
                                 std::span<const std::uint8_t> codes) {
    const int restCarrier = CarrierOfCode(codes.front());
    const bool rightwards = SideOf(restCarrier) == 'L';
    for (std::size_t entry = 0; entry < codes.size(); ++entry) {
        FillAreaRow(subRow.colours, CarrierOfCode(codes[entry]));
        const std::optional<PlacedTuck> tuck =
            AddEntryTuck(subRow.colours, CarrierOfCode(codes[entry]), rightwards);
        // Needles past the area's last hold colour 0 for the line coder too.
        const bool knitted =
            KnitArea(subRow.row, codes[entry], std::span(m_area).first(m_areaEnd), 0);
        // What follows the area's pass reads the area without its entry tuck.
        if (tuck) {
            m_area[tuck->needle] = tuck->before;
        }
        if (!knitted) {
            return false;
        }
        // The last of several areas always waits for the closing passes.
        const bool mayFinishEarly = entry == 0 || entry + 1 < codes.size();
        if (mayFinishEarly &&
            !m_engine.Safety().IntarsiaEdgeSafe(m_area, subRow.next, subRow.connect.needleState,
                                                restCarrier, m_width, subRow.nextMoveClear) &&
            !FinishAreaEarly(subRow)) {
            return false;
        }
    }
    return true;
}

// Read as the carrier's area row would hold them, without filling it: the
// colours of the carrier's runs, CarrierAreaColour for their needles of
// colour 0, and colour 0 for every needle outside them.
bool IntarsiaAreaRows::AreaOnBothBeds(std::span<const std::uint8_t> colours, int carrier) const {
    const auto onBothBeds = [&](std::uint8_t colour) {
        const auto& action = m_state.colourActions[colour];
        return KnitsOrTucks(action.frontAction) && KnitsOrTucks(action.backAction);
    };
    bool outside = false;
    for (const intarsia::CarrierRun& run : m_carrierRuns) {
        if (run.carrier != carrier) {
            outside = true;
            continue;
        }
        const std::span<const std::uint8_t> part = colours.subspan(
            static_cast<std::size_t>(run.begin), static_cast<std::size_t>(run.end - run.begin));
        for (std::size_t at = 0; at < part.size(); at = platform::runEnd(part, at)) {
            if (onBothBeds(part[at] != 0 ? part[at] : CarrierAreaColour)) {
                return true;
            }
        }
    }
    return outside && onBothBeds(0);
}

// Only the needles of the carrier's runs are read: a row holds few. Each
// run's ends are read into locals first, so that the byte stores, which may
// alias them, leave the loop a vector at a time.
void IntarsiaAreaRows::FillAreaRow(std::span<const std::uint8_t> colours, int carrier) {
    m_area.assign(m_intarsiaRow.size(), 0);
    m_areaEnd = 0;
    const std::span<std::uint8_t> area(m_area);
    for (const intarsia::CarrierRun& run : m_carrierRuns) {
        if (run.carrier != carrier) {
            continue;
        }
        const auto end = static_cast<std::size_t>(run.end);
        m_areaEnd = end;
        for (auto x = static_cast<std::size_t>(run.begin); x < end; ++x) {
            area[x] = colours[x] != 0 ? colours[x] : CarrierAreaColour;
        }
    }
}

int IntarsiaAreaRows::FirstAreaNeedle(int carrier, int from) const {
    for (const intarsia::CarrierRun& run : m_carrierRuns) {
        if (run.carrier != carrier || run.end <= from) {
            continue;
        }
        // The first needle of the run that `from` reaches in whole steps.
        const int start = std::max(run.begin, from);
        const int needle = start + (m_step - (start - from) % m_step) % m_step;
        if (needle < run.end) {
            return needle;
        }
    }
    return 0;
}

int IntarsiaAreaRows::LastAreaNeedle(int carrier, int from) const {
    for (auto at = m_carrierRuns.rbegin(); at != m_carrierRuns.rend(); ++at) {
        const intarsia::CarrierRun& run = *at;
        if (run.carrier != carrier || run.begin > from) {
            continue;
        }
        const int start = std::min(run.end - 1, from);
        const int needle = start - (from - start) % m_step;
        if (needle >= run.begin && needle >= m_step) {
            return needle;
        }
    }
    return m_width - 1;
}

// The carrier comes into its area with a tuck on the needle before it,
// seen from where the carriage starts.
std::optional<IntarsiaAreaRows::PlacedTuck> IntarsiaAreaRows::AddEntryTuck(
    std::span<const std::uint8_t> colours, int carrier, bool rightwards) {
    const auto coloured = [&](int x) { return colours[static_cast<std::size_t>(x)] != 0; };
    int tuck = -1;
    if (rightwards) {
        int first = 0;
        while (first < m_width && !coloured(first)) {
            ++first;
        }
        const int entry = FirstAreaNeedle(carrier, first);
        tuck = entry >= m_step ? entry - m_step : -1;
    } else {
        int last = m_width - 1;
        while (last > 0 && !coloured(last)) {
            --last;
        }
        const int entry = LastAreaNeedle(carrier, std::max(last, 0));
        tuck = entry + m_step < m_width ? entry + m_step : -1;
    }
    if (tuck < 0 || !coloured(tuck) || m_intarsiaRow[static_cast<std::size_t>(tuck)] == 0) {
        return std::nullopt;
    }
    const auto needle = static_cast<std::size_t>(tuck);
    const auto& action = m_state.colourActions[colours[needle]];
    if (action.frontAction == 0 && action.backAction == 0) {
        return std::nullopt;
    }
    const PlacedTuck placed{.needle = needle, .before = m_area[needle]};
    m_area[needle] = action.frontAction != 0 ? FrontTuck : BackTuck;
    m_areaEnd = std::max(m_areaEnd, needle + 1);
    return placed;
}

// The area's transfers, moves and connection right after its pass; the
// closing passes then leave its needles alone.
bool IntarsiaAreaRows::FinishAreaEarly(const IntarsiaSubRow& subRow) {
    std::ranges::copy(m_area, subRow.raw.begin());
    CableCrossings::RestoreCableColors(subRow.raw, subRow.substituted, m_width);
    m_scratch.assign(m_area.size(), 0);
    for (std::size_t x = 0; x < m_area.size(); ++x) {
        if (m_area[x] != 0) {
            m_scratch[x] = subRow.next[x];
        }
    }
    if (!EndPasses(subRow, subRow.raw, m_area, m_scratch)) {
        return false;
    }
    for (std::size_t x = 0; x < m_area.size(); ++x) {
        if (m_area[x] != 0) {
            m_saved[x] = 0;
            subRow.next[x] = 0;
        }
    }
    return true;
}

}  // namespace pellok
