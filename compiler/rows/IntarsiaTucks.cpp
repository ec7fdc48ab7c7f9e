// The tuck codes that hold an intarsia yarn's float and edge, and the area
// helpers of intarsia rows.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/TuckColors.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>

namespace compile {

namespace {

// The edge tuck modes 5 and 6 split the tuck over both beds.
constexpr std::int32_t kFirstSplitEdgeMode = 5;
// This is also the highest edge tuck mode there is: GetEdgeTuckKind gives no tuck above it, and
// InsertYarnTucks leaves its offset at 0.
constexpr std::int32_t kLastSplitEdgeMode = 6;
// Edge tuck modes 1 and 2 tuck knit, the others tuck.
constexpr std::int32_t kLastTuckKnitEdgeMode = 2;

// The column-0 colours that carry the other half of a split tuck.
constexpr std::uint8_t kExtraFrontLoop = 100;
constexpr std::uint8_t kExtraBackLoop = 110;

// Float tuck options 1 to 9 tuck knit every that many needles, 10 to 18
// tuck every option - 9 needles.
constexpr std::int32_t kLastTuckKnitInterval = 9;
constexpr std::int32_t kLastTuckInterval = 18;

// Tells whether a bed code of a colour lets GetTuckCode choose that bed when the needle has loops
// on both; code 2 is left out of the range on purpose of the test.
constexpr bool HoldsTuck(std::uint32_t code) {
    return code == 1 || (code >= 3 && code <= 6);
}

// 1 for each paired transfer colour.
constexpr std::array<std::uint8_t, 256> kPairedTransferColours = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t colour = 0; colour < table.size(); ++colour) {
        table[colour] = IsPairedTransferColor(static_cast<std::uint8_t>(colour)) ? 1 : 0;
    }
    return table;
}();

}  // namespace

// Speaks for the mode alone. BedTuckCode also asks whether the tuck is an edge tuck, so float
// tucks stay whole in modes 5 and 6.
bool IntarsiaRows::IsOption22Split() const {
    const std::int32_t mode = (*m_state.m_pParameter)[OptionIntarsiaConnect];
    return mode >= kFirstSplitEdgeMode && mode <= kLastSplitEdgeMode;
}

// The drawn canvas is kept apart only when the conversion expanded it; the
// search of the canvas from the current row finds the drawn colour
// otherwise.
std::uint8_t IntarsiaRows::TuckReferenceColor(std::uint32_t needle) const {
    // An entry in this slot wins over the search below. User rows are turned into slot rows by
    // taking off 1, so user row 12 reads row 11.
    const std::uint8_t override =
        m_state.Slot(OriginalKnitSlot)
            .GetAt(static_cast<std::uint32_t>(m_state.CurrentUserRow() - 1), needle);
    if (override != 0) {
        return override;
    }
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    // The search begins at the current row itself and goes to lower rows when the option is 1,
    // otherwise to higher ones. It ends at the first colour that is not 0, and a column without
    // one gives 0.
    const bool downwards = (*m_state.m_pParameter)[OptionIntarsiaPlace] == 1;
    for (std::int64_t row = m_state.m_nRow; row >= 0 && row < std::int64_t{knit.height};
         row += downwards ? -1 : 1) {
        if (const std::uint8_t colour = knit.GetAt(static_cast<std::uint32_t>(row), needle);
            colour != 0) {
            return colour;
        }
    }
    return 0;
}

// For a split edge tuck the returned code goes to the bed opposite `front` and is a plain tuck
// whatever `kind` says. The other half is left in m_pExtraColors as a side effect, so that buffer
// must already span the row. With mode 5, front and splitAlone set, entry `needle` becomes 110 and
// the code is that of TuckOnBed(false, true).
std::uint8_t IntarsiaRows::BedTuckCode(std::uint32_t needle, bool front, TuckKind kind, bool edge,
                                       bool splitAlone) {
    if (edge && IsOption22Split()) {
        if (splitAlone) {
            m_pExtraColors[needle] = front ? kExtraBackLoop : kExtraFrontLoop;
        }
        return TuckOnBed(!front, true);
    }
    if (edge && kind == TuckKind::TuckKnit) {
        return EdgeTuckKnitOnBed(front);
    }
    return TuckOnBed(front, kind == TuckKind::Tuck);
}

