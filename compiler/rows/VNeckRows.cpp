// V-neck rows (weave mode 91): a row of two halves, each knitted by its own
// yarn, either together in one pass or as two needle ranges, one half held
// back a row while the two yarns stand on different sides.

#include "compiler/rows/VNeckRows.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/IntarsiaRows.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>

namespace compile {
namespace {

constexpr std::uint32_t kErrorVNeck = 27;
constexpr std::uint32_t kErrorVNeckNotStandard = 28;
constexpr std::uint8_t kVNeckMode = 91;

// The first needle of `colour`; -1 for none.
std::int64_t FirstNeedleOf(std::span<const std::uint8_t> colours, std::uint8_t colour) {
    // findByte gives the size of the span when nothing matches, which becomes the -1 that
    // FindVNeckSplit passes on as "half missing".
    const std::size_t needle = platform::findByte(colours, 0, colour);
    return needle == colours.size() ? -1 : static_cast<std::int64_t>(needle);
}

// The last needle of `colour` before needle `end`; -1 for none.
std::int64_t LastNeedleOf(std::span<const std::uint8_t> colours, std::uint8_t colour,
                          std::int64_t end) {
    // `end` may be at most the length of the row and is itself left out: with `end` 40 the search
    // starts at needle 39, and with 0 it finds nothing.
    const std::span<const std::uint8_t> before = colours.first(static_cast<std::size_t>(end));
    // `to` stands one past the needle tested, so the unsigned count can run down to 0 without
    // wrapping.
    for (std::size_t to = before.size(); to > 0; to = platform::stepBack(before, to)) {
        if (before[to - 1] == colour) {
            return static_cast<std::int64_t>(to) - 1;
        }
    }
    return -1;
}

// Defined for halves 1 and 2 only: 3 - 1 is 2 and 3 - 2 is 1, but the "none held" value 0 would
// give 3. ConnectVNeckPass therefore returns early when no half is held.
int OtherHalf(int half) {
    return 3 - half;
}

}  // namespace

// The order of the steps matters. The yarns are found and checked before they index the yarn
// table, the waiting half is chosen before the colour rows are rewritten for it, and those rows
// are ready before the split is measured and anything is knitted. The waiting half outlives the
// call: later rows of the section go on one row behind until CatchUpVNeckHalf clears it.
void VNeckRows::CompileRow91() {
    m_yarns.LoadYarnSwapTable();
    m_frames.EmitPendingSystemRows(false);
    // A pass that knitted one half only closes its page here. The flag is then cleared, since
    // KnitVNeckHalves sets it again only if this row is split too.
    if (m_bVNeckSplit) {
        m_emitter.EmitPage(false);
    }
    m_bVNeckSplit = false;
    const VNeckYarns yarns = FindVNeckYarns();
    CheckVNeckYarns(yarns);
    // When both yarns have the same table entry, m_nVNeckSide keeps its value from the row before,
    // so a half already behind stays behind even though both yarns can now knit together.
    if (m_yarns.m_yarnTable[yarns.first - 1U] != m_yarns.m_yarnTable[yarns.second - 1U]) {
        // The half whose yarn stands away from the carriage waits.
        m_nVNeckSide = m_yarns.AreYarnsOnSide(yarns.first, 0, m_pages.m_nPageNo) ? 2 : 1;
    }
    HoldBackVNeckHalf(yarns);
    KnitVNeckSplit(yarns);
    // The catch-up comes after the row's own passes, because until then the waiting half has only
    // had the colours of the row before.
    if (IsVNeckSectionEnd() && m_nVNeckSide != 0) {
        CatchUpVNeckHalf(yarns);
    }
}

// A half whose split needle is missing knits alone, on its own range.
void VNeckRows::KnitVNeckSplit(const VNeckYarns& yarns) {
    // Only the gap between the halves decides between one pass and two ranges. A gap can be
    // measured only when both ends were found, so the missing-half cases are tested first.
    const VNeckSplit split = FindVNeckSplit(yarns);
    const std::int64_t lastNeedle = std::int64_t{m_state.m_nWidth} - 1;
    if (split.firstEnd < 0) {
        CompileVNeckRange(yarns.second, split.secondStart, lastNeedle, 2);
    } else if (split.secondStart < 0) {
        CompileVNeckRange(yarns.first, 0, std::min(split.firstEnd, lastNeedle), 1);
    } else if (AreVNeckHalvesApart(split)) {
        KnitVNeckInOnePass(yarns);
    } else {
        CompileVNeckRanges(yarns, split.secondStart);
    }
}

// Yarns are numbered by first appearance from needle 0, and colours without a yarn are passed
// over. Colours naming yarns 3, 3, 0, 5, 3 give first 3 and second 5; a further yarn 6 would
// throw. With fewer than two yarns the unused fields stay 0, which CheckVNeckYarns rejects.
VNeckRows::VNeckYarns VNeckRows::FindVNeckYarns() const {
    VNeckYarns yarns;
    // A needle of the colour of the needle before names the same yarn.
    const std::vector<std::uint8_t> row = m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow);
    for (std::size_t needle = 0; needle < row.size(); needle = platform::stepOver(row, needle)) {
        const std::uint8_t yarn = m_yarns.GetColorYarnNo(row[needle]);
        if (yarn == 0 || yarn == yarns.first || yarn == yarns.second) {
            continue;
        }
        if (yarns.first == 0) {
            yarns.first = yarn;
        } else if (yarns.second == 0) {
            yarns.second = yarn;
        } else {
            throw CCompileException(kErrorVNeck, {m_state.CurrentUserRow()});
        }
    }
    return yarns;
}

