// The tuck codes that hold an intarsia yarn's float and edge, and the area
// helpers of intarsia rows.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"

#include <algorithm>

namespace compile {

namespace {

// The edge tuck modes 5 and 6 split the tuck over both beds.
constexpr std::int32_t kFirstSplitEdgeMode = 5;
constexpr std::int32_t kLastSplitEdgeMode = 6;

constexpr std::uint8_t kFrontTuck = 8;
constexpr std::uint8_t kBackTuck = 9;
constexpr std::uint8_t kFrontTuckKnit = 4;
constexpr std::uint8_t kBackTuckKnit = 5;
constexpr std::uint8_t kFrontEdgeTuckKnit = 244;
constexpr std::uint8_t kBackEdgeTuckKnit = 245;
// The column-0 colours that carry the other half of a split tuck.
constexpr std::uint8_t kExtraFrontLoop = 100;
constexpr std::uint8_t kExtraBackLoop = 110;

constexpr bool HoldsTuck(std::uint32_t code) {
    return code == 1 || (code >= 3 && code <= 6);
}

}  // namespace

bool CCompileCore::IsOption22Split() const {
    const std::int32_t mode = (*m_pParameter)[OptionIntarsiaConnect];
    return mode >= kFirstSplitEdgeMode && mode <= kLastSplitEdgeMode;
}

std::uint8_t CCompileCore::TuckReferenceColor(std::uint32_t needle) const {
    const std::uint8_t override =
        Slot(OriginalKnitSlot).GetAt(static_cast<std::uint32_t>(CurrentUserRow() - 1), needle);
    if (override != 0) {
        return override;
    }
    const tagDataBufferInfo& knit = Slot(KnitImageSlot);
    const bool downwards = (*m_pParameter)[OptionIntarsiaPlace] == 1;
    for (std::int64_t row = m_nRow; row >= 0 && row < std::int64_t{knit.height};
         row += downwards ? -1 : 1) {
        if (const std::uint8_t colour = knit.GetAt(static_cast<std::uint32_t>(row), needle);
            colour != 0) {
            return colour;
        }
    }
    return 0;
}

std::uint8_t CCompileCore::BedTuckCode(std::uint32_t needle, bool front, TuckKind kind, bool edge,
                                       bool splitAlone) {
    if (edge && IsOption22Split()) {
        if (splitAlone) {
            m_pExtraColors[needle] = front ? kExtraBackLoop : kExtraFrontLoop;
        }
        return front ? kBackTuck : kFrontTuck;
    }
    if (kind == TuckKind::Tuck) {
        return front ? kFrontTuck : kBackTuck;
    }
    if (edge) {
        return front ? kFrontEdgeTuckKnit : kBackEdgeTuckKnit;
    }
    return front ? kFrontTuckKnit : kBackTuckKnit;
}

std::uint8_t CCompileCore::GetTuckCode(std::uint32_t needle, TuckKind kind, bool edge) {
    const bool front = m_FrontNeedles.State(needle) != 0;
    const bool back = m_BackNeedles.State(needle) != 0;
    if (front && back) {
        if (const std::uint8_t colour = TuckReferenceColor(needle); colour != 0) {
            const tagColorAction& action = m_ColorActions[colour];
            if (HoldsTuck(action.frontCode)) {
                return BedTuckCode(needle, true, kind, edge, action.backCode == 0);
            }
            if (HoldsTuck(action.backCode)) {
                return BedTuckCode(needle, false, kind, edge, action.frontCode == 0);
            }
        }
    }
    if (front || back) {
        return BedTuckCode(needle, front, kind, edge, true);
    }
    return 0;
}

void CCompileCore::KeepPairedTransferColors(std::span<std::uint8_t> colours,
                                            std::span<const std::uint8_t> rowColours) {
    const std::size_t count = std::min(colours.size(), rowColours.size());
    for (std::size_t needle = 0; needle < count; ++needle) {
        if (colours[needle] != 0 && IsPairedTransferColor(rowColours[needle])) {
            colours[needle] = rowColours[needle];
        }
    }
}

std::optional<NeedleSpan> CCompileCore::GetYarnAreaRange(std::uint8_t yarn, std::uint32_t row,
                                                         bool plainJacquardOnly) const {
    const std::uint8_t yarnColour = CCompileAssist::Yarn2ColorNo(yarn);
    const tagDataBufferInfo& knit = Slot(KnitImageSlot);
    const tagDataBufferInfo& intarsia = Slot(IntarsiaImageSlot);
    const tagDataBufferInfo& jacquard = Slot(JacquardImageSlot);
    std::optional<NeedleSpan> area;
    for (std::uint32_t needle = 0; needle < m_nWidth; ++needle) {
        if (knit.GetAt(row, needle) == 0 || intarsia.GetAt(row, needle) != yarnColour ||
            (plainJacquardOnly && jacquard.GetAt(row, needle) != 0)) {
            continue;
        }
        if (!area) {
            area = NeedleSpan{needle, needle};
        }
        area->last = needle;
    }
    return area;
}

}  // namespace compile
