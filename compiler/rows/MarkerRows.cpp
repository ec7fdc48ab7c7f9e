// The marker steps of structure rows: the marker colours 243, 253 and 254
// knit plain but for a tuck now and then that holds the yarn, the row's
// edge takes the edge tuck, and intarsia areas knit together in one
// yarn-plan pass.

#include "compiler/rows/MarkerRows.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/ColorRows.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/TuckColors.h"

#include <algorithm>

namespace compile {
namespace {

// Thrown when a yarn plan needs more carrier positions than m_CarrierPos can hold.
constexpr std::uint32_t kErrorCarrierRecords = 45;
// Thrown when the yarns of one plan, partners included, do not all stand on the same side.
constexpr std::uint32_t kErrorYarnSide = 62;

// An edge search that ends on this value places no tuck, though EdgeTuckByMode may still turn such
// a needle into plain knit.
constexpr std::uint8_t kEmptyNeedle = 255;
// Stands for an edge tuck whose code is not yet known; TuckEdgeMark puts the code in its place.
constexpr std::uint8_t kEdgeTuckMark = 252;
constexpr std::uint8_t kEdgeMarker = 243;
constexpr std::uint8_t kFrontMarker = 253;
constexpr std::uint8_t kTuckMarker = 254;

// Option 24 = 19 tucks once a marker run.
constexpr std::int32_t kTuckEveryRun = 19;

// The intarsia areas of weave mode 2 = 133 take an edge tuck by function line 14
// item 4: every area, or all but the first (last under option 23).
constexpr std::uint8_t kEveryAreaEdgeTuck = 0;
constexpr std::uint8_t kInnerAreaEdgeTuck = 2;
// Edge-tuck modes of function line 14 item 4 from this on place the tuck
// further out.
constexpr std::uint8_t kFirstFarEdgeMode = 11;

// Tells the needles that do not count as an edge: edge searches go past them to the first other
// colour.
constexpr bool IsMarkerOrPlain(std::uint8_t colour) {
    return colour == 0 || colour == kPlainKnit || IsMarkerColor(colour);
}

// The tuck on the bed that faces the needle's loop, the front loop's
// first; 0 for no loop.
constexpr std::uint8_t FacingBedTuck(bool front, bool back, bool tuck) {
    if (!front && !back) {
        return 0;
    }
    return TuckOnBed(!front, tuck);
}

// From `start` on by `by` needles, the first needle of a tuck edge colour.
std::optional<std::int64_t> FindTuckEdge(std::span<const std::uint8_t> colours, std::int64_t start,
                                         std::int64_t by) {
    // With a step of 2 the needles in between are not looked at. A start outside the row, as in an
    // empty one, finds nothing.
    for (std::int64_t needle = start; needle >= 0 && needle < std::ssize(colours); needle += by) {
        // The edge tucks stand beside a real colour.
        if (!IsMarkerOrPlain(colours[static_cast<std::size_t>(needle)])) {
            return needle;
        }
    }
    return std::nullopt;
}

// This and the next two are what PlaceEdgeTuck does to the needles beside a tuck two steps out.
// The edge of a whole row uses this one.
void KnitPlain(std::uint8_t& colour) {
    colour = kPlainKnit;
}

void Empty(std::uint8_t& colour) {
    colour = 0;
}

// Leaves markers and colours alone, where the other two overwrite them.
void KnitPlainWhenEmpty(std::uint8_t& colour) {
    if (colour == 0) {
        colour = kPlainKnit;
    }
}

}  // namespace

void MarkerRows::StructureMarkerStitch() {
    // Cleared before the preparation, because edge tucks made there may leave their second halves
    // in this buffer for GenerateExtraColorsPass at the end.
    m_intarsia.m_pExtraColors.assign(m_state.m_nWidth, 0);
    PrepareMarkerStitchPass();
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    if (!m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors, nullptr,
                                       nullptr, 0, 0, 0,
                                       m_state.GetFuncLine(funcline::kNarrowingMark) == 0, false)) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
    m_intarsia.GenerateExtraColorsPass();
}

