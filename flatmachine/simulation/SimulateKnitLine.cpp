/*
 * Sets the fields of one replayed line and stores its needles. CopyNeedles packs a pass's needles
 * into CompactNeedles together with their count, and Needles unpacks a range of them for drawing.
 */
#include "flatmachine/simulation/SimulateKnitLine.h"

#include <algorithm>

namespace velmar {

void tagSimulateKnitLine::Init(std::uint16_t row) {
    // The assignment below resets the whole line, its packed needles included, so StartStop is
    // kept aside and put back.
    const std::array<std::int16_t, SimulateCarriers> startStop = StartStop;
    *this = {};
    Row = row;
    StartStop = startStop;
    EndStop.fill(NoPosition);
}

void tagSimulateKnitLine::SetRacking(int left, int quarter, int distance) {
    // Left, quarter code 2 and distance 3 give 0x80 | 0x40 | 3 = 0xC3, which GetRackingText shows
    // as "L3+". A distance above 31 loses its higher bits.
    Racking =
        static_cast<std::uint8_t>((left == 1 ? 0x80 : 0) | (quarter & 3) << 5 | (distance & 31));
}

QString tagSimulateKnitLine::GetRackingText() const {
    static constexpr std::array<const char16_t*, 4> kQuarterMarks{u"", u"*", u"+", u"-"};
    return (IsRackLeft() == 1 ? u"L%1"_qs : u"R%1"_qs).arg(GetRackDistance()) +
           QString::fromUtf16(kQuarterMarks[static_cast<std::size_t>(GetQuarter())]);
}

void tagSimulateKnitLine::SetSystem(int system, std::uint16_t word, std::uint16_t frontRow,
                                    std::uint16_t backRow) {
    System = static_cast<std::uint8_t>(system);
    SystemWord = word;
    FrontPatRow = frontRow;
    BackPatRow = backRow;
}

void tagSimulateKnitLine::SetShift(int selector, std::int16_t value) {
    (selector != 0 ? FrontShift : BackShift) = value;
}

void tagSimulateKnitLine::SetLineFlag(int bit, bool on) {
    // Only the named bit changes; bit 1 switched on in 0x0001 gives 0x0003.
    LineFlags = static_cast<std::uint16_t>(on ? LineFlags | 1u << bit : LineFlags & ~(1u << bit));
}

void tagSimulateKnitLine::CopyNeedles(std::span<const tagSimulateNeedle> source) {
    m_needles = CompactNeedles(source);
    NeedleCount = static_cast<std::uint16_t>(source.size());
}

LineNeedles tagSimulateKnitLine::Needles(int first, int last) const {
    const auto from = static_cast<std::size_t>(std::max(0, first));
    const auto to = static_cast<std::size_t>(std::max(first, last));
    std::vector<tagSimulateNeedle> needles = m_needles.Unpack(from, to);
    // LineNeedles::At subtracts this start, so it has to be the cut one: a request from -4 is held
    // from 0.
    return {.first = static_cast<int>(std::min(from, m_needles.size())),
            .count = static_cast<int>(m_needles.size()),
            .needles = std::move(needles)};
}

void tagSimulateKnitLine::CopyNeedles(const NeedleColumns& source) {
    m_needles = CompactNeedles(source);
    NeedleCount = static_cast<std::uint16_t>(source.size());
}

}  // namespace velmar
