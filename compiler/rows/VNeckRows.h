#pragma once

// Owns which half of a V-neck is held back a row and whether the last pass knitted one half only.
// The row handler calls its three row kinds; nobody else reads that state.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/PassFrames.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnTables.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace compile {

class IntarsiaRows;
struct YarnRun;

class VEK_EXPORT VNeckRows {
public:
    // `core` holds the row, its pass colours, the yarns and the pages.
    // `intarsia` the yarn list and area passes of the intarsia row.
    VNeckRows(CoreState& state, PageList& pages, YarnTables& yarns, IntarsiaRows& intarsia,
              PageEmitter& emitter, KnitRowPlanner& planner, StitchPasses& stitches,
              ColorPasses& colorPasses, PassFrames& frames)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_intarsia(intarsia),
          m_emitter(emitter),
          m_planner(planner),
          m_stitches(stitches),
          m_colorPasses(colorPasses),
          m_frames(frames) {}
    VNeckRows(const VNeckRows&) = delete;
    VNeckRows& operator=(const VNeckRows&) = delete;

    // Knits a V-neck row (weave mode 91, weave mode 2 = 1): the first yarn
    // met from needle 0 knits the first half, the other yarn the second.
    // Halves more than the V-neck safe-needle count apart knit in one pass
    // with the intarsia generator, closer ones as two needle ranges. While
    // the two yarns stand on different sides one half is held back a row,
    // knitting the row before; it catches up on a page of its own at the
    // last V-neck row. Throws 27 for a third yarn, 28 unless both yarns are
    // yarns 1 to 8, 17 for a yarn or partner out of work, 24 for a partner
    // on the other side, 29 when a pass without stitches fails, 16 for a
    // stitch of the one-pass branch outside both halves, and what the range
    // compiles throw.
    void CompileRow91();
    // Knits needles `first` (0 or more) to `last` (none below `first`) of the
    // pass with `yarn` and its partner in one stitch pass marked with
    // `half` (1 or 2), with its single transfers, moves and connect step.
    // Throws 16 when the stitches cannot be generated.
    void CompileVNeckRange(std::uint8_t yarn, std::int64_t first, std::int64_t last, int half);
    // Knits a V-neck row of weave mode 2 = 2: each pass knits both halves
    // with the pair of yarns that stands where the page starts, the main
    // yarns on system 1 or the alternate ones (function line 14 items 3 and
    // 4, or the partners of the main yarns when only item 3 is set) on
    // system 2, the carrier records of all passes of a page in one list.
    // Throws 27 for a third yarn, 16 for a yarn that is not one of yarns 1
    // to 8 or is out of work, halves that are not two stretches or a stitch
    // outside them, 62 for a pair on two sides, 29 when a pass without
    // stitches fails, 45 for more records than a page holds.
    void CompileRow191();
    // Knits a V-neck row on a fixed system: halves more than the V-neck
    // safe-needle count apart as the runs at both ends of the row, each with
    // its yarn and partner, in one pass on system 1 of a page where it is
    // free; closer ones as two needle ranges. Throws 16 for a yarn out of
    // work, yarns on two sides or a stitch outside both runs, 62 for a
    // partner out of work or partners on two sides, 5 when the halves cannot
    // be told apart, and what the range compiles throw.
    void CompileRow192();

private:
    // The two yarns of a V-neck row: the first one met from needle 0 knits
    // half 1, the other half 2.
    struct VNeckYarns {
        std::uint8_t first = 0;
        std::uint8_t second = 0;

        std::uint8_t OfHalf(int half) const { return half == 1 ? first : second; }
    };
    // Where the first half ends and the second begins; -1 when not found.
    struct VNeckSplit {
        std::int64_t firstEnd = -1;
        std::int64_t secondStart = -1;
    };

    // Throws 27 for a third yarn in the intarsia row.
    VNeckYarns FindVNeckYarns() const;
    void CheckVNeckYarns(const VNeckYarns& yarns) const;
    void HoldBackVNeckHalf(const VNeckYarns& yarns);
    void KnitVNeckSplit(const VNeckYarns& yarns);
    VNeckSplit FindVNeckSplit(const VNeckYarns& yarns) const;
    bool AreVNeckHalvesApart(const VNeckSplit& split) const;
    // The two range compiles: the first half first when its yarn stands on
    // the right, else last.
    void CompileVNeckRanges(const VNeckYarns& yarns, std::int64_t secondStart);
    void KnitVNeckInOnePass(const VNeckYarns& yarns);
    void KnitVNeckHalves(const VNeckYarns& yarns);
    // Half `half`'s area colours; the half held back knits the row before.
    std::vector<std::uint8_t> VNeckHalfColours(const VNeckYarns& yarns, int half) const;
    void ConnectVNeckPass(const VNeckYarns& yarns, std::span<const std::uint8_t> coloursSaved);
    bool IsVNeckSectionEnd() const;
    void CatchUpVNeckHalf(const VNeckYarns& yarns);

    void KnitVNeckPairs();
    // The alternate yarns of function line 14 items 3 and 4, or the
    // partners of the main yarns when only item 3 is set.
    VNeckYarns FindAlternateYarns(const VNeckYarns& mains);
    void CheckVNeckPairs(const VNeckYarns& mains, const VNeckYarns& alternates) const;
    // Where the carriage enters and leaves each of the two marked stretches
    // of `area`; throws 16 unless there are two.
    std::array<std::uint32_t, 4> VNeckStretchBounds(std::span<const std::uint8_t> area) const;
    void AppendVNeckPairRecords(const VNeckYarns& pair, int system,
                                const std::array<std::uint32_t, 4>& bounds);

    // False when the halves went to range compiles, which close the pass.
    bool KnitVNeckOnFixedSystem();
    void CheckFixedSystemYarns() const;
    VNeckSplit FindFixedSystemSplit(std::span<const std::uint8_t> yarnOfNeedle) const;
    void KnitVNeckEndRuns(std::span<const std::uint8_t> yarnOfNeedle);
    // The runs of equal yarn at both ends of the row, each from where the
    // carriage enters it.
    std::array<YarnRun, 2> VNeckEndRuns(std::span<const std::uint8_t> yarnOfNeedle) const;

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    IntarsiaRows& m_intarsia;
    PageEmitter& m_emitter;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    ColorPasses& m_colorPasses;
    PassFrames& m_frames;
    // Set when the last V-neck pass knitted one half only.
    bool m_bVNeckSplit = false;
    // The half held back a row: 1, 2, or 0 for none.
    int m_nVNeckSide = 0;
    // Canvas rows while the held-back half is worked out, kept from row to
    // row, and a row of no colours.
    std::vector<std::uint8_t> m_intarsiaRow;
    std::vector<std::uint8_t> m_otherIntarsiaRow;
    std::vector<std::uint8_t> m_knitRow;
    std::vector<std::uint8_t> m_noColours;
};

}  // namespace compile