// One loop decides the bed by itself. With loops on both beds the drawn colour decides, its front
// code asked before its back code; if neither holds a tuck, the front bed is taken. A needle
// without loops gives 0, which InsertYarnTucks reads as a reason to try the next needle.
std::uint8_t IntarsiaRows::GetTuckCode(std::uint32_t needle, TuckKind kind, bool edge) {
    const bool front = m_pages.m_FrontNeedles.State(needle) != 0;
    const bool back = m_pages.m_BackNeedles.State(needle) != 0;
    if (front && back) {
        if (const std::uint8_t colour = TuckReferenceColor(needle); colour != 0) {
            const tagColorAction& action = m_state.m_ColorActions[colour];
            if (HoldsTuck(action.frontCode)) {
                // The extra half of a split tuck is recorded here just when the colour has no code
                // of its own for the other bed.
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

// Distance in needles between neighbours that intarsia tucks may use. Callers multiply or count by
// it, so it must stay above 0.
std::int64_t IntarsiaRows::IntarsiaNeedleStep() const {
    return m_state.IsOptionSet(OptionField19) ? 2 : 1;
}

// The needle is used as an index without a test, so callers check it against the bed first.
bool IntarsiaRows::IsYarnAreaNeedle(std::size_t k, std::int64_t needle) const {
    return m_pWorkColors[static_cast<std::size_t>(needle)] != 0 &&
           m_state.Slot(IntarsiaImageSlot)
                   .GetAt(m_state.m_nRow, static_cast<std::uint32_t>(needle)) ==
               CCompileAssist::Yarn2ColorNo(m_IntarsiaYarns[k]);
}

// The records are indexed by yarn - 1, so the range test has to come before the lookup.
// InsertYarnTucks takes an empty result to mean that no carrier limits its tucks.
std::optional<std::int64_t> IntarsiaRows::IntarsiaCarrierNeedle(std::size_t k) const {
    const std::uint8_t yarn = m_IntarsiaYarns[k];
    if (yarn < 1 || yarn > CntCarriers) {
        return std::nullopt;
    }
    const std::uint16_t needle = m_pages.m_carrierRecords[yarn - 1U].endNeedle;
    return needle == tagCarrierPair::NoNeedle ? std::nullopt : std::optional<std::int64_t>(needle);
}

// Option 4 gives a tuck knit every 4 needles, option 13 a tuck every 13 - 9 = 4. Outside 1 to 18
// there is no spacing, and so a returned interval is at least 1 and can be divided by.
std::optional<FloatTuckSpacing> IntarsiaRows::GetFloatTuckSpacing() const {
    const std::int32_t option = (*m_state.m_pParameter)[OptionIntarsiaIn];
    if (option <= 0 || option > kLastTuckInterval) {
        return std::nullopt;
    }
    if (option <= kLastTuckKnitInterval) {
        return FloatTuckSpacing{option, TuckKind::TuckKnit};
    }
    return FloatTuckSpacing{option - kLastTuckKnitInterval, TuckKind::Tuck};
}

std::optional<TuckKind> IntarsiaRows::GetEdgeTuckKind() const {
    const std::int32_t mode = (*m_state.m_pParameter)[OptionIntarsiaConnect];
    if (mode <= 0 || mode > kLastSplitEdgeMode) {
        return std::nullopt;
    }
    return mode <= kLastTuckKnitEdgeMode ? TuckKind::TuckKnit : TuckKind::Tuck;
}

// The place option 1 turns the side round: with fromLeft set the tuck goes left under any other
// value and right under 1.
bool IntarsiaRows::IsEdgeTuckTowardsLeft(bool fromLeft) const {
    return fromLeft != ((*m_state.m_pParameter)[OptionIntarsiaPlace] == 1);
}

// `outwards` is a signed step away from the area. Odd modes tuck one step out; even modes tuck two
// steps out and hand the needles on both sides of the tuck to `clear`. From edge 40 with outwards
// -1, mode 1 tucks at 39, while mode 2 clears 39 and 37 and tucks at 38. The result is the tuck's
// needle, or nothing when there is no edge mode or the tuck would leave the bed.
std::optional<std::int64_t> IntarsiaRows::PlaceEdgeTuck(std::span<std::uint8_t> colours,
                                                        std::int64_t edge, std::int64_t outwards,
                                                        ClearNeedle clear) {
    const std::optional<TuckKind> kind = GetEdgeTuckKind();
    if (!kind) {
        return std::nullopt;
    }
    const auto onBed = [&](std::int64_t needle) {
        return needle >= 0 && needle < std::int64_t{m_state.m_nWidth} &&
               static_cast<std::size_t>(needle) < colours.size();
    };
    const auto clearAt = [&](std::int64_t needle) {
        if (onBed(needle)) {
            clear(colours[static_cast<std::size_t>(needle)]);
        }
    };
    const bool farTuck = (*m_state.m_pParameter)[OptionIntarsiaConnect] % 2 == 0;
    const std::int64_t tuck = edge + (farTuck ? 2 : 1) * outwards;
    if (farTuck) {
        clearAt(edge + outwards);
        clearAt(edge + 3 * outwards);
    }
    if (!onBed(tuck)) {
        return std::nullopt;
    }
    const auto at = static_cast<std::uint32_t>(tuck);
    colours[at] = GetTuckCode(at, *kind, true);
    return tuck;
}

// Walks from `from` upwards or from `to` downwards until it meets the yarn's own area, writing
// float tucks into m_pWorkColors on the way. Without a spacing it leaves the row as it was, start
// needle included.
void IntarsiaRows::InsertYarnTucks(std::size_t k, std::int64_t from, std::int64_t to, bool fromLeft,
                                   bool clamp) {
    const std::optional<FloatTuckSpacing> spacing = GetFloatTuckSpacing();
    if (!spacing) {
        return;
    }
    const auto [interval, kind] = *spacing;
    const std::int64_t step = IntarsiaNeedleStep();
    std::int64_t offset = 0;
    // Edge tucks on the other side keep the float tucks clear of them.
    if (const std::int32_t edgeMode = (*m_state.m_pParameter)[OptionIntarsiaConnect];
        (*m_state.m_pParameter)[OptionIntarsiaPlace] == 1 && edgeMode >= 1 &&
        edgeMode <= kLastSplitEdgeMode) {
        // These are the reaches of PlaceEdgeTuck: one step for odd modes, three for even ones,
        // which also clear the needle beyond the tuck.
        offset = edgeMode % 2 == 1 ? 1 : 3;
    }
    const std::optional<std::int64_t> carrier = IntarsiaCarrierNeedle(k);
    const std::int64_t width = m_state.m_nWidth;
    const std::int64_t start = fromLeft ? from : to;
    // Yarns next to each other in the list get different slots, so their tucks are staggered. With
    // interval 4, yarn index 5 has slot 1 and tucks at places 1, 5 and 9 from the start.
    const std::int64_t slot = static_cast<std::int64_t>(k) % interval;
    bool pending = false;
    for (std::int64_t needle = start; fromLeft ? needle < width : needle >= step;
         needle += fromLeft ? step : -step) {
        if (needle < 0 || needle >= width) {
            continue;
        }
        if (IsYarnAreaNeedle(k, needle)) {
            break;
        }
        if (carrier) {
            // With the carrier at 50, offset 3 and a walk from the left, the bound is 53: without
            // `clamp` needles above 53 are passed over, with it those below 53.
            const std::int64_t bound = fromLeft ? *carrier + offset : *carrier - offset;
            const bool beyondBound = fromLeft ? needle > bound : needle < bound;
            const bool beforeBound = fromLeft ? needle < bound : needle > bound;
            if (clamp ? beforeBound : beyondBound) {
                continue;
            }
        }
        // The place comes from the needle number and not from a counter, so needles passed over
        // above do not shift the tuck rhythm.
        const std::int64_t place = (fromLeft ? needle - start : start - needle) / step;
        if (pending || place % interval == slot) {
            const auto at = static_cast<std::uint32_t>(needle);
            const std::uint8_t code = GetTuckCode(at, kind, false);
            // A needle that can hold no tuck passes it on to the next needle of the walk, until
            // one takes it.
            pending = code == 0;
            if (code != 0) {
                m_pWorkColors[at] = code;
            }
        }
    }
    // A start needle that got neither a tuck nor another colour knits plain; an existing colour is
    // kept.
    if (start >= 0 && start < width && m_pWorkColors[static_cast<std::size_t>(start)] == 0) {
        m_pWorkColors[static_cast<std::size_t>(start)] = kPlainKnit;
    }
}

// Same stretch, walked from the opposite end: with fromLeft set it starts at `to` and goes down.
void IntarsiaRows::InsertYarnTucksBack(std::size_t k, std::int64_t from, std::int64_t to,
                                       bool fromLeft) {
    InsertYarnTucks(k, from, to, !fromLeft, false);
}

void IntarsiaRows::InsertEdgeTucks(std::size_t k, std::int64_t first, std::int64_t last,
                                   bool fromLeft) {
    if (!GetEdgeTuckKind()) {
        return;
    }
    const bool towardsLeft = IsEdgeTuckTowardsLeft(fromLeft);
    const std::int64_t step = IntarsiaNeedleStep();
    const std::int64_t width = m_state.m_nWidth;
    std::optional<std::int64_t> edge;
    if (towardsLeft) {
        for (std::int64_t needle = std::max<std::int64_t>(first, 0); needle < width && !edge;
             ++needle) {
            if (IsYarnAreaNeedle(k, needle)) {
                edge = needle;
            }
        }
    } else {
        for (std::int64_t needle = std::min(last, width - 1); needle >= 0 && !edge; --needle) {
            if (IsYarnAreaNeedle(k, needle)) {
                edge = needle;
            }
        }
    }
    if (!edge) {
        return;
    }
    const std::int64_t outwards = towardsLeft ? -step : step;
    // The needle next to the edge must lie on the bed, hold a pass colour and belong to some
    // intarsia area, or no edge tuck is placed. The bed test comes first because the other two use
    // `e` as an index.
    const std::int64_t e = *edge + outwards;
    if (e < 0 || e >= width || m_planner.m_pPassColors[static_cast<std::size_t>(e)] == 0 ||
        m_state.Slot(IntarsiaImageSlot).GetAt(m_state.m_nRow, static_cast<std::uint32_t>(e)) == 0) {
        return;
    }
    PlaceEdgeTuck(m_pWorkColors, *edge, outwards, [](std::uint8_t& colour) { colour = 0; });
}

void IntarsiaRows::KeepPairedTransferColors(std::span<std::uint8_t> colours,
                                            std::span<const std::uint8_t> rowColours) {
    const std::size_t count = std::min(colours.size(), rowColours.size());
    // Most rows hold no paired transfer colour at all.
    if (platform::entriesOr(rowColours.first(count), kPairedTransferColours) == 0) {
        return;
    }
    for (std::size_t needle = 0; needle < count; ++needle) {
        // A needle that is 0 in `colours` stays 0: the transfer colour replaces a colour of this
        // pass but does not add a needle to it.
        if (colours[needle] != 0 && IsPairedTransferColor(rowColours[needle])) {
            colours[needle] = rowColours[needle];
        }
    }
}

// Gives the outermost needles that knit in the yarn's colour, so needles of other yarns may lie
// between them. With plainJacquardOnly set, a needle that has a jacquard colour does not count.
std::optional<NeedleSpan> IntarsiaRows::GetYarnAreaRange(std::uint8_t yarn, std::uint32_t row,
                                                         bool plainJacquardOnly) const {
    const std::uint8_t yarnColour = CCompileAssist::Yarn2ColorNo(yarn);
    const HeldRow knit = m_state.Slot(KnitImageSlot).CellsOfRow(row);
    const HeldRow intarsia = m_state.Slot(IntarsiaImageSlot).CellsOfRow(row);
    const HeldRow jacquard = m_state.Slot(JacquardImageSlot).CellsOfRow(row);
    // No needle past the knit cells held knits.
    const auto needles =
        static_cast<std::uint32_t>(std::min<std::size_t>(m_state.m_nWidth, knit.Held().size()));
    return FindNeedleSpanWhere(needles, [&](std::uint32_t needle) {
        return knit[needle] != 0 && intarsia[needle] == yarnColour &&
               (!plainJacquardOnly || jacquard[needle] == 0);
    });
}

// BedTuckCode fills the buffer while tuck codes are made, so this must follow the last of them; an
// empty buffer makes no pass.
void IntarsiaRows::GenerateExtraColorsPass() {
    if (HasAnyColour(m_pExtraColors)) {
        m_stitches.GenerateColumn0Pass(m_pExtraColors);
    }
}

}  // namespace compile
