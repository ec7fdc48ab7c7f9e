// The arrangement of the lines that carriers knit by lists and pairs: the
// intarsia lines, with or without yarn stops, and the tagged and carrier
// list lines, each code of a line to a system that its carriers reach.

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/YarnArrangement.h"

namespace pellok {

// Handing over the stops is what makes FinishIntarsiaPass store them and mark the pass as intarsia
// once the codes are placed.
ArrangeResult YarnArrangement::ArrangeLineWithStops(std::span<const std::uint8_t> yarnStops,
                                                    int carrierByte,
                                                    std::span<const std::uint8_t> rowColours,
                                                    int width, const IntarsiaCodes& codes,
                                                    int lineNumber) {
    IntarsiaLine request = CarrierPairLine(carrierByte, rowColours, width, codes, lineNumber);
    request.yarnStops = yarnStops;
    return ArrangeIntarsiaLine(request);
}

ArrangeResult YarnArrangement::ArrangeTaggedLine(int carrierByte,
                                                 std::span<const std::uint8_t> rowColours,
                                                 int width, const IntarsiaCodes& codes,
                                                 int lineNumber, std::uint8_t tagB) {
    IntarsiaLine request = CarrierPairLine(carrierByte, rowColours, width, codes, lineNumber);
    // The tag is written beside each system that takes a code of this line, in MergeIntarsia.
    request.tagB = tagB;
    return ArrangeIntarsiaLine(request);
}

YarnArrangement::IntarsiaLine YarnArrangement::CarrierPairLine(
    int carrierByte, std::span<const std::uint8_t> rowColours, int width,
    const IntarsiaCodes& codes, int lineNumber) {
    IntarsiaLine request;
    request.rowColours = rowColours;
    request.width = width;
    request.codes = &codes;
    request.lineNumber = lineNumber;
    request.yarnMask = YarnMask(carrierByte);
    // The page number is read when the travel is tried, not when the request is built, so a retry
    // on a later page uses the number current then. The carrier byte is copied into the closure.
    request.travel = [this, carrierByte] {
        return m_carriers.MoveCarrierPair(carrierByte, m_state.pageNumber);
    };
    return request;
}

ArrangeResult YarnArrangement::ArrangeCarrierListLine(std::span<const std::uint8_t> yarnStops,
                                                      std::span<const std::uint8_t> carriers,
                                                      std::span<const std::uint8_t> rowColours,
                                                      int width, const IntarsiaCodes& codes,
                                                      int lineNumber) {
    // The masks of all listed carriers are joined, since one system's carrier mask has to cover
    // the whole list.
    std::uint8_t mask = 0;
    for (const std::uint8_t carrier : carriers) {
        mask |= YarnMask(carrier & 0x0F);
    }
    // With no travel to try, the carriers' sides are turned by FinishIntarsiaPass instead, and
    // only systems 1 and 2 are offered to the line.
    return ArrangeIntarsiaLine({.rowColours = rowColours,
                                .width = width,
                                .codes = &codes,
                                .lineNumber = lineNumber,
                                .systems = 2,
                                .yarnMask = mask,
                                .travel = {},
                                .tagB = std::nullopt,
                                .yarnStops = yarnStops,
                                .turnedCarriers = carriers});
}

// A line whose carriers cannot travel in the pending pass starts the next
// one, as every knit line does. A carrier list has no carriers to test: its
// line fails only when not even a fresh pass takes it, and a line never
// loses a code without that answer.
ArrangeResult YarnArrangement::ArrangeIntarsiaLine(const IntarsiaLine& request) {
    const IntarsiaSummary summary = SummariseIntarsia(request);
    // A line without coded colours returns here, before FinishIntarsiaPass, so it neither stores
    // yarn stops nor turns carriers.
    if (!summary.coded) {
        return PlaceEmptyLines(request.lineNumber, request.lineNumber)
                   ? ArrangeResult::Placed
                   : ArrangeResult::PageWriteFailed;
    }
    int placedCodes = 0;
    // Each code is placed separately, and the colour at its first needle supplies the action for
    // the whole code. Codes of one line may therefore land in different systems of the pass.
    for (const auto [code, needle] : request.codes->firstNeedles) {
        const Code current{code, &ActionAt(request.rowColours, needle)};
        if (current.action->frontAction == 0 && current.action->backAction == 0) {
            continue;
        }
        if (TryPlaceIntarsiaCode(request, current, summary)) {
            ++placedCodes;
            continue;
        }
        // A carrier pair may continue on a later page even after some of its codes were placed.
        // Once TravelOnNextPages succeeds, system 1 is taken directly, without asking for the
        // travel a second time.
        if (request.travel) {
            if (const ArrangeResult fallback = TravelOnNextPages(request.travel);
                fallback != ArrangeResult::Placed) {
                return fallback;
            }
            TakeIntarsia(1, request, current, summary);
        } else {
            // The codes placed before it would knit in another pass.
            if (placedCodes != 0) {
                return ArrangeResult::YarnError;
            }
            // Nothing of the line is in the pending pass yet, so that pass can be written out and
            // the code tried once more on the next one. A second refusal is final.
            if (!Write()) {
                return ArrangeResult::PageWriteFailed;
            }
            if (!TryPlaceIntarsiaCode(request, current, summary)) {
                return ArrangeResult::YarnError;
            }
        }
        ++placedCodes;
    }
    // Reached only when every acting code has a system; the error returns above leave the carrier
    // sides and yarn stops as they were.
    FinishIntarsiaPass(request);
    return ArrangeResult::Placed;
}

YarnArrangement::IntarsiaSummary YarnArrangement::SummariseIntarsia(
    const IntarsiaLine& request) const {
    IntarsiaSummary summary;
    request.codes->ForEachCodedColour([&](std::uint8_t colour) {
        const auto& action = m_state.colourActions[colour];
        summary.coded = true;
        // Both flags need a single colour acting on both beds. Front 1 with back 4 sets crossing
        // but not bothKnit, while 1 with 1 sets both; a front-only and a back-only colour together
        // set neither.
        summary.bothKnit = summary.bothKnit || (action.frontAction == 1 && action.backAction == 1);
        summary.crossing = summary.crossing ||
                           (KnitsOrTucks(action.frontAction) && KnitsOrTucks(action.backAction));
    });
    // Asked only of a crossing line, the one kind whose fit it changes.
    summary.exempt = summary.crossing && m_checks.AnyRowExempt();
    return summary;
}

bool YarnArrangement::TryPlaceIntarsiaCode(const IntarsiaLine& request, const Code& code,
                                           const IntarsiaSummary& summary) {
    // A pass that already has a racking takes no intarsia code in any system.
    if (m_state.rowRequest.passRack != 0) {
        return false;
    }
    const auto line16 = static_cast<std::uint16_t>(request.lineNumber);
    for (int system = 1; system <= request.systems; ++system) {
        // A non-zero arrangement leaves only system 1 open, so the search ends here instead of
        // trying higher systems.
        if (system > 1 && m_state.arrangementFlag != 0) {
            return false;
        }
        // A system holding another line is passed over before the checks of
        // the pass are asked, which change nothing.
        const auto backLine = System(system).backLine;
        if ((backLine != line16 && backLine != 0) || !IntarsiaFits(system, summary)) {
            continue;
        }
        // A system already holding this line had its travel settled when it was taken, so further
        // codes merge without moving the carriers again.
        if (backLine == line16) {
            MergeIntarsia(system, request, code, summary);
            return true;
        }
        // The travel is asked last, after the system has proved to fit, because it can move the
        // carriers. An empty travel counts as success; a refused one lets the loop try the next
        // system.
        if (!request.travel || request.travel()) {
            TakeIntarsia(system, request, code, summary);
            return true;
        }
    }
    return false;
}

// A crossing line that is not exempt cannot share the pass with a transfer in any other system. A
// transfer in the system itself rules out every line, crossing or not.
bool YarnArrangement::IntarsiaFits(int system, const IntarsiaSummary& summary) {
    if (summary.crossing && !summary.exempt) {
        for (int other = 1; other <= SystemCount; ++other) {
            if (other != system && HoldsTransfer(other)) {
                return false;
            }
        }
    }
    return m_checks.SameArrangementAsOthers(system) && !HoldsTransfer(system) &&
           m_checks.KnitTransferAllowed(system, false);
}

void YarnArrangement::TakeIntarsia(int system, const IntarsiaLine& request, const Code& code,
                                   const IntarsiaSummary& summary) {
    FillSystem(system, request.lineNumber, request.lineNumber);
    // The mask is set once, when the system is taken; codes merged later belong to the same line
    // and so to the same carriers.
    System(system).carrierMask = request.yarnMask;
    MergeIntarsia(system, request, code, summary);
}

// Runs once per placed code, so the mark and the tag may be written repeatedly, with the same
// values each time. Systems count from 1, hence the index system - 1.
void YarnArrangement::MergeIntarsia(int system, const IntarsiaLine& request, const Code& code,
                                    const IntarsiaSummary& summary) {
    Merge(system, code);
    if (summary.bothKnit) {
        m_state.rowRequest.bothBedsMark = PassMarkSet;
    }
    if (request.tagB) {
        m_state.rowRequest.systemTagB[static_cast<std::size_t>(system - 1)] = *request.tagB;
    }
}

void YarnArrangement::FinishIntarsiaPass(const IntarsiaLine& request) {
    for (const std::uint8_t carrier : request.turnedCarriers) {
        // Entries of 0 or above 16 name no carrier and would index outside the side array.
        if (carrier == 0 || carrier > CarrierCount) {
            continue;
        }
        auto& side = m_state.carrierSide[static_cast<std::size_t>(carrier - 1)];
        // L becomes R and R becomes L, while a carrier with no side yet keeps 0. A carrier listed
        // twice would be turned back to where it started.
        side = side == 'L' ? std::uint8_t{'R'} : side == 'R' ? std::uint8_t{'L'} : side;
    }
    if (request.yarnStops) {
        auto& stops = m_state.rowRequest.yarnStops;
        // Clearing first keeps stops of an earlier line from surviving behind a shorter list; a
        // list longer than the array is cut to fit. After a page change the stops go to the pass
        // now pending.
        stops.fill(0);
        std::copy_n(request.yarnStops->begin(), std::min(request.yarnStops->size(), stops.size()),
                    stops.begin());
        m_state.rowRequest.intarsiaMark = PassMarkSet;
    }
}

}  // namespace pellok