void VNeckRows::CheckVNeckYarns(const VNeckYarns& yarns) const {
    // This also turns away yarn 0, the mark of a row with fewer than two yarns. The `- 1U` table
    // indices in the later steps rely on it, as 0 would wrap round.
    if (!m_yarns.IsFirstYarnGroup(yarns.first) || !m_yarns.IsFirstYarnGroup(yarns.second)) {
        throw CCompileException(kErrorVNeckNotStandard, {m_state.CurrentUserRow()});
    }
    m_intarsia.CheckYarnsAndPartners(std::array{yarns.first, yarns.second}, false, kErrorYarn,
                                     kErrorWideYarn);
}

// The held-back half knits the colours of the row before within that row's
// area of its yarn, and leaves this row's for its next pass.
void VNeckRows::HoldBackVNeckHalf(const VNeckYarns& yarns) {
    if (m_nVNeckSide == 0) {
        return;
    }
    const std::uint8_t colour = m_yarns.GetYarnCarrierIndex(yarns.OfHalf(m_nVNeckSide));
    // This row's areas need a buffer of their own: they are used again in the last copy, after
    // m_otherIntarsiaRow has held the next row and the row before.
    m_intarsia.CopyCanvasRow(IntarsiaImageSlot, m_state.m_nRow, m_intarsiaRow);
    const std::vector<std::uint8_t>& intarsia = m_intarsiaRow;
    // Through plain pointers, and both values read before the choice, which
    // lets the needles be taken many at a time.
    const auto copyWhere = [&](std::span<const std::uint8_t> area, const std::uint8_t* knit,
                               std::vector<std::uint8_t>& to) {
        const std::uint8_t* areaColours = area.data();
        std::uint8_t* toColours = to.data();
        for (std::size_t needle = 0; needle < area.size(); ++needle) {
            const std::uint8_t knitted = knit[needle];
            const std::uint8_t kept = toColours[needle];
            toColours[needle] = areaColours[needle] == colour ? knitted : kept;
        }
    };
    m_noColours.resize(m_state.m_nWidth);  // only ever read, so all 0
    const auto clearWhere = [&](std::span<const std::uint8_t> area, std::vector<std::uint8_t>& to) {
        copyWhere(area, m_noColours.data(), to);
    };
    // Clearing comes before copying because the areas of two rows overlap. If the half covers
    // needles 0 to 40 in this row and 0 to 42 in the row before, 0 to 40 are emptied and then 0 to
    // 42 filled; the other way round only 41 and 42 would be left.
    clearWhere(intarsia, m_planner.m_pPassColors);
    // The last row has no next row whose colours would have to be taken out.
    if (m_state.m_nRow + 1 < m_state.m_nRows) {
        m_intarsia.CopyCanvasRow(IntarsiaImageSlot, m_state.m_nRow + 1, m_otherIntarsiaRow);
        clearWhere(m_otherIntarsiaRow, m_stitches.m_pNextColors);
    }
    // At row 0 there is no row before, so the held-back half is left without pass colours and only
    // waits.
    if (m_state.m_nRow != 0) {
        m_intarsia.CopyCanvasRow(IntarsiaImageSlot, m_state.m_nRow - 1, m_otherIntarsiaRow);
        m_intarsia.CopyCanvasRow(KnitImageSlot, m_state.m_nRow - 1, m_knitRow);
        copyWhere(m_otherIntarsiaRow, m_knitRow.data(), m_planner.m_pPassColors);
    }
    m_intarsia.CopyCanvasRow(KnitImageSlot, m_state.m_nRow, m_knitRow);
    // What the half knits next is this row. With half 2 held at row 10, its pass colours come from
    // row 9 and its next colours from row 10.
    copyWhere(intarsia, m_knitRow.data(), m_stitches.m_pNextColors);
}