void MarkerRows::StructureMarkerRow() {
    m_intarsia.m_pExtraColors.assign(m_state.m_nWidth, 0);
    // This pass reads the colours while the markers still stand in them; the preparation after it
    // overwrites markers with tuck and knit codes.
    m_stitches.GenerateColumn0Pass(m_planner.m_pPassColors);
    PrepareMarkerStitchPass();
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    bool deferredMoves = false;
    if (!m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors,
                                       &deferredMoves, nullptr, 0, 0, 0,
                                       m_state.GetFuncLine(funcline::kNarrowingMark) == 0, true)) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
    // The column 3 pass follows just when the stitch pass reported moves it left over.
    // StructureIntarsiaRow runs it without asking.
    if (deferredMoves) {
        m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors);
    }
    m_stitches.GenerateColumn7Pass(m_planner.m_pPassColors);
    m_intarsia.GenerateExtraColorsPass();
    m_frames.ConnectPass(m_planner.m_pPassColors);
}

void MarkerRows::PrepareMarkerStitchPass() {
    m_plain.RequireRowYarnsReady();
    // The yarn is the second lowest byte of the pair: 0x0305 gives 3.
    const auto yarn = static_cast<std::uint8_t>(m_yarns.RowYarnPairA >> 8 & 0xFF);
    if ((*m_state.m_pParameter)[OptionIntarsiaIn] == kTuckEveryRun) {
        // The column 0 half of the run tucks is built in a buffer of its own, so the markers
        // remain in the row for MarkerCodesAll, which makes the stitch half. CountMarkerRun does
        // not count the same row and yarn twice in succession, so both walks use the same phase.
        m_frames.m_pPassColorsPre.assign(m_state.m_nWidth, 0);
        MarkerRunCodes(0, yarn, m_planner.m_pPassColors, m_frames.m_pPassColorsPre);
        if (HasAnyColour(m_frames.m_pPassColorsPre)) {
            m_stitches.GenerateColumn0Pass(m_frames.m_pPassColorsPre);
        }
    }
    // Modes 1 to 10 place no row edge tuck here. The edge must be found before MarkerCodesAll
    // runs, since the search goes past markers but would stop at a tuck code as if it were the
    // edge.
    if (const std::uint8_t mode = m_state.GetFuncLine(funcline::kWeaveValue);
        mode == 0 || mode >= kFirstFarEdgeMode) {
        EdgeTuckByMode(yarn, m_planner.m_pPassColors, mode);
    }
    MarkerCodesAll(yarn, m_planner.m_pPassColors);
}

void MarkerRows::StructureIntarsiaPlan() {
    m_intarsia.m_pExtraColors.assign(m_state.m_nWidth, 0);
    m_intarsia.CollectIntarsiaYarns(true);
    m_yarns.LoadYarnSwapTable();
    // After this check all yarns stand on one side, which is why the first yarn alone can decide
    // the direction below.
    CheckStructureYarns();
    const bool fromLeft =
        m_intarsia.m_nIntarsiaYarnCount != 0 && IsYarnOnFirstSide(m_intarsia.m_IntarsiaYarns[0]);
    // From here on index 0 is the yarn at the other end of the list, both for the side test below
    // and for the outer yarn in PlaceStructureArea.
    if (!fromLeft) {
        m_intarsia.ReverseIntarsiaYarns();
    }
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        m_emitter.EmitPage(false);
    }
    // The carriage must leave from the side the yarns stand on.
    if (m_intarsia.m_nIntarsiaYarnCount != 0 &&
        !m_yarns.AreYarnsOnSide(m_intarsia.m_IntarsiaYarns[0], 0, m_pages.m_nPageNo)) {
        m_emitter.EmitPage(false);
    }
    // Both the count and the entries start afresh for each plan; entries not filled keep the end
    // mark.
    m_nCarrierPosCount = 0;
    m_CarrierPos.fill({tagIntarsiaTick::EndMark, tagIntarsiaTick::EndMark});
    for (std::size_t k = 0; k < m_intarsia.m_nIntarsiaYarnCount; ++k) {
        PlaceStructureArea(k, fromLeft);
    }
    // Two pages keep the direction the yarns leave in.
    if (m_nCarrierPosCount + m_colorPasses.CountLoopEntries() > RowTickRecords) {
        m_emitter.EmitPage(false);
        m_emitter.EmitPage(false);
    }
    // By now PlaceStructureArea has worked the markers of the areas into codes, and the colours
    // and carrier positions passed here match each other.
    m_colorPasses.GenerateYarnPlanPass(m_planner.m_pPassColors, m_CarrierPos,
                                       m_intarsia.IntarsiaYarnList(), m_yarns.YarnSwapTable);
    m_intarsia.GenerateExtraColorsPass();
}

