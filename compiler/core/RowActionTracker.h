#pragma once

// Owns the reference page of the loop tracking, the bed shifts and the unpacked plans of both beds.
// The plan generators call AssembleRowActions; page emission reads the racking base.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/KeptPlan.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PageList.h"
#include "compiler/records/NeedleLoopTable.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace compile {

class VEK_EXPORT RowActionTracker {
public:
    // `core` holds the pages, their PAT lines, the loop tables and the carrier records.
    RowActionTracker(CoreState& state, PageList& pages) : m_state(state), m_pages(pages) {}
    RowActionTracker(const RowActionTracker&) = delete;
    RowActionTracker& operator=(const RowActionTracker&) = delete;

    // What system `system` (1-4; 0 does nothing) does on the current page to
    // the loops of both beds, its needle span and long spans, and where its
    // carriers travel. Throws 37 for a carrier another system has.
    void AssembleRowActions(int system);
    // First and last needle of the system's line on a bed whose code the
    // bed's select words take, merged into `first` and `last`.
    void GetPlanRangeOfSystem(const tagCntDataPage& page, int system, bool front,
                              std::int32_t& first, std::int32_t& last) const;
    // The needle the system's loop at `needle` came from, on either bed;
    // with none, the last needle for `right` and 0 otherwise.
    std::int32_t GetLoopOriginNeedle(int system, std::int32_t needle, bool right) const;
    // The racking base of a page in needles, negative to the left.
    static std::int32_t RackingBaseOffset(const tagCntDataPage& page);

private:
    // The action of a needle code on a bed: 0 none, 1 knit, 2 transfer,
    // 3 knit and hand a loop over, 4 cam action.
    static int ClassifyNeedleAction(bool camPath, std::uint16_t kindOrCam, bool otherSelect0,
                                    std::uint16_t otherCam, std::uint32_t yarnMask);
    // Carriers a and b keep the safety distance where both travel.
    bool CheckCarrierPair(int a, int b,
                          const std::array<tagCarrierPair, CntCarriers>& records) const;
    static bool CheckCarrierSpacing(int carrier);
    struct PageRacking {
        std::int32_t total = 0;  // needles, negative to the left
        std::int32_t mode = 0;
        bool baseToLeft = false;
    };
    PageRacking RackingOfPage(const tagCntDataPage& page, std::uint32_t row) const;
    // The bytes of PAT line `line` that hold the codes of needles within
    // the width; none for a line the compile does not hold.
    std::span<const std::uint8_t> PatLineWithinWidth(std::uint16_t line) const;
    // The plan kept for the bed of the system takes the codes of the bed's
    // line that its select words take, and becomes the bed's plan of the
    // page; the needles from the first to the last with a code, if any.
    std::optional<NeedleSpan> TakeSelectedPlan(int system, bool front, const tagBedSummary& bed);
    void UpdateReferencePage(int system);
    // The needles of each bed of a system from the first to the last that
    // its plan gives a code; none for a bed it gives none.
    struct BedSpans {
        std::optional<NeedleSpan> front;
        std::optional<NeedleSpan> back;
    };
    // Tracks the loops of the page's system and gives the needles of each
    // bed that the walk went over: no loop elsewhere is new on the page.
    BedSpans TrackLoops(int system, const tagSystemSummary& summary, const BedSpans& coded);
    // The action of each needle code on one bed of a system, and whether
    // the system carries yarn.
    struct BedActions {
        std::array<std::uint8_t, 16> ofCode{};
        bool withYarn = false;
    };
    static BedActions BedActionsOf(bool front, const tagSystemSummary& summary);
    // One bed of a system as the loop tracker walks it: the codes of its
    // plan within the width (none when the bed does nothing) and those it
    // may hold, whose code for
    // a needle stands `codeShift` needles on, the loop tables of both beds,
    // and the system and user row its new loops record.
    struct BedTrack {
        std::span<const std::uint8_t> codes;
        std::uint16_t taken;  // the codes `codes` may hold, a bit each
        std::int32_t codeShift;
        BedActions actions;
        tagNeedleLoopTable& own;
        tagNeedleLoopTable& facing;
        int system;
        std::int32_t userRow;
    };
    // The action of `code`, not 0, at `needle` within the width; `other` is
    // the needle facing it on the other bed.
    void TrackNeedleAction(const BedTrack& bed, std::uint8_t code, std::int32_t needle,
                           std::int32_t other);
    // Whether a bed of these actions moves loops to the other bed.
    static bool MovesLoopsAcross(const BedActions& actions);
    // The actions of needles `low` to `high` of a bed that moves no loops
    // across, as TrackNeedleAction would take them one by one.
    void TrackBedRuns(const BedTrack& bed, std::int64_t low, std::int64_t high);
    // The action that TrackBedRuns takes at needles `from` up to `to`
    // (excluded), within the width.
    static void TrackBedRun(const BedTrack& bed, std::size_t from, std::size_t to,
                            std::uint8_t action);
    // The steps of the loop tracker's walk over a page: step i meets front
    // needle NeedleOfStep(i) and the back needle OtherOfNeedle of it; the
    // walk runs from step `from` to step `to`.
    struct LoopSteps {
        std::int32_t width = 0;
        std::int32_t distance = 0;  // the racking in needles
        std::int32_t leftExtra = 0;
        bool left = false;  // the racking base lies to the left
        bool evenPage = false;
        std::int32_t from = 0;
        std::int32_t to = -1;