// The held-back half ends or starts where the row before, which it knits,
// has its yarn.
VNeckRows::VNeckSplit VNeckRows::FindVNeckSplit(const VNeckYarns& yarns) const {
    const std::uint8_t first = m_yarns.GetYarnCarrierIndex(yarns.first);
    const std::uint8_t second = m_yarns.GetYarnCarrierIndex(yarns.second);
    const std::vector<std::uint8_t> intarsia =
        m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow);
    // Row 0 gets an empty row before, in which no needle of a non-zero colour is found. The
    // held-back half then counts as missing and the other one knits alone.
    const std::vector<std::uint8_t> before =
        m_state.m_nRow == 0 ? std::vector<std::uint8_t>(m_state.m_nWidth, 0)
                            : m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow - 1);
    const auto end = static_cast<std::int64_t>(intarsia.size());
    VNeckSplit split;
    switch (m_nVNeckSide) {
        case 1:
            // The two ends come from different rows here, so they may cross: firstEnd 52 with
            // secondStart 50 is possible. The negative distance sends such a row to the two range
            // compiles.
            split.firstEnd = LastNeedleOf(before, first, end);
            split.secondStart = FirstNeedleOf(intarsia, second);
            break;
        case 2:
            split.firstEnd = LastNeedleOf(intarsia, first, end);
            split.secondStart = FirstNeedleOf(before, second);
            break;
        default:
            // With no half held the second half's start is found first and limits the search for
            // the first half's end. First yarn on needles 0 to 20 and 60 to 70, second on 40 to
            // 50, gives secondStart 40 and firstEnd 20, not 70. Without a second half the whole
            // row is searched.
            split.secondStart = FirstNeedleOf(intarsia, second);
            split.firstEnd =
                LastNeedleOf(intarsia, first, split.secondStart < 0 ? end : split.secondStart);
            break;
    }
    return split;
}

bool VNeckRows::AreVNeckHalvesApart(const VNeckSplit& split) const {
    // The distance is one more than the number of needles between the halves, and it must exceed
    // the option. With the option at 4, ends 40 and 45 are apart, while 40 and 44 are not.
    return split.secondStart - split.firstEnd > (*m_state.m_pParameter)[OptionVNeckSafeNeedle];
}

// `secondStart` alone is the border, so each needle falls into exactly one range even where the
// halves overlap: 50 gives 0 to 49 and 50 to the last needle. A border of 0 leaves the first range
// empty, as 0 to -1.
void VNeckRows::CompileVNeckRanges(const VNeckYarns& yarns, std::int64_t secondStart) {
    const auto firstHalf = [&] { CompileVNeckRange(yarns.first, 0, secondStart - 1, 1); };
    const auto secondHalf = [&] {
        CompileVNeckRange(yarns.second, secondStart, std::int64_t{m_state.m_nWidth} - 1, 2);
    };
    if (m_yarns.m_yarnTable[yarns.first - 1U] == 2) {
        firstHalf();
        secondHalf();
    } else {
        secondHalf();
        firstHalf();
    }
}

void VNeckRows::KnitVNeckInOnePass(const VNeckYarns& yarns) {
    // The callback may set m_bVNeckSplit, which ConnectVNeckPass reads, so the connect step has to
    // come after the areas are knitted.
    const std::vector<std::uint8_t> coloursSaved = m_intarsia.KnitYarnAreas(
        kErrorRow, [&](std::vector<std::uint8_t>&) { KnitVNeckHalves(yarns); });
    m_frames.FinishPassTransfers(m_planner.m_pPassColors, coloursSaved);
    ConnectVNeckPass(yarns, coloursSaved);
}