void MarkerRows::StructureIntarsiaRow() {
    m_stitches.GenerateColumn0Pass(m_planner.m_pPassColors);
    StructureIntarsiaPlan();
    m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors);
    m_stitches.GenerateColumn7Pass(m_planner.m_pPassColors);
    m_frames.ConnectPass(m_planner.m_pPassColors);
}

// The first yarn's side is the measure for the rest. A yarn with side 0 raises the row yarn error,
// the first one included, while a partner that stands elsewhere or has no side raises the side
// error.
void MarkerRows::CheckStructureYarns() const {
    const std::span<const std::uint8_t> yarns = m_intarsia.IntarsiaYarnList();
    if (yarns.empty()) {
        return;
    }
    const std::uint8_t side = m_yarns.m_yarnTable[yarns.front() - 1U];
    for (const std::uint8_t yarn : yarns) {
        if (m_yarns.m_yarnTable[yarn - 1U] == 0) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
        const std::uint8_t partner = m_intarsia.IntarsiaPartner(yarn);
        if (m_yarns.m_yarnTable[yarn - 1U] != side ||
            (partner != 0 && m_yarns.m_yarnTable[partner - 1U] != side)) {
            throw CCompileException(kErrorYarnSide, {m_state.CurrentUserRow()});
        }
    }
}

void MarkerRows::PlaceStructureArea(std::size_t k, bool fromLeft) {
    const std::uint8_t yarn = m_intarsia.m_IntarsiaYarns[k];
    std::optional<NeedleSpan> area = m_intarsia.GetYarnAreaRange(yarn, m_state.m_nRow, false);
    // A yarn without needles in this row gets no carrier positions either.
    if (!area) {
        return;
    }
    const std::uint8_t edgeMode = m_state.GetFuncLine(funcline::kWeaveValue);
    const bool otherSide = (*m_state.m_pParameter)[OptionIntarsiaPlace] != 0;
    const std::size_t outerYarn = otherSide ? m_intarsia.m_nIntarsiaYarnCount - 1U : 0;
    // The edge tuck goes first because it can move an end of the area: the marker walk and the
    // carrier positions below must use the new ends.
    if (edgeMode == kEveryAreaEdgeTuck || (edgeMode == kInnerAreaEdgeTuck && k != outerYarn)) {
        ExtendAreaEdgeTuck(fromLeft, m_planner.m_pPassColors, *area);
    }
    MarkerCodes(yarn, m_planner.m_pPassColors, area->first, area->last);
    // For an area from 10 to 30, a yarn from the left enters at 10 and leaves at 30; from the
    // right it is the other way round.
    const std::uint32_t entry = fromLeft ? area->first : area->last;
    const std::uint32_t exit = fromLeft ? area->last : area->first;
    AddCarrierPosition(yarn, true, entry);
    AddCarrierPosition(yarn, false, exit);
    // A partner travels over the same needles and needs its own two records. The second test keeps
    // a yarn that is its own partner from being entered twice.
    if (const std::uint8_t partner = m_intarsia.IntarsiaPartner(yarn);
        partner != 0 && partner != yarn) {
        AddCarrierPosition(partner, true, entry);
        AddCarrierPosition(partner, false, exit);
    }
}

