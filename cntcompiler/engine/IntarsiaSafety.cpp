/*
 * Answers whether the needles near one end of an intarsia area stay undisturbed before the next
 * row. IntarsiaEdgeSafe builds two rows of bed bits, one of the beds the next row's colours start
 * from and one of the beds this row's loops end on, and scans a short window inward from the
 * area's outermost coloured needle. One transfer, racking or bed clash in that window refuses the
 * area. The colour actions and carrier sides come from the shared compile state, which is only
 * read.
 */
#include "cntcompiler/engine/IntarsiaSafety.h"

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/NeedleRow.h"

namespace pellok {
namespace {

// The bed a pass group leaves its loops on in the next row.
std::uint8_t BedOfGroup(std::uint8_t group) {
    // Groups 0 to 3 are bed bits already. Group 4 gives the front bed here but the back bed in
    // BedsAfter, and group 5 the reverse, so the two mappings can't be merged.
    switch (group) {
        case 0:
        case 1:
        case 2:
        case 3:
            return group;
        case 4:
        case 6:
        case 8:
            return FrontBed;
        case 5:
        case 7:
        case 9:
            return BackBed;
        default:
            return 0;
    }
}

// A next-row needle with no bed or both beds never clashes. Loops on both beds (3) clash with
// either single bed.
bool Clashes(std::uint8_t after, std::uint8_t before) {
    return ((after & FrontBed) != 0 && before == BackBed) ||
           ((after & BackBed) != 0 && before == FrontBed);
}

}  // namespace

IntarsiaSafety::IntarsiaSafety(const CompileState& state, const CableCrossings& cables)
    : m_state(state), m_cables(cables) {}

IntarsiaSafety::Row IntarsiaSafety::BedsBefore(std::span<const std::uint8_t> nextRow, int width,
                                               int rackingRemoval) const {
    Row beds(needlerow::Needles(width));
    for (int i = 0; i < width; ++i) {
        std::uint8_t colour = needlerow::At(nextRow, i);
        // The needle then takes the action of colour 0, not a fixed empty bed.
        if (rackingRemoval == 1 && Action(colour).rackCode != 0) {
            colour = 0;
        }
        beds[static_cast<std::size_t>(i)] = BedOfGroup(Action(colour).passGroup);
    }
    return beds;
}

// Racked colours put their loop on the needle they move to.
IntarsiaSafety::Row IntarsiaSafety::BedsAfter(std::span<const std::uint8_t> knitRow,
                                              std::span<const std::uint8_t> fallbackRow,
                                              int width) const {
    Row beds(needlerow::Needles(width));
    const auto addAt = [&](int needle, std::uint8_t bed) {
        // A loop racked past either edge of the row is dropped.
        if (needle >= 0 && needle < width) {
            beds[static_cast<std::size_t>(needle)] |= bed;
        }
    };
    for (int i = 0; i < width; ++i) {
        const std::uint8_t own = needlerow::At(knitRow, i);
        const auto& action = Action(own != 0 ? own : needlerow::At(fallbackRow, i));
        // Rack code 12 gives (16 - 12) / 2 = 2 needles, so d is 2 for 'R' and -2 for 'L'.
        const int distance = (16 - action.rackCode) / 2;
        const int d = action.rackSide == 'L' ? -distance : action.rackSide == 'R' ? distance : 0;
        const bool racked = action.rackSide != 0;
        switch (action.passGroup) {
            case 0:
            case 1:
            case 2:
            case 3:
                addAt(i, action.passGroup);
                break;
            case 4:
            case 7:
            case 5:
            case 6: {
                const std::uint8_t bed =
                    action.passGroup == 4 || action.passGroup == 7 ? BackBed : FrontBed;
                if (racked) {
                    addAt(i + d, bed);
                } else {
                    // Assigned, not ORed: this replaces what lower needles racked here, while
                    // higher needles can still add to it.
                    beds[static_cast<std::size_t>(i)] = bed;
                }
                break;
            }
            // Group 10 moves against d and group 11 with it: at needle 5 with d = 2 they mark
            // needles 3 and 7. Unracked, neither leaves a loop.
            case 10:
                if (racked) {
                    addAt(i - d, FrontBed);
                }
                break;
            case 11:
                if (racked) {
                    addAt(i + d, BackBed);
                }
                break;
            default:
                break;
        }
    }
    return beds;
}

bool IntarsiaSafety::IntarsiaEdgeSafe(std::span<const std::uint8_t> knitRow,
                                      std::span<const std::uint8_t> nextRow,
                                      std::span<const std::uint8_t> fallbackRow, int carrier,
                                      int width, int rackingRemoval) const {
    const int distance = m_state.settings.intarsiaSafe;
    if (distance == 0 || width <= 0) {
        return true;
    }
    // Cable conversion changes this padded copy; the rack test and BedsAfter still read the
    // colours as given.
    Row converted = needlerow::Padded(knitRow, width);
    // A faulty crossing was refused before the row was built.
    m_cables.ConvertCableLine(converted, width);
    const Row before = BedsBefore(nextRow, width, rackingRemoval);
    const Row after = BedsAfter(knitRow, fallbackRow, width);
    const auto marked = [&](int i) {
        const auto needle = static_cast<std::size_t>(i);
        return Action(converted[needle]).transferBed != 0 ||
               Action(needlerow::At(knitRow, i)).rackKind != 0 ||
               Clashes(after[needle], before[needle]);
    };

    // A carrier outside 1 to 16 fails the range test before the side is looked up, and is scanned
    // from the right.
    const bool fromLeft = carrier >= 1 && carrier <= static_cast<int>(CarrierCount) &&
                          m_state.carrierSide[static_cast<std::size_t>(carrier - 1)] == 'R';
    if (fromLeft) {
        for (int first = 0; first < width; ++first) {
            if (needlerow::At(knitRow, first) == 0) {
                continue;
            }
            // With distance 3 and the first colour at needle 5, needles 5, 6 and 7 are tested,
            // coloured or not.
            for (int i = first; i < first + distance && i < width; ++i) {
                if (marked(i)) {
                    return false;
                }
            }
            return true;
        }
        return true;
    }
    for (int last = width - 1; last >= 0; --last) {
        if (needlerow::At(knitRow, last) == 0) {
            continue;
        }
        // With distance 3 and the last colour at needle 20, needles 20 down to 17 are tested.
        for (int i = last; i >= last - distance && i >= 0; --i) {
            if (marked(i)) {
                return false;
            }
        }
        return true;
    }
    return true;
}

}  // namespace pellok