// Yarns on two sides knit the half that stands where the carriage starts;
// otherwise both halves knit, from the page their yarns start from.
void VNeckRows::KnitVNeckHalves(const VNeckYarns& yarns) {
    // Entry 0 is half 1 and entry 1 is half 2, hence the `half - 1` below.
    const std::array halves{VNeckHalfColours(yarns, 1), VNeckHalfColours(yarns, 2)};
    m_intarsia.RequireStitchesKnitted(halves);
    const auto knit = [&](int half) {
        const std::uint8_t yarn = yarns.OfHalf(half);
        m_colorPasses.GenerateIntarsiaPass(yarn, m_intarsia.IntarsiaPartner(yarn),
                                           halves[static_cast<std::size_t>(half - 1)],
                                           static_cast<std::uint16_t>(half));
    };
    // The side test is the one CompileRow91 uses to pick the waiting half, with the opposite
    // answer: a first yarn standing at the carriage knits half 1 while half 2 waits.
    if (m_yarns.m_yarnTable[yarns.first - 1U] != m_yarns.m_yarnTable[yarns.second - 1U]) {
        knit(m_yarns.AreYarnsOnSide(yarns.first, 0, m_pages.m_nPageNo) ? 1 : 2);
        m_bVNeckSplit = true;
        return;
    }
    // Both yarns stand on one side here, so testing the first is enough.
    if (!m_yarns.AreYarnsOnSide(yarns.first, 0, m_pages.m_nPageNo)) {
        m_emitter.EmitPage(false);
    }
    // On odd pages the needles are met upwards from 0, so half 2 is the far one; on even pages it
    // is half 1. The far half is generated first, the same order that CompileVNeckRanges follows.
    const int firstKnitted = m_pages.IsOddPage() ? 2 : 1;
    knit(firstKnitted);
    knit(OtherHalf(firstKnitted));
}

std::vector<std::uint8_t> VNeckRows::VNeckHalfColours(const VNeckYarns& yarns, int half) const {
    const std::uint8_t colour = m_yarns.GetYarnCarrierIndex(yarns.OfHalf(half));
    const auto ofYarn = [colour](std::uint8_t intarsia) { return intarsia == colour; };
    // m_nVNeckSide is 0 when nothing is held, which matches neither half, so both take this row's
    // areas. For a held half the areas must come from the same row that HoldBackVNeckHalf put into
    // the pass colours.
    if (half != m_nVNeckSide) {
        return m_intarsia.YarnAreaColours(m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow),
                                          ofYarn);
    }
    if (m_state.m_nRow == 0) {
        return std::vector<std::uint8_t>(m_state.m_nWidth, 0);
    }
    return m_intarsia.YarnAreaColours(m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow - 1),
                                      ofYarn);
}

// After one half knitted alone, the held-back half's loops are connected
// for the colours it has still to knit.
void VNeckRows::ConnectVNeckPass(const VNeckYarns& yarns,
                                 std::span<const std::uint8_t> coloursSaved) {
    // When both halves were knitted, or none is waiting, one connect step fits the whole row.
    if (!m_bVNeckSplit || m_nVNeckSide == 0) {
        m_frames.ConnectPass(coloursSaved);
        return;
    }
    if (!m_frames.ConnectPassTo(m_stitches.m_pNextColors, coloursSaved, false)) {
        return;
    }
    const std::uint8_t held = m_yarns.GetYarnCarrierIndex(yarns.OfHalf(m_nVNeckSide));
    const std::uint8_t knitted = m_yarns.GetYarnCarrierIndex(yarns.OfHalf(OtherHalf(m_nVNeckSide)));
    const std::vector<std::uint8_t> intarsia =
        m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow);
    std::vector<std::uint8_t> heldPlan(m_state.m_nWidth, 0);
    // The held-back half was left out of this pass, so its plan is built from the pass colours it
    // is still waiting to knit, not from the next colours.
    m_stitches.BuildBedPlan(heldPlan, m_planner.m_pPassColors, false);
    for (std::size_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        // Two plans are merged by area. If the bed plan has 1 and heldPlan 2 on every needle, the
        // held half's needles end with 2, the knitted half's keep 1, and needles of neither get
        // the sum, 3.
        if (intarsia[needle] == held) {
            m_stitches.m_pBedPlan[needle] = 0;
        }
        if (intarsia[needle] != knitted) {
            m_stitches.m_pBedPlan[needle] =
                static_cast<std::uint8_t>(m_stitches.m_pBedPlan[needle] + heldPlan[needle]);
        }
    }
    m_stitches.GenerateConnectPass(m_stitches.m_pBedPlan, m_stitches.m_pConnectFlags, coloursSaved);
}