void MarkerRows::AddCarrierPosition(std::uint8_t yarn, bool entry, std::uint32_t needle) {
    if (m_nCarrierPosCount == m_CarrierPos.size()) {
        throw CCompileException(kErrorCarrierRecords, {m_state.CurrentUserRow()});
    }
    // System 1 carries every yarn of the pass.
    m_CarrierPos[m_nCarrierPosCount++] = CarrierRecord(yarn, 1, entry, needle);
}

// Modes of one group share a repeat count, so changing from 131 to 133 does not restart it. Modes
// outside the groups stand for themselves.
std::uint8_t MarkerRows::GetColorGroupBase(std::uint8_t weaveMode2) {
    if (weaveMode2 >= 121 && weaveMode2 <= 127) {
        return 121;
    }
    if (weaveMode2 >= 131 && weaveMode2 <= 139) {
        return 131;
    }
    if (weaveMode2 == 142 || weaveMode2 == 143) {
        return 141;
    }
    return weaveMode2;
}

// Yarn 0 and yarns past the table count as not on the first side, so callers then take the
// direction from the right.
bool MarkerRows::IsYarnOnFirstSide(std::uint8_t yarn) const {
    return yarn != 0 && yarn <= m_yarns.m_yarnTable.size() && m_yarns.m_yarnTable[yarn - 1U] == 1;
}

// Moves the tucks on from row to row. For one yarn and one group, three rows in turn give the
// counts 0, 1 and 2; a new group starts again at 0. A repeated call for the same row and yarn
// changes nothing, but a change of yarn within a row counts on. The last values are stored at the
// end because the tests compare against them.
void MarkerRows::CountMarkerRun(std::uint8_t yarn) {
    const std::uint8_t group = GetColorGroupBase(m_planner.WeaveMode2);
    const int row = m_state.CurrentUserRow();
    if (yarn != m_nMarkerYarn) {
        m_nAlternateCounter = 0;
    }
    if (group != m_colours.m_nPrevWeaveMode2) {
        m_colours.m_nRepeatCount = 0;
    } else if (row != m_nMarkerRow || yarn != m_nMarkerYarn) {
        ++m_colours.m_nRepeatCount;
    }
    m_colours.m_nPrevWeaveMode2 = group;
    m_nMarkerRow = row;
    m_nMarkerYarn = yarn;
}

