// Whether an intarsia area may wait for the common passes of its row, or
// must move its loops at once because the next row would work needles too
// close to where the carrier stands.

#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/IntarsiaRows.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace compile {

namespace {

constexpr std::uint32_t kErrorYarnArray = 3;
// Loops and beds: bit 0 the front, bit 1 the back.
constexpr std::uint8_t kFront = 1;
constexpr std::uint8_t kBack = 2;
constexpr std::uint8_t kLeftToRight = 2;

}  // namespace

bool IntarsiaRows::IsIntarsiaSafe(std::span<const std::uint8_t> area,
                                  std::span<const std::uint8_t> next,
                                  std::span<const std::uint8_t> connectFlags,
                                  std::uint8_t side) const {
    return IsIntarsiaSafe(
        area, FindColouredSpan(area.first(std::min<std::size_t>(m_state.m_nWidth, area.size()))),
        next, connectFlags, side);
}

bool IntarsiaRows::IsIntarsiaSafe(std::span<const std::uint8_t> area,
                                  std::optional<NeedleSpan> areaColours,
                                  std::span<const std::uint8_t> next,
                                  std::span<const std::uint8_t> connectFlags,
                                  std::uint8_t side) const {
    const std::int32_t safeNeedles = (*m_state.m_pParameter)[OptionIntarsiaSafeNeedle];
    if (safeNeedles == 0) {
        return true;
    }
    if (side == 0) {
        throw CCompileException(kErrorYarnArray, {m_state.CurrentUserRow()});
    }
    // The bed plan of the next row, as BuildBedPlan makes it, at the few
    // needles looked at.
    const auto nextBed = [&](std::size_t needle) -> std::uint8_t {
        return m_planner.IsLastRow || needle >= next.size()
                   ? 0
                   : m_stitches.BedOfColour(next[needle], false);
    };
    // Where the area's loops land: the bits of the beds they stay on or
    // move to. A loop that moves may land on another needle, or off the
    // bed, so with any move every needle is worked out first; without one
    // each loop stays where its colour puts it.
    const auto colourAt = [&](std::size_t needle) {
        return area[needle] != 0 ? area[needle] : connectFlags[needle];
    };
    const std::array<std::uint8_t, 256>& moves = m_state.m_LoopMovingColours;
    const std::size_t width = m_state.m_nWidth;
    // Without a moving colour in either row no needle's colour moves.
    bool anyMoves = false;
    const auto within = [width](std::span<const std::uint8_t> row) {
        return row.first(std::min(width, row.size()));
    };
    const std::span<const std::uint8_t> areaRow = within(area);
    if (EntriesOrAround(areaRow, areaColours, moves) != 0 ||
        EntriesOrAround(within(connectFlags), FindColouredSpan(within(connectFlags)), moves) != 0) {
        for (std::size_t needle = 0; needle < width && !anyMoves; ++needle) {
            anyMoves = moves[colourAt(needle)] != 0;
        }
    }
    std::vector<std::uint8_t> targets;
    if (anyMoves) {
        targets.assign(width, 0);
    }
    for (std::size_t needle = 0; needle < targets.size(); ++needle) {
        const std::uint8_t colour = colourAt(needle);
        if (const std::uint32_t kind = m_state.m_ColorActions[colour].actionKind; kind <= 3) {
            targets[needle] |= static_cast<std::uint8_t>(kind);
        } else {
            m_stitches.ApplyLoopMove(targets, needle, colour, 0);
        }
    }
    const auto targetAt = [&](std::size_t needle) {
        return targets.empty()
                   ? static_cast<std::uint8_t>(m_state.m_ColorActions[colourAt(needle)].actionKind)
                   : targets[needle];
    };
    const auto blocked = [&](std::size_t needle) {
        const tagColorAction& action = m_state.m_ColorActions[area[needle]];
        const std::uint8_t target = targetAt(needle);
        const std::uint8_t bed = nextBed(needle);
        return action.moveClass != 0 || action.secondMoveClass != 0 ||
               ((target & kFront) != 0 && bed == kBack) || ((target & kBack) != 0 && bed == kFront);
    };
    // The carrier's end of the area: its first knitting needle for side 2,
    // its last for any other side; the search runs inwards from it.
    if (!areaColours) {
        return true;
    }
    const auto knits = [](std::uint8_t colour) { return colour != 0 && !IsMarkerColor(colour); };
    const std::optional<NeedleSpan> knitsAmongColours =
        FindNeedleSpan(areaColours->Of(areaRow), knits);
    if (!knitsAmongColours) {
        return true;
    }
    const NeedleSpan knitting = knitsAmongColours->MovedBy(areaColours->first);
    const bool upwards = side == kLeftToRight;
    const std::int64_t from = upwards ? knitting.first : knitting.last;
    for (std::int64_t step = 0; step < safeNeedles; ++step) {
        const std::int64_t needle = upwards ? from + step : from - step;
        if (needle < 0 || needle >= std::int64_t{m_state.m_nWidth}) {
            break;
        }
        if (blocked(static_cast<std::size_t>(needle))) {
            return false;
        }
    }
    return true;
}

}  // namespace compile