// The row count is tested first, so that no function line past the last row is read. A following
// row of mode 91 whose weave mode 2 is not 1 ends the section as well.
bool VNeckRows::IsVNeckSectionEnd() const {
    const std::uint32_t next = m_state.m_nRow + 1;
    return next >= m_state.m_nRows ||
           m_state.GetFuncLineRaw(funcline::kWeaveMode, next) != kVNeckMode ||
           m_state.GetFuncLineRaw(funcline::kWeaveMode2, next) != 1;
}

// The held-back half knits the last V-neck row on a page of its own.
void VNeckRows::CatchUpVNeckHalf(const VNeckYarns& yarns) {
    const int half = m_nVNeckSide;
    const std::uint8_t yarn = yarns.OfHalf(half);
    const std::uint8_t colour = m_yarns.GetYarnCarrierIndex(yarn);
    m_emitter.EmitPage(false);
    const std::vector<std::uint8_t> intarsia =
        m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow);
    const std::vector<std::uint8_t> knit = m_intarsia.CanvasRow(KnitImageSlot, m_state.m_nRow);
    // The pass colours still carry the row before for this half, so they are rebuilt from this
    // row. All other needles become 0, because the other half has already knitted it.
    for (std::size_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        m_planner.m_pPassColors[needle] = intarsia[needle] == colour ? knit[needle] : 0;
    }
    const std::vector<std::uint8_t> coloursSaved = m_frames.SetAsidePassColors();
    m_stitches.GenerateColumn0Pass(coloursSaved);
    m_colorPasses.GenerateIntarsiaPass(yarn, m_intarsia.IntarsiaPartner(yarn),
                                       m_planner.m_pPassColors, static_cast<std::uint16_t>(half));
    m_frames.FinishPassTransfers(m_planner.m_pPassColors, coloursSaved);
    m_frames.ConnectPass(coloursSaved);
    // Without this reset the next section would begin with a half held back that has nothing left
    // to knit.
    m_nVNeckSide = 0;
}

void VNeckRows::CompileVNeckRange(std::uint8_t yarn, std::int64_t first, std::int64_t last,
                                  int half) {
    // The copy keeps the full row width with 0 outside the range, so needle numbers stay valid for
    // the passes. An empty range gives a row of zeros.
    const auto inRange = [&](std::span<const std::uint8_t> colours) {
        std::vector<std::uint8_t> range(m_state.m_nWidth, 0);
        for (std::int64_t needle = first; needle <= last; ++needle) {
            range[static_cast<std::size_t>(needle)] = colours[static_cast<std::size_t>(needle)];
        }
        return range;
    };
    // The column 0 pass takes the colours with the moves still in them, so it must run before
    // ClearMoveColors.
    m_stitches.GenerateColumn0Pass(inRange(m_planner.m_pPassColors));
    // Only this range is cleared, as the other half's compile still has to find its own moves in
    // the shared pass colours. The test keeps an empty range from reaching the unsigned length.
    if (first <= last) {
        m_frames.ClearMoveColors(std::span(m_planner.m_pPassColors)
                                     .subspan(static_cast<std::size_t>(first),
                                              static_cast<std::size_t>(last - first + 1)));
    }
    // The moves left the pass colours: none of the passes below knits them.
    const std::vector<std::uint8_t> coloursSaved = inRange(m_planner.m_pPassColors);
    const std::vector<std::uint8_t> next = inRange(m_stitches.m_pNextColors);
    // The yarn goes above the low eight bits and its partner into them: yarn 3 with partner 5
    // gives 3 * 256 + 5 = 773.
    m_yarns.RowYarnPairA = std::uint32_t{yarn} << 8 | m_intarsia.IntarsiaPartner(yarn);
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    m_frames.KeepPassColorsIn(coloursSaved);
    bool deferredMoves = false;
    if (!m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, coloursSaved, &deferredMoves,
                                       nullptr, 0, 0, static_cast<std::uint16_t>(half), true,
                                       true)) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
    // The stitch pass reports through this flag that moves are left over, and the column 3 pass
    // then makes them before the column 7 pass.
    if (deferredMoves) {
        m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, coloursSaved);
    }
    m_stitches.GenerateColumn7Pass(coloursSaved);
    // Both rows are cut to the range, so the connect step sees no colours of the other half, which
    // connects in its own range compile.
    m_frames.ConnectPassTo(next, coloursSaved);
}

}  // namespace compile