// Each unbroken run of markers becomes plain knit, with at most one tuck in it. Needles outside
// the runs are not written to `out`.
void MarkerRows::MarkerRunCodes(std::size_t k, std::uint8_t yarn,
                                std::span<const std::uint8_t> colours,
                                std::span<std::uint8_t> out) {
    const std::size_t needles = std::min(colours.size(), out.size());
    std::size_t start = 0;
    while (start < needles) {
        if (!IsMarkerColor(colours[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end + 1 < needles && IsMarkerColor(colours[end + 1])) {
            ++end;
        }
        // The tuck code must be read before the fill: MarkerCodes passes the same row as `colours`
        // and `out`, and GetLoopMarkerCode gives 0 once the marker is gone.
        const std::optional<std::size_t> needle = MarkerRunTuckNeedle(yarn, start, end);
        const std::uint8_t tuck =
            needle ? GetLoopMarkerCode(k, colours, static_cast<std::uint32_t>(*needle)) : 0;
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(start),
                  out.begin() + static_cast<std::ptrdiff_t>(end) + 1, kPlainKnit);
        if (needle) {
            out[*needle] = tuck;
        }
        start = end + 1;
    }
}

// Measures the tuck from the run's last needle for a yarn on side 1, else from its first. With a
// shortest run of 3 and a repeat count of 4 the phase is 1 and the offset 1 + 3 + 1 = 5, so in a
// run from 10 to 22 the tuck is at 17 or 15. Either option doubles the offset.
std::optional<std::size_t> MarkerRows::MarkerRunTuckNeedle(std::uint8_t yarn, std::size_t start,
                                                           std::size_t end) {
    const std::int64_t shortest = (*m_state.m_pParameter)[OptionIntarsiaInMinPin];
    const auto first = static_cast<std::int64_t>(start);
    const auto last = static_cast<std::int64_t>(end);
    if (last - first + 1 < shortest) {
        return std::nullopt;
    }
    // Counted before the needle is known, so a row whose tuck falls outside the run still moves
    // the phase on. Runs that are too short do not count.
    CountMarkerRun(yarn);
    const std::int64_t phase = shortest > 0 ? std::int64_t{m_colours.m_nRepeatCount} % shortest : 0;
    const bool oneByOne = m_state.IsOptionSet(OptionField19) || m_state.IsOptionSet(OptionField20);
    const std::int64_t offset = (phase + shortest + 1) * (oneByOne ? 2 : 1);
    const std::int64_t needle = IsYarnOnFirstSide(yarn) ? last - offset : first + offset;
    // A run can be long enough and still have no room: with a shortest run of 3 the offset is at
    // least 4, which already leaves a run of 3 needles.
    if (needle < first || needle > last) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(needle);
}

void MarkerRows::MarkerCodesAll(std::uint8_t yarn, std::span<std::uint8_t> colours) {
    // Without this test the last needle, size - 1, would wrap round for an empty row.
    if (!colours.empty()) {
        MarkerCodes(yarn, colours, 0, static_cast<std::uint32_t>(colours.size() - 1));
    }
}

void MarkerRows::MarkerCodes(std::uint8_t yarn, std::span<std::uint8_t> colours, std::uint32_t from,
                             std::uint32_t to) {
    const std::span<std::uint8_t> area = AreaOf(colours, from, to);
    // Edge tuck marks are resolved even when the area holds no marker, so this comes before the
    // early return.
    for (std::size_t needle = 0; needle < area.size(); ++needle) {
        TuckEdgeMark(colours, static_cast<std::int64_t>(from + needle));
    }
    if (std::none_of(area.begin(), area.end(), IsMarkerColor)) {
        return;
    }
    // At least one marker is left at this point and a marker is a colour, so the span exists and
    // is used below without a test.
    const std::optional<NeedleSpan> coloured = FindColouredSpan(area);
    const std::int32_t option = (*m_state.m_pParameter)[OptionIntarsiaIn];
    if (option == kTuckEveryRun) {
        MarkerRunCodes(1, yarn, colours, colours);
        return;
    }
    const std::optional<FloatTuckSpacing> spacing = m_intarsia.GetFloatTuckSpacing();
    if (!spacing) {
        return;
    }
    // The walk takes its slot from the repeat count, so the row has to be counted first.
    CountMarkerRun(yarn);
    // The span counts from the start of the area: with `from` 12 and a span of 3 to 9 the walk
    // covers needles 15 to 21.
    WalkMarkerNeedles(yarn, colours, from + coloured->first, from + coloured->last, *spacing);
}

std::span<std::uint8_t> MarkerRows::AreaOf(std::span<std::uint8_t> colours, std::uint32_t from,
                                           std::uint32_t to) {
    if (from >= colours.size() || to < from) {
        return {};
    }
    // An end past the row is cut off: for a row of 20 needles, 15 to 30 gives the five needles 15
    // to 19.
    return colours.subspan(from, std::min<std::size_t>(to, colours.size() - 1) - from + 1);
}

// Walking up from `from` (yarn on side 1) or down from `to`, never past
// the other end: needles beyond it belong to other yarns' areas, which take
// their own tuck phase.
void MarkerRows::WalkMarkerNeedles(std::uint8_t yarn, std::span<std::uint8_t> colours,
                                   std::uint32_t from, std::uint32_t to,
                                   const FloatTuckSpacing& spacing) {
    const bool upwards = IsYarnOnFirstSide(yarn);
    const std::int64_t step = m_intarsia.IntarsiaNeedleStep();
    const std::int64_t start = upwards ? from : to;
    const std::int64_t farEnd = upwards ? to : from;
    const std::int64_t by = upwards ? step : -step;
    const bool endRule = (*m_state.m_pParameter)[OptionIntarsiaInTuckKnit] != 0 &&
                         !m_state.IsOptionSet(OptionFBTransfer);
    // The slot is matched against the needle's number on the bed, not its distance from the start.
    // With interval 4, step 1 and a repeat count of 6 the slot is 2, so needles 2, 6 and 10 tuck;
    // one count later it is 3, 7 and 11.
    const std::int64_t slot = std::int64_t{m_colours.m_nRepeatCount} % spacing.interval;
    bool pending = false;
    for (std::int64_t needle = start; upwards ? needle <= farEnd : needle >= farEnd; needle += by) {
        const auto at = static_cast<std::uint32_t>(needle);
        std::uint8_t& colour = colours[at];
        if (!IsMarkerColor(colour)) {
            continue;
        }
        // The far end gets its code whatever its slot, provided the needle before it is empty,
        // plain or a marker. An area of one needle is left out, so that neighbour lies inside the
        // area.
        if (endRule && needle == farEnd && farEnd != start &&
            IsMarkerOrPlain(colours[static_cast<std::size_t>(needle + (upwards ? -1 : 1))])) {
            colour = GetMarkerCode(colour, at);
        } else if (pending || (needle / step) % spacing.interval == slot) {
            const std::uint8_t code = GetAlternateMarkerCode(colour, at, spacing.kind);
            // A needle that gives no code hands its tuck to the next marker of the walk; other
            // colours in between do not cancel it.
            pending = code == 0;
            if (code != 0) {
                colour = code;
            }
        }
    }
    // If the start needle took no tuck it knits plain. Other markers between the tucks keep their
    // colour here.
    if (std::uint8_t& first = colours[static_cast<std::size_t>(start)]; IsMarkerColor(first)) {
        first = kPlainKnit;
    }
}

// Index 0 gives the codes for the column 0 pass, any higher one those for the stitch pass. A front
// loop is asked for first, so a needle with loops on both beds gets 100 or 111.
std::uint8_t MarkerRows::GetLoopMarkerCode(std::size_t k, std::span<const std::uint8_t> colours,
                                           std::uint32_t needle) const {
    if (needle >= colours.size() || !IsMarkerColor(colours[needle])) {
        return 0;
    }
    const bool stitch = k > 0;
    if (m_pages.m_FrontNeedles.State(needle) != 0) {
        return stitch ? 111 : 100;
    }
    if (m_pages.m_BackNeedles.State(needle) != 0) {
        return stitch ? 112 : 110;
    }
    return stitch ? kPlainKnit : 0;
}

std::uint8_t MarkerRows::GetMarkerCode(std::uint8_t marker, std::uint32_t needle) const {
    const bool front = m_pages.m_FrontNeedles.State(needle) != 0;
    const bool back = m_pages.m_BackNeedles.State(needle) != 0;
    // Without a loop to tuck against the needle knits plain, where GetAlternateMarkerCode would
    // give 0 and let the tuck move on.
    if ((!front && !back) || !IsMarkerColor(marker)) {
        return kPlainKnit;
    }
    const std::optional<FloatTuckSpacing> spacing = m_intarsia.GetFloatTuckSpacing();
    const bool tuckInterval = spacing && spacing->kind == TuckKind::Tuck;
    // Tuck intervals tuck on the loop's own bed, the back loop's first;
    // the others on the bed facing it, the front loop's first.
    const bool frontLoop = tuckInterval ? !back : front;
    if (marker == kEdgeMarker) {
        return EdgeTuckKnitOnBed(frontLoop);
    }
    if (tuckInterval) {
        return TuckOnBed(frontLoop, marker == kTuckMarker);
    }
    // A full tuck needs the option at 1 and either marker 254 or the back mode; in other cases the
    // same bed gets a tuck knit.
    const bool tuck = (*m_state.m_pParameter)[OptionIntarsiaInTuckKnit] == 1 &&
                      (marker == kTuckMarker || m_state.IsOptionSet(OptionJacquardBackMode));
    return TuckOnBed(!frontLoop, tuck);
}

// Differs from GetTuckCode just for tuck knit intervals with the tuck knit option set. Then
// successive tucks change between the code of GetTuckCode and the bed facing the loop.
std::uint8_t MarkerRows::GetAlternateMarkerCode(std::uint8_t marker, std::uint32_t needle,
                                                TuckKind kind) {
    const std::int32_t tuckKnit = (*m_state.m_pParameter)[OptionIntarsiaInTuckKnit];
    const std::optional<FloatTuckSpacing> spacing = m_intarsia.GetFloatTuckSpacing();
    if (kind != TuckKind::TuckKnit || tuckKnit == 0 || !spacing ||
        spacing->kind != TuckKind::TuckKnit) {
        return m_intarsia.GetTuckCode(needle, kind, false);
    }
    const bool front = m_pages.m_FrontNeedles.State(needle) != 0;
    const bool back = m_pages.m_BackNeedles.State(needle) != 0;
    // Edge markers return before the counter moves, so they do not disturb the change of beds
    // between the other tucks.
    if (marker == kEdgeMarker) {
        return back || front ? EdgeTuckKnitOnBed(!back) : 0;
    }
    const bool tuck = tuckKnit == 1;
    const bool backMode = m_state.IsOptionSet(OptionJacquardBackMode);
    // Odd calls take the usual bed, except for marker 253 in back mode, which already faces the
    // loop. The counter runs on from row to row and goes back to 0 when CountMarkerRun sees
    // another yarn.
    if (++m_nAlternateCounter % 2 == 1) {
        if (marker == kFrontMarker && backMode) {
            return FacingBedTuck(front, back, tuck);
        }
        return m_intarsia.GetTuckCode(needle, kind, false);
    }
    if (front && back) {
        return FacingBedTuck(front, back, tuck);
    }
    if (marker != kFrontMarker && marker != kTuckMarker) {
        return 0;
    }
    return FacingBedTuck(front, back, tuck && (marker == kTuckMarker || backMode));
}

// The result says that a mark stood there, not that a code was written: without an edge tuck mode
// the mark stays and the answer is still true.
bool MarkerRows::TuckEdgeMark(std::span<std::uint8_t> colours, std::int64_t needle) {
    const auto at = static_cast<std::uint32_t>(needle);
    if (colours[at] != kEdgeTuckMark) {
        return false;
    }
    if (const std::optional<TuckKind> kind = m_intarsia.GetEdgeTuckKind()) {
        colours[at] = m_intarsia.GetTuckCode(at, *kind, true);
    }
    return true;
}

std::optional<std::int64_t> MarkerRows::FindEdgeToTuck(std::span<std::uint8_t> colours,
                                                       std::int64_t start, std::int64_t by) {
    const std::optional<std::int64_t> edge = FindTuckEdge(colours, start, by);
    // An edge that is itself a tuck mark is turned into its code here and not reported, so the
    // caller does not place a second tuck beside it.
    if (!edge || colours[static_cast<std::size_t>(*edge)] == kEmptyNeedle ||
        TuckEdgeMark(colours, *edge)) {
        return std::nullopt;
    }
    return edge;
}

// `outwards` is set just when an edge tuck mode is on. The search starts at the row's end on the
// tuck's side and runs inwards: for a tuck to the left with step 1 it goes up from needle 0 while
// outwards is -1.
std::optional<std::int64_t> MarkerRows::FindRowTuckEdge(std::uint8_t yarn,
                                                        std::span<std::uint8_t> colours,
                                                        std::int64_t& outwards) {
    if (!m_intarsia.GetEdgeTuckKind()) {
        return std::nullopt;
    }
    const bool towardsLeft = m_intarsia.IsEdgeTuckTowardsLeft(IsYarnOnFirstSide(yarn));
    const std::int64_t step = m_intarsia.IntarsiaNeedleStep();
    outwards = towardsLeft ? -step : step;
    return FindEdgeToTuck(colours, towardsLeft ? 0 : std::ssize(colours) - 1, -outwards);
}

void MarkerRows::EdgeTuck(std::uint8_t yarn, std::span<std::uint8_t> colours) {
    std::int64_t outwards = 0;
    if (const std::optional<std::int64_t> edge = FindRowTuckEdge(yarn, colours, outwards)) {
        m_intarsia.PlaceEdgeTuck(colours, *edge, outwards, KnitPlain);
    }
}

// In two-digit modes the units set how far out the tuck goes and the tens which needle is held.
// For mode 23, edge 40 and outwards -1, an odd connect option tucks at 37 and holds 39; an even
// one tucks at 34, knits 37 and 31 plain, and holds 37.
void MarkerRows::EdgeTuckByMode(std::uint8_t yarn, std::span<std::uint8_t> colours,
                                std::uint8_t mode) {
    if (mode == 0) {
        EdgeTuck(yarn, colours);
        return;
    }
    std::int64_t outwards = 0;
    const std::optional<std::int64_t> edge = FindRowTuckEdge(yarn, colours, outwards);
    if (!edge) {
        return;
    }
    // Units of 0, as in mode 20, place no tuck, but the held needle below is still worked out.
    if (const std::int64_t distance = mode % 10; distance != 0) {
        m_intarsia.PlaceEdgeTuck(colours, *edge, distance * outwards, KnitPlain);
    }
    const std::int64_t spread = (*m_state.m_pParameter)[OptionIntarsiaConnect] % 2 == 0 ? 3 : 1;
    const std::int64_t held = *edge + (mode / 10 - 1) * spread * outwards;
    if (held >= 0 && held < std::ssize(colours)) {
        std::uint8_t& colour = colours[static_cast<std::size_t>(held)];
        // Real colours and tuck codes on the held needle are kept; with a tens digit of 1 that
        // needle is the edge itself, which stays as it is.
        if (colour == 0 || colour == kEmptyNeedle || IsMarkerColor(colour)) {
            colour = kPlainKnit;
        }
    }
}

void MarkerRows::ExtendAreaEdgeTuck(bool fromLeft, std::span<std::uint8_t> colours,
                                    NeedleSpan& area) {
    if (!m_intarsia.GetEdgeTuckKind()) {
        return;
    }
    const bool towardsLeft = m_intarsia.IsEdgeTuckTowardsLeft(fromLeft);
    const std::int64_t step = m_intarsia.IntarsiaNeedleStep();
    const std::int64_t outwards = towardsLeft ? -step : step;
    const std::optional<std::int64_t> edge =
        FindEdgeToTuck(colours, towardsLeft ? area.first : area.last, -outwards);
    if (!edge) {
        return;
    }
    // Needles beside a tuck on the left knit plain if they are empty, those on the right are
    // emptied.
    const std::optional<std::int64_t> tuck = m_intarsia.PlaceEdgeTuck(
        colours, *edge, outwards, towardsLeft ? KnitPlainWhenEmpty : Empty);
    // The area's end moves to the tuck so that the carrier travels as far: with the edge at 40 and
    // a tuck one needle to the right, an area from 20 to 40 becomes 20 to 41. Without a tuck the
    // area keeps its ends.
    if (tuck) {
        (towardsLeft ? area.first : area.last) = static_cast<std::uint32_t>(*tuck);
    }
}

}  // namespace compile
