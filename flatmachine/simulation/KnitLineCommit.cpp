#include "flatmachine/simulation/KnitReplay.h"

#include <algorithm>

// The end of a pass: the carriers' stops, falls and bad pins, the line
// kept, and the needles closed for the next pass.
namespace velmar {

// Closes the pass: the carriers' stops, falls and bad pins, then a copy of
// the needles as a line, and the loops left become old loops.
void KnitReplay::CommitLine(tagSimulateKnitLine& line) {
    const bool upward = line.Row % 2 == 1;
    m_firstNeedles.fill(NoPosition);
    for (int i = 0; i < m_rangeCount; ++i) {
        const tagSimulateYarnRange& range = m_ranges[static_cast<std::size_t>(i)];
        // A range whose carriers worked no needle leaves their stops where they were.
        if (range.First < 0) {
            continue;
        }
        for (std::size_t j = 0; j < SimulateCarriers; ++j) {
            if ((range.Yarns >> j & 1u) == 0) {
                continue;
            }
            const int distance = StopDistance(static_cast<int>(j), line.StopGrade, upward);
            m_firstNeedles[j] = static_cast<std::int16_t>(range.First);
            m_startStops[j] =
                line.NoStartStop != 0
                    ? NoPosition
                    : static_cast<std::int16_t>(range.First + (upward ? -distance : distance));
            m_endStops[j] =
                line.NoEndStop != 0
                    ? NoPosition
                    : static_cast<std::int16_t>(range.Last + (upward ? distance : -distance));
        }
    }
    line.StartStop = m_startStops;
    line.EndStop = m_endStops;
    MarkFalls();
    MarkBadPins();
    tagSimulateKnitLine& stored = m_lines.emplace_back(line);
    stored.CopyNeedles(m_needles);
    CloseNeedles();
}

// A carrier that starts farther from where it last stopped than the machine allows.
void KnitReplay::MarkFalls() {
    for (std::size_t j = 0; j < SimulateCarriers; ++j) {
        if (m_firstNeedles[j] < 0) {
            continue;
        }
        if (m_previousEndStops[j] != NoPosition && m_startStops[j] != NoPosition &&
            std::abs(m_previousEndStops[j] - m_startStops[j]) > m_machine.machineNeedle) {
            Needle(m_firstNeedles[j]).SetFlag(FlagFall);
            m_conflictFound = true;
        }
        m_previousEndStops[j] = m_endStops[j];
    }
}

// A carrier parked on a needle that holds a new loop; carriers that did not
// work in this line stay parked where they last stopped.
void KnitReplay::MarkBadPins() {
    const auto newLoop = [](const NeedleRef& n, int bed) {
        return n.GetLoop(bed) != LoopEmpty && !n.HasOldLoop(bed) &&
               !n.TestFlag(BedFlag(FlagKickFront, bed));
    };
    for (std::size_t j = 0; j < SimulateCarriers; ++j) {
        if (!InRange(m_endStops[j])) {
            continue;
        }
        NeedleRef needle = Needle(m_endStops[j]);
        if (!newLoop(needle, FrontBedIndex) && !newLoop(needle, BackBedIndex)) {
            continue;
        }
        needle.SetFlag(needle.HasOldLoop(FrontBedIndex) ? FlagBadPinOnOldLoop : FlagBadPin);
        needle.AddStopYarns(1u << j);
        m_conflictFound = true;
    }
}

// Loops of codes 1, 2 and 4 stay as old loops; every other code goes with
// its links. The overlap flags are kept until the needle acts again. The
// columns close every needle at once; the few loops that go are taken
// with their links after it.
void KnitReplay::CloseNeedles() {
    if (!m_needles.CloseLine()) {
        return;
    }
    for (int p = 0; p < m_needleCount; ++p) {
        for (const int bed : {FrontBedIndex, BackBedIndex}) {
            NeedleRef needle = Needle(p);
            if (!needle.HoldsLoop(bed) && needle.GetLoop(bed) != LoopEmpty) {
                needle.SetLoop(bed, LoopEmpty);
                needle.SetLink(bed, 0);
                m_links.Unlink(m_needles.Links(), bed, p);
            }
        }
    }
}

}  // namespace velmar
