#pragma once

// Owns the carrier records of the last marker yarn-plan pass and the count of the marker run.
// The structure rows call its steps; the carrier records and the count are read by nobody else.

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
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/PlainRows.h"
#include "compiler/rows/TuckColors.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace compile {

class IntarsiaRows;
class ColorRows;

class VEK_EXPORT MarkerRows {
public:
    // `core` holds the row, its pass colours, the yarns and the pages;
    // `colours` the set-up and repeat count the marker runs count with.
    // `intarsia` the yarn list of the intarsia row.
    MarkerRows(CoreState& state, PageList& pages, YarnTables& yarns, ColorRows& colours,
               IntarsiaRows& intarsia, PageEmitter& emitter, KnitRowPlanner& planner,
               StitchPasses& stitches, ColorPasses& colorPasses, PassFrames& frames,
               PlainRows& plain)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_colours(colours),
          m_intarsia(intarsia),
          m_emitter(emitter),
          m_planner(planner),
          m_stitches(stitches),
          m_colorPasses(colorPasses),
          m_frames(frames),
          m_plain(plain) {}
    MarkerRows(const MarkerRows&) = delete;
    MarkerRows& operator=(const MarkerRows&) = delete;

    // The steps of a structure row (weave mode 101) that hold its marker
    // colours (243, 253 and 254) with tucks. "The yarn" of 131 and 132 is
    // the first yarn of the row's first pair.
    // Weave mode 2 = 131: the marker codes and the edge tuck of the row in
    // one stitch pass with the row's yarns. Throws 16 for a yarn of the row
    // out of work or two yarns of a pair on different sides.
    void StructureMarkerStitch();
    // Weave mode 2 = 132: as 131 between the row's single transfers and its
    // moves, transfers back and connect step.
    void StructureMarkerRow();
    // Weave mode 2 = 133: every yarn of the intarsia row knits its area,
    // with its edge tuck and marker codes, in one yarn-plan pass that the
    // carrier records of the areas' ends steer. Throws 16 for a yarn out of
    // work, 17 for an intarsia colour that names no yarn, 45 for more
    // carrier records than a page holds, 62 for a partner out of work or a
    // yarn or partner on another side than the first yarn.
    void StructureIntarsiaPlan();
    // Weave modes 2 = 134 and 143: 133 between the row's single transfers
    // and its moves, transfers back and connect step.
    void StructureIntarsiaRow();

