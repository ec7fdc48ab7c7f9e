#pragma once

// Owns the yarn list of the intarsia row being knitted, its stage and the work and extra colours.
// The row handler calls its three row kinds; the marker and V-neck rows walk its yarn list too.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/ColorPasses.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/PassFrames.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnTables.h"
#include "compiler/rows/IntarsiaRuns.h"
#include "compiler/rows/TuckColors.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace compile {

// An intarsia row knits at most this many yarns.
inline constexpr std::size_t IntarsiaYarnCapacity = 38;

class VEK_EXPORT IntarsiaRows {
public:
    // `core` holds the row, its pass colours, the yarns and the pages.
    IntarsiaRows(CoreState& state, PageList& pages, YarnTables& yarns, PageEmitter& emitter,
                 KnitRowPlanner& planner, StitchPasses& stitches, ColorPasses& colorPasses,
                 PassFrames& frames)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_emitter(emitter),
          m_planner(planner),
          m_stitches(stitches),
          m_colorPasses(colorPasses),
          m_frames(frames) {}
    IntarsiaRows(const IntarsiaRows&) = delete;
    IntarsiaRows& operator=(const IntarsiaRows&) = delete;

    // What the needles the tuck pattern passes over become.
    using ClearNeedle = void (*)(std::uint8_t& colour);

    std::array<std::uint8_t, IntarsiaYarnCapacity>& IntarsiaYarns() { return m_IntarsiaYarns; }
    std::span<const std::uint8_t> IntarsiaYarnList() const {
        return std::span(m_IntarsiaYarns).first(m_nIntarsiaYarnCount);
    }
    // 0 outside an intarsia block, 1 on its first row, 2 after.
    std::uint8_t IntarsiaStage() const { return m_nIntarsiaStage; }

