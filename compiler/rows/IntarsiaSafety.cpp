// Whether an intarsia area may wait for the common passes of its row, or
// must move its loops at once because the next row would work needles too
// close to where the carrier stands.

#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileException.h"

namespace compile {

namespace {

constexpr std::uint32_t kErrorYarnArray = 3;
// Loops and beds: bit 0 the front, bit 1 the back.
constexpr std::uint8_t kFront = 1;
constexpr std::uint8_t kBack = 2;
constexpr std::uint8_t kLeftToRight = 2;

}  // namespace

bool CCompileCore::IsIntarsiaSafe(std::span<const std::uint8_t> area,
                                  std::span<const std::uint8_t> next,
                                  std::span<const std::uint8_t> connectFlags,
                                  std::uint8_t side) const {
    const std::int32_t safeNeedles = (*m_pParameter)[OptionIntarsiaSafeNeedle];
    if (safeNeedles == 0) {
        return true;
    }
    if (side == 0) {
        throw CCompileException(kErrorYarnArray, {CurrentUserRow()});
    }
    std::vector<std::uint8_t> nextBeds(m_nWidth, 0);
    BuildBedPlan(nextBeds, next, false);
    // Where the area's loops land: the bits of the beds they stay on or
    // move to.
    std::vector<std::uint8_t> targets(m_nWidth, 0);
    for (std::size_t needle = 0; needle < m_nWidth; ++needle) {
        const std::uint8_t colour = area[needle] != 0 ? area[needle] : connectFlags[needle];
        if (const std::uint32_t kind = m_ColorActions[colour].actionKind; kind <= 3) {
            targets[needle] |= static_cast<std::uint8_t>(kind);
        } else {
            ApplyLoopMove(targets, needle, colour, 0);
        }
    }
    const auto blocked = [&](std::size_t needle) {
        const tagColorAction& action = m_ColorActions[area[needle]];
        return action.moveClass != 0 || action.secondMoveClass != 0 ||
               ((targets[needle] & kFront) != 0 && nextBeds[needle] == kBack) ||
               ((targets[needle] & kBack) != 0 && nextBeds[needle] == kFront);
    };
    // The carrier's end of the area: its first knitting needle for side 2,
    // its last for any other side; the search runs inwards from it.
    const auto knits = [](std::uint8_t colour) { return colour != 0 && !IsMarkerColor(colour); };
    const std::optional<NeedleSpan> knitting = FindNeedleSpan(area.first(m_nWidth), knits);
    if (!knitting) {
        return true;
    }
    const bool upwards = side == kLeftToRight;
    const std::int64_t from = upwards ? knitting->first : knitting->last;
    for (std::int64_t step = 0; step < safeNeedles; ++step) {
        const std::int64_t needle = upwards ? from + step : from - step;
        if (needle < 0 || needle >= std::int64_t{m_nWidth}) {
            break;
        }
        if (blocked(static_cast<std::size_t>(needle))) {
            return false;
        }
    }
    return true;
}

}  // namespace compile