    // The weave mode 2 that a marker run counts its rows by: 121 for 121 to
    // 127, 131 for 131 to 139, 141 for 142 and 143, any other itself.
    static std::uint8_t GetColorGroupBase(std::uint8_t weaveMode2);
    // One tuck in every marker run of `colours` at least compile option 28
    // long, the rest of the run 16 in `out`: the run's tuck needle lies
    // option 28 + 1 needles (twice that with 1x1 conversion) plus the
    // rows of the run so far, counted modulo option 28, in from the run's
    // end on the yarn's side (its start for a yarn not on side 1), and
    // takes GetLoopMarkerCode(k, ...). Shorter runs become 16. `colours`
    // may be `out`.
    void MarkerRunCodes(std::size_t k, std::uint8_t yarn, std::span<const std::uint8_t> colours,
                        std::span<std::uint8_t> out);
    // The edge-tuck marks (252) of `from` to `to` become edge tucks; then,
    // when a marker colour lies there, compile option 24 tucks the marker
    // needles of the non-zero colours from there on, walking from the
    // yarn's side: every interval-th needle of the run's row phase (one
    // needle a run for 19), the walk's far end of the area taking the end
    // code under option 25, and its first needle knitting plain.
    void MarkerCodes(std::uint8_t yarn, std::span<std::uint8_t> colours, std::uint32_t from,
                     std::uint32_t to);
    void MarkerCodesAll(std::uint8_t yarn, std::span<std::uint8_t> colours);
    // The edge tuck of compile option 22 beside the outermost real colour
    // of `colours` (not 0, 16 or a marker) on the yarn's side, the other
    // side under option 23: the tuck on the needle beyond it or, for the
    // even modes, on the second with the first and third knitting plain.
    // An edge-tuck mark there is tucked itself, and 255 takes none.
    void EdgeTuck(std::uint8_t yarn, std::span<std::uint8_t> colours);
    // As EdgeTuck for `mode` 0; for another mode (function line 14 item 4)
    // the tuck lies `mode` % 10 times as far out (none for 0), and the
    // needle mode / 10 - 1 steps out (three times that for the even modes
    // of option 22) knits plain when it is empty, 255 or a marker.
    void EdgeTuckByMode(std::uint8_t yarn, std::span<std::uint8_t> colours, std::uint8_t mode);
    // The edge tuck of compile option 22 beside the area's first real
    // colour from its first needle (yarn from the left) or its last one,
    // the other way under option 23; the area then reaches the tuck.
    void ExtendAreaEdgeTuck(bool fromLeft, std::span<std::uint8_t> colours, NeedleSpan& area);
    // 0 when `needle`'s colour is no marker; else, by the needle's loops,
    // for k > 0 111 (front loop), 112 (back loop) or 16 (none), and for
    // k = 0 the single transfers 100 and 110, or 0.
    std::uint8_t GetLoopMarkerCode(std::size_t k, std::span<const std::uint8_t> colours,
                                   std::uint32_t needle) const;
    // The code at the end needle of a marker run of colour `marker`, by the
    // needle's loops and compile options 8, 24 and 25; 16 without a loop or
    // for a colour that is no marker.
    std::uint8_t GetMarkerCode(std::uint8_t marker, std::uint32_t needle) const;
    // The code at a chosen needle of a marker run: under option 25 with a
    // tuck-knit interval (option 24 1 to 9), 243 takes the edge tuck knit
    // of its loop, the other markers alternate between the tucks of the
    // loop and of option 8 and 25 (0 where none fits); else GetTuckCode.
    std::uint8_t GetAlternateMarkerCode(std::uint8_t marker, std::uint32_t needle, TuckKind kind);
    // The carrier records of the last yarn-plan pass of weave mode 2 = 133.
    std::span<const tagIntarsiaTick> CarrierPositions() const {
        return std::span(m_CarrierPos).first(m_nCarrierPosCount);
    }
    std::uint32_t AlternateCounter() const { return m_nAlternateCounter; }

private:
    // An edge-tuck mark (252) at `needle` becomes the edge tuck of
    // compile option 22; false for another colour.
    bool TuckEdgeMark(std::span<std::uint8_t> colours, std::int64_t needle);
    // The first needle from `start` on by `by` that an edge tuck stands
    // beside: a colour not 0, 16 or a marker. None when there is none, or
    // it is 255 or an edge-tuck mark, which becomes its tuck.
    std::optional<std::int64_t> FindEdgeToTuck(std::span<std::uint8_t> colours, std::int64_t start,
                                               std::int64_t by);
    // The needle EdgeTuck tucks beside, and with `outwards` the way out.
    std::optional<std::int64_t> FindRowTuckEdge(std::uint8_t yarn, std::span<std::uint8_t> colours,
                                                std::int64_t& outwards);
    // The tuck needle of the marker run from `start` to `end`, counting
    // the run's row; none for a run shorter than compile option 28 or a
    // needle that falls outside it.
    std::optional<std::size_t> MarkerRunTuckNeedle(std::uint8_t yarn, std::size_t start,
                                                   std::size_t end);
    // `from` to `to` of `colours`, cut to its end.
    static std::span<std::uint8_t> AreaOf(std::span<std::uint8_t> colours, std::uint32_t from,
                                          std::uint32_t to);
    void WalkMarkerNeedles(std::uint8_t yarn, std::span<std::uint8_t> colours, std::uint32_t from,
                           std::uint32_t to, const FloatTuckSpacing& spacing);
    // Yarn `yarn`'s carrier stands on side 1; false for no yarn.
    bool IsYarnOnFirstSide(std::uint8_t yarn) const;
    // The run of marker rows goes on: its row count grows on a new row or
    // yarn of the same weave-mode group and starts again on another.
    void CountMarkerRun(std::uint8_t yarn);
    // The yarn test, run codes, edge tuck and marker codes of 131 and 132.
    void PrepareMarkerStitchPass();
    void CheckStructureYarns() const;
    // The carrier records and tucks of yarn `k`'s area.
    void PlaceStructureArea(std::size_t k, bool fromLeft);
    void AddCarrierPosition(std::uint8_t yarn, bool entry, std::uint32_t needle);

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    ColorRows& m_colours;
    IntarsiaRows& m_intarsia;
    PageEmitter& m_emitter;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    ColorPasses& m_colorPasses;
    PassFrames& m_frames;
    PlainRows& m_plain;
    std::array<tagIntarsiaTick, RowTickRecords> m_CarrierPos{};
    std::size_t m_nCarrierPosCount = 0;
    // The last marker row: its user row and yarn; the alternate codes it
    // has given.
    int m_nMarkerRow = 0;
    std::uint8_t m_nMarkerYarn = 0;
    std::uint32_t m_nAlternateCounter = 0;
};

}  // namespace compile