        // The steps run against the needles on even pages. Its own
        // inverse, so also the step of a needle.
        std::int64_t NeedleOfStep(std::int64_t step) const {
            return evenPage ? std::int64_t{width} - 1 - step : step;
        }
        std::int64_t OtherOfNeedle(std::int64_t needle) const {
            return left ? needle - distance - leftExtra : needle + distance;
        }
        std::int64_t NeedleOfOther(std::int64_t other) const {
            return left ? other + distance + leftExtra : other - distance;
        }
    };
    // Allocates the loop tables to the width and opens their next row.
    void StartLoopRow();
    // The steps of the system under the page's racking that cover the codes
    // of both beds.
    LoopSteps LoopStepsOf(int system, const BedSpans& coded) const;
    // A bed of the system as the loop tracker walks it; `works`: its plan
    // selects a code.
    BedTrack BedTrackOf(bool front, int system, const tagSystemSummary& summary, bool works) const;
    void TrackBedsByRuns(const LoopSteps& steps, const BedTrack& front, const BedTrack& back);
    void TrackStepByStep(const LoopSteps& steps, const BedTrack& front, const BedTrack& back);
    // The action of the code at `needle` of a bed, if it has one.
    void TrackCodedNeedle(const BedTrack& bed, std::int32_t needle, std::int32_t other);
    // Marks the page overlapping where a step worked both its needles.
    void MarkOverlap(const LoopSteps& steps);
    static BedSpans WalkedSpans(const LoopSteps& steps);
    // `walked`: where the loop tracking may have made or moved loops.
    void MarkLongSpans(int system, const BedSpans& walked);
    void RecordCarrierTravel(int system, std::uint32_t yarnMask, std::int32_t first,
                             std::int32_t last);
    std::optional<std::pair<std::int32_t, std::int32_t>> CarrierTicks(int system,
                                                                      int carrier) const;

    CoreState& m_state;
    PageList& m_pages;
    std::uint32_t m_nReferencePage = 0;
    std::int32_t m_nFrontShift = 0;
    std::int32_t m_nBackShift = 0;
    // The plans kept for each bed of each system, front first, and those
    // of the system being tracked.
    std::array<std::array<KeptPlan, 2>, CntMaxSystems> m_keptPlans;
    std::span<const std::uint8_t> m_frontPlan;
    std::span<const std::uint8_t> m_backPlan;
    // What TrackBedRuns makes of the code of each needle it walks: the
    // action the needle takes, or the state of the loop it makes.
    std::vector<std::uint8_t> m_bedRow;
    // What each needle holds, for the long-span mark.
    std::vector<std::uint8_t> m_holding;
};

}  // namespace compile