    // The first and last needle of the real colours of a row: not 0, 16,
    // 255 or a marker colour; none when the row has none.
    static std::optional<NeedleSpan> GetKnitColorRange(std::span<const std::uint8_t> colours);
    // As GetKnitColorRange, with colour 16 counted.
    static std::optional<NeedleSpan> GetColorRange(std::span<const std::uint8_t> colours);
    // The row skips its pass (function line 3 item 1), or its real colours
    // span fewer than 4 needles.
    bool IsNarrowRow(std::uint32_t row) const;
    // Every colour is 0, 16 or 255; without `plainOnly` marker colours may
    // stand in it too, spanning fewer needles than the narrowest intarsia
    // span of the options.
    bool IsMarkerOnlyRow(std::span<const std::uint8_t> colours, bool plainOnly) const;
    // Every colour is 0, 255, a special stitch or a special transfer colour.
    static bool IsSpecialOnlyRow(std::span<const std::uint8_t> colours);
    // Whether the intarsia block ends with the current row, searching from
    // `row` upwards: a row that sets a weave mode, a yarn page or a yarn
    // table stops the search (and `row` stays on it), and the block goes on
    // only into a row of the same weave mode or of the same n-colour family.
    // A row on the way with function line 15 item 1 set ends the block when
    // its real colours overlap the current row's, unless it is plain,
    // special-only or narrow; running out of rows ends it too.
    // Throws 44 when the current row has no colour.
    bool IsIntarsiaBlockEnd(std::uint32_t& row) const;
    // Edge tuck modes 5 and 6 split the edge tuck over both beds.
    bool IsOption22Split() const;
    // The tuck code that holds a float at `needle`, on the bed its loop
    // stands on (for loops on both, the bed the needle's colour knits on):
    // a tuck for `TuckKind::Tuck`, a tuck knit otherwise, in the edge form
    // with `edge`; 0 for an empty needle. A split edge tuck goes on the
    // other bed and, where the colour knits one bed only, puts the column-0
    // colour that keeps the loop into the extra colours.
    std::uint8_t GetTuckCode(std::uint32_t needle, TuckKind kind, bool edge);
    // Where a row colour is a paired transfer colour, every colour of
    // `colours` there becomes it.
    static void KeepPairedTransferColors(std::span<std::uint8_t> colours,
                                         std::span<const std::uint8_t> rowColours);
    // The needles of row `row` that yarn `yarn` knits: a knit colour under
    // its intarsia colour, with `plainJacquardOnly` also no JQD value; none
    // when it knits none.
    std::optional<NeedleSpan> GetYarnAreaRange(std::uint8_t yarn, std::uint32_t row,
                                               bool plainJacquardOnly) const;
    // Float tucks for yarn `k` of the row's yarn list, walking from `from`
    // to the right (from `to` to the left without `fromLeft`) up to its
    // area, on every needle the float-tuck interval gives, counted from
    // the walk's start and shifted by the yarn's place in the list. Where
    // the yarn's carrier stands is known, the walk keeps on the carrier's
    // side of it (with `clamp`) or on the other. The walk's first needle
    // knits plain when nothing else is there.
    void InsertYarnTucks(std::size_t k, std::int64_t from, std::int64_t to, bool fromLeft,
                         bool clamp);
    // The edge tuck of yarn `k`'s area beside its first needle from `first`
    // (towards the left) or its last needle from `last`, when the needle
    // beside it is knitted by another yarn: a tuck knit (modes 1, 2) or a
    // tuck (3 to 6), beside the area or (even modes) one needle further
    // out with the needles around it cleared.
    void InsertEdgeTucks(std::size_t k, std::int64_t first, std::int64_t last, bool fromLeft);
    // Whether an area may leave its transfers and connect to the row's
    // common passes: always when no safe-needle count is set; otherwise not
    // when, from the area's first knitting needle (carrier on side 2) or
    // its last one (any other side) inwards, one of that many needles moves
    // its loop, or lands it on the bed the next row does not knit from.
    // Throws 3 for a carrier without a side and 38 for a loop moved off
    // the bed.
    bool IsIntarsiaSafe(std::span<const std::uint8_t> area, std::span<const std::uint8_t> next,
                        std::span<const std::uint8_t> connectFlags, std::uint8_t side) const;
    // The same for an area whose colours, within the pattern width, run from
    // the first to the last needle of `areaColours` (none for no colour).
    bool IsIntarsiaSafe(std::span<const std::uint8_t> area, std::optional<NeedleSpan> areaColours,
                        std::span<const std::uint8_t> next,
                        std::span<const std::uint8_t> connectFlags, std::uint8_t side) const;
    std::vector<std::uint8_t>& ExtraColors() { return m_pExtraColors; }
    std::vector<std::uint8_t>& WorkColors() { return m_pWorkColors; }
    // Knits a row of weave mode 81 with weave mode 2 = 2: its areas from
    // the left alternate between two groups knitted on one page, one with
    // the carriers of system 1, one with those of system 2, each carrier
    // brought in with a link stitch; an area too narrow for the carriers
    // beside it (the safe-needle count) waits two pages for a later batch.
    // Throws 16 for a yarn out of work, yarns on two sides or a stitch no
    // area knits, 17 for an intarsia colour that names no yarn, 45 for more
    // than 16 areas or 32 carrier records.
    void CompileRow181();
    // Knits a row of weave mode 81 with weave mode 2 = 3: all its areas in
    // one pass on the first system the page has free (a new page's first
    // when none is, or when the page holds a row on a system of its own),
    // each yarn with the partner of the row's yarn-pair table, from the
    // side the yarns stand on. Throws 26 for a yarn or partner out of work,
    // 62 for yarns or a yarn and its partner on two sides, 17 for an
    // intarsia colour that names no yarn, 45 for more than 32 records.
    void CompileRow182();
    // Knits an intarsia row (weave mode 81): each yarn of the intarsia row
    // in the order the carriage meets it knits its own area, with its float
    // and edge tucks; an area whose loops the next row would move too near
    // the carrier finishes its transfers at once, the rest after the last
    // yarn. A pass without stitch codes knits as one plain stitch pass.
    // Throws 16 when a pass cannot be generated, 17 for an intarsia colour
    // that names no yarn, 26 for a yarn or partner out of work, 62 for a
    // partner on the other side, and what the helpers throw.
    void CompileRowIntarsia();
    // 2 on machines that knit every second needle, else 1.
    std::int64_t IntarsiaNeedleStep() const;
    // The frame of the rows whose yarns come from the intarsia canvas: the
    // single transfers of the pass colours set aside, `knitAreas` when the
    // pass stitches (else one plain stitch pass, `plainPassError` when it
    // fails), then the moves, transfers back and connect step of the saved
    // colours, with the row's paired transfer colours kept over them when
    // asked.
    void KnitYarnAreaPass(std::uint32_t plainPassError, bool keepPairedTransfers,
                          const std::function<void(std::vector<std::uint8_t>&)>& knitAreas);
    // The yarn list: each yarn of the intarsia row once, in the order the
    // walk from the left (or the right) meets it, at most 38.
    void CollectIntarsiaYarns(bool fromLeft);
    // The partner yarn that knits with `yarn`, 0 for none.
    std::uint8_t IntarsiaPartner(std::uint8_t yarn) const;
    void ReverseIntarsiaYarns();
    // The spacing of compile option 24's tucks; none for other values.
    std::optional<FloatTuckSpacing> GetFloatTuckSpacing() const;
    // The tuck of edge tuck modes 1 and 2 (tuck knit) and 3 to 6 (tuck);
    // none for other modes.
    std::optional<TuckKind> GetEdgeTuckKind() const;
    // The edge tuck of compile option 22 from `edge` out, a needle every
    // `outwards`: on the first needle, or for the even modes on the second
    // with the first and third cleared. Needles off the bed are passed
    // over. The tuck's needle; none off the bed.
    std::optional<std::int64_t> PlaceEdgeTuck(std::span<std::uint8_t> colours, std::int64_t edge,
                                              std::int64_t outwards, ClearNeedle clear);
    // The edge tucks of a yarn coming from the left go to the left of its
    // area, and the other way under compile option 23.
    bool IsEdgeTuckTowardsLeft(bool fromLeft) const;
    // The single transfers the edge tucks left in the extra colours.
    void GenerateExtraColorsPass();
    // The frame's opening: the single transfers of the pass colours set
    // aside, then `knitAreas` when the pass stitches, else one plain stitch
    // pass (`plainPassError` when it fails). Gives the colours set aside.
    std::vector<std::uint8_t> KnitYarnAreas(
        std::uint32_t plainPassError,
        const std::function<void(std::vector<std::uint8_t>&)>& knitAreas);
    // The frame's closing: moves, transfers back and the connect step of
    // the colours set aside.
    void CloseYarnAreaPass(std::span<const std::uint8_t> coloursSaved);
    // Row `row` of the canvas in slot `slot`, over the pattern width; the
    // second form into `colours`, which keeps its room for the next row.
    std::vector<std::uint8_t> CanvasRow(std::size_t slot, std::uint32_t row) const;
    void CopyCanvasRow(std::size_t slot, std::uint32_t row,
                       std::vector<std::uint8_t>& colours) const;
    // The pass colours of the needles whose intarsia colour in `intarsia`
    // is `inArea`, 254 where the pass has none; 0 elsewhere. The second form
    // fills `area`.
    std::vector<std::uint8_t> YarnAreaColours(
        std::span<const std::uint8_t> intarsia,
        const std::function<bool(std::uint8_t)>& inArea) const;
    void FillYarnArea(std::span<const std::uint8_t> intarsia,
                      const std::function<bool(std::uint8_t)>& inArea,
                      std::vector<std::uint8_t>& area) const;
    // Throws 16 when a stitch of the pass lies where none of `areas` knits.
    void RequireStitchesKnitted(std::span<const std::vector<std::uint8_t>> areas) const;
    // Throws `notInWork` for a yarn or partner out of work (naming its
    // carrier column) and `otherSide` for a partner on the other side, or
    // with `oneSide` a yarn on another side than the first.
    void CheckYarnsAndPartners(std::span<const std::uint8_t> yarns, bool oneSide,
                               std::uint32_t notInWork, std::uint32_t otherSide) const;
    // The colours of `run`'s needles of its yarn into `colours`.
    void MarkRunColours(const YarnRun& run, std::span<const std::uint8_t> yarnOfNeedle,
                        std::vector<std::uint8_t>& colours) const;
    // The yarn of each needle of the intarsia row, 0 for none.
    std::vector<std::uint8_t> IntarsiaRowYarns() const;

private:
    // The marker and V-neck rows walk the same yarn list and colours.
    friend class MarkerRows;
    friend class VNeckRows;

    // The float tucks after the area: the walk runs the other way.
    void InsertYarnTucksBack(std::size_t k, std::int64_t from, std::int64_t to, bool fromLeft);
    // The colour whose stitch decides the bed of a tuck: the document's own
    // colour at the needle, else the first colour at it from the current
    // row on (downwards when the edge tucks go the other way).
    std::uint8_t TuckReferenceColor(std::uint32_t needle) const;
    std::uint8_t BedTuckCode(std::uint32_t needle, bool front, TuckKind kind, bool edge,
                             bool splitAlone);
    // Yarn `k` knits `needle` of the current row's area.
    bool IsYarnAreaNeedle(std::size_t k, std::int64_t needle) const;
    // Where yarn `k`'s carrier stands; none when it is not known.
    std::optional<std::int64_t> IntarsiaCarrierNeedle(std::size_t k) const;
    // What the yarns of one intarsia pass share.
    struct IntarsiaPass {
        bool blockEnds = false;
        // The row the block-end search stopped on.
        std::uint32_t nextRow = 0;
        NeedleSpan needles{};
        bool fromLeft = true;
        std::uint8_t firstYarnSide = 0;
        // The current yarn's area without its tucks, and from its first
        // needle to its last.
        std::vector<std::uint8_t> area;
        std::optional<NeedleSpan> areaSpan;
    };
    void ListIntarsiaYarns();
    // Throws 26 for a listed yarn or its partner out of work (naming its
    // carrier column) and 62 for a partner on the other side, or with
    // `oneSide` a yarn on another side than the first.
    void CheckIntarsiaYarns(bool oneSide) const;
    // Yarn `k`'s needles of the pass into the work colours and the pass's
    // area, from the runs the yarn list was collected from: its pass colour,
    // 254 where that is 0; 0 off the area.
    void TakeYarnArea(std::size_t k, IntarsiaPass& pass);
    // Puts the yarn that must knit first at the head of the list.
    void OrderIntarsiaYarns(IntarsiaPass& pass);
    void KnitIntarsiaArea(std::size_t k, IntarsiaPass& pass,
                          std::vector<std::uint8_t>& coloursSaved);
    void InsertFloatTucksBefore(std::size_t k, const IntarsiaPass& pass);
    void InsertFloatTucksAfter(std::size_t k, const IntarsiaPass& pass);
    void FinishAreaEarly(const IntarsiaPass& pass, std::vector<std::uint8_t>& coloursSaved);
    // The pass colour of `needle` as an area knits it: 254 for none.
    std::uint8_t AreaColourAt(std::uint32_t needle) const;
    void KnitAlternatingAreas();
    void RequireStitchesInRuns(std::span<const YarnRun> runs,
                               std::span<const std::uint8_t> yarnOfNeedle) const;
    void KnitRunBatch(std::span<const YarnRun> runs, std::span<const std::uint8_t> yarnOfNeedle,
                      const RunBatch& batch);
    std::vector<std::uint8_t> GroupColours(std::span<const YarnRun> runs,
                                           std::span<const std::uint8_t> yarnOfNeedle,
                                           std::uint32_t group,
                                           std::vector<std::uint8_t>& yarns) const;
    std::vector<std::uint32_t> GroupWalk() const;
    std::uint8_t FrontLinkColour() const;
    // The link colour of the bed `replaced` knits on.
    std::uint8_t LinkColour(std::uint8_t replaced) const;
    bool IsLinkColour(std::uint8_t colour) const;
    void LinkGroupAreas(std::vector<std::uint8_t>& colours, bool firstGroup) const;
    void MoveLinkFromPreviousRow(std::vector<std::uint8_t>& colours, std::uint32_t needle,
                                 std::uint32_t outer) const;
    void MoveLinkTowardsNextRow(std::vector<std::uint8_t>& colours, std::uint32_t needle,
                                std::int64_t stride) const;
    void KnitPairedAreas(std::span<const std::uint8_t> intarsia);
    int FirstFreeSystem();
    void AppendAreaRecords(std::span<const std::uint8_t> intarsia, std::uint8_t yarn, int system,
                           bool fromLeft, std::vector<tagIntarsiaTick>& records) const;
    void AppendCarrierRecords(std::span<const std::uint8_t> colours,
                              std::span<const std::uint8_t> yarns, int system,
                              std::vector<tagIntarsiaTick>& records) const;

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    PageEmitter& m_emitter;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    ColorPasses& m_colorPasses;
    PassFrames& m_frames;
    std::array<std::uint8_t, IntarsiaYarnCapacity> m_IntarsiaYarns{};
    std::uint8_t m_nIntarsiaYarnCount = 0;
    std::uint8_t m_nIntarsiaStage = 0;
    std::vector<std::uint8_t> m_pWorkColors;
    std::vector<std::uint8_t> m_pExtraColors;
    // The runs of the intarsia row the yarn list was last collected from.
    std::vector<ColourRun> m_intarsiaRuns;
};

}  // namespace compile
