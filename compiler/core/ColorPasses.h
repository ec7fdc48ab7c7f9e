#pragma once

// Owns the colour passes of a row: the colour, yarn-plan and intarsia generators and their dispatch
// over the systems of the current page. The row kinds call them in their pass order.

#include "compiler/core/ColorPassRow.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnTables.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT ColorPasses {
public:
    ColorPasses(CoreState& state, PageList& pages, YarnTables& yarns, PageEmitter& emitter,
                RowActionTracker& rowActions, KnitRowPlanner& planner, StitchPasses& stitches)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_emitter(emitter),
          m_rowActions(rowActions),
          m_planner(planner),
          m_stitches(stitches) {}
    ColorPasses(const ColorPasses&) = delete;
    ColorPasses& operator=(const ColorPasses&) = delete;

    // One pass step of an n-colours row on its way into the systems of the
    // current page.
    struct ColorPassPlacement {
        tagYarnArrayEntry* yarnEntry = nullptr;
        std::uint16_t frontLine = 0;
        std::uint16_t backLine = 0;
        std::uint16_t passFlags = 0;
        bool doubleBed = false;  // some needle acts on both beds
        bool line21 = false;
        int systems = 0;
    };
    // What one bed of a system does for a code: knit, or cam code 1 to 3.
    struct ColorBedAction {
        bool acts = false;
        std::uint16_t cam = 0;  // 0 for knit
        std::uint16_t bit = 0;  // the select bit
    };
    // A code of a pass step, at the leftmost needle it stands on.
    struct ColorPassCode {
        std::int32_t needle = 0;
        ColorBedAction front;
        ColorBedAction back;
    };
    // One pass of a yarn and its partner, or of a list of yarns, on its way
    // into a system of the current page.
    struct YarnPassPlacement {
        std::uint16_t patLine = 0;
        bool acts = false;       // a coded needle stitches
        bool plainKnit = false;  // a coded needle knits or tucks on both beds
        bool line21 = false;     // asked for a plain-knit pass only, which reads it
        // The pass's yarn and partner (intarsia), or its first yarn.
        std::uint8_t yarn = 0;
        std::uint8_t partner = 0;
        // An intarsia pass moves its yarns across when it opens a system.
        bool togglesOnOpen = false;
        std::optional<std::uint16_t> sideMark;
        std::uint32_t carriers = 0;
        int systems = 0;
    };
    // The PAT line of a yarn pass and the needles from `from` up to `to`
    // (excluded) outside which it holds no code: the walks over the pass
    // look there only, as an intarsia pass colours its yarn's area alone.
    struct YarnPassPlan {
        std::span<const std::uint8_t> line;
        std::size_t from = 0;
        std::size_t to = 0;
    };

    // Number the colours of a pass that stitch into the needle codes of one
    // PAT line (colours 1 to 3 their own, 16, 242 and 255 code 15, the
    // primary stitch colours first, then 4 to 10 and the shared 13 and 14),
    // append it and hand it to the intarsia, V-neck or yarn-plan generator.
    // A partner equal to the yarn is none. Always true. Throws 49 when
    // colours that act differently would share a code, and what the
    // generators throw; any other fault becomes 53.
    bool GenerateIntarsiaPass(std::uint8_t yarn, std::uint8_t partner,
                              std::span<const std::uint8_t> colours, std::uint16_t sideMark);
    bool GenerateVNeckPass(std::span<const std::uint8_t> colours,
                           std::span<const tagIntarsiaTick> ticks, std::uint8_t yarnA,
                           std::uint8_t yarnB);
    bool GenerateYarnPlanPass(std::span<const std::uint8_t> colours,
                              std::span<const tagIntarsiaTick> ticks,
                              std::span<const std::uint8_t> yarns,
                              std::span<const std::uint8_t> partners = {});
    // Places the needle codes of one intarsia or V-neck side pass (PAT line
    // `patLine`) on one system of the current page: system 1 first, a later
    // one only without a fixed system. A system opened for the pass takes
    // the carriers of `yarn` and `partner` (0 = none), which must stand on
    // the side the page starts from and move across; else the pass goes to
    // system 1 of the next page, or of the page after it. `sideMark` (0, or
    // 1 and 2 for the sides of a V-neck) goes into each system that takes a
    // code, and the page counts its carriers by passes. A pass without
    // stitches only takes its PAT line, on the first system without one.
    // Always true. Throws 2 for a machine of other than 1 to 4 systems, 5
    // when the yarns stand wrong on two new pages, 17 for a yarn above 32,
    // 20 for a cam conflict; any other fault becomes 53.
    bool GenerateIntarsiaActions(std::uint8_t yarn, std::uint8_t partner,
                                 std::span<const std::uint8_t> colours, const YarnPassPlan& plan,
                                 std::uint16_t patLine, std::uint16_t sideMark);
    // Places the needle codes of a pass knitted by the yarns of `yarns`
    // (entries 0 passed over) and, with a `partners` table, their partners,
    // on one system of the current page: tried as for an intarsia pass, or
    // system 1 of a new page whose direction suits the first yarn. The
    // system carries all of them, they move across, and their tick records
    // go into the page. A pass without stitches only takes its PAT line.
    // Always true. Throws 2 for a machine of other than 1 to 4 systems, 16
    // for a yarn that stands on neither side, 17 for one above 32, 20 for a
    // cam conflict, 45 for a 33rd tick record on the page; any other fault
    // becomes 53.
    bool GenerateYarnPlanActions(std::span<const std::uint8_t> colours, const YarnPassPlan& plan,
                                 std::span<const tagIntarsiaTick> ticks,
                                 std::span<const std::uint8_t> yarns, std::uint16_t patLine,
                                 std::span<const std::uint8_t> partners = {});
    // The same for a V-neck pass knitted by the pair `yarnA`, `yarnB` (0 =
    // none): the pair must stand on the side the page starts from to open a
    // system and crosses then, else the pass goes to system 1 of the next
    // page, or of the page after it, and fails with 5.
    bool GenerateVNeckActions(std::span<const std::uint8_t> colours, const YarnPassPlan& plan,
                              std::span<const tagIntarsiaTick> ticks, std::uint8_t yarnA,
                              std::uint8_t yarnB, std::uint16_t patLine);
    // Copies the tick records of the yarns of `yarns` (and partners) that
    // `system` carries to the end of the current page's tick records, and
    // closes the list. Throws 2 for system 0, 45 past 32 records.
    void CheckIntarsiaTick(std::span<const tagIntarsiaTick> ticks, int system,
                           std::span<const std::uint8_t> yarns,
                           std::span<const std::uint8_t> partners);
    // The tick records the current page holds, 0 to 32.
    std::size_t CountLoopEntries() const;
    // Builds the front and back plans of pass step `step` of an n-colours
    // row (weave modes 21 to 71): the backing stitches of the needles'
    // weave-mode-2 values, the face stitches of `stepNeedleColors`, tie-ins
    // in long floats, backing at isolated needles, the background mode when
    // nothing knits, and knit marks at the outermost needles. With both out
    // plans given they receive the plans; otherwise the plans, merged into
    // one when the beds never clash, are appended to the PAT lines and
    // placed on the page. Always true. Throws 15 for a row of fewer than 2
    // or more than 20 steps or a three-colour pattern in a row of other
    // than 3, and what the generators throw; any other fault becomes 53.
    bool GenerateSystemColorsPass(tagYarnArrayEntry& yarnEntry, const tagColorPassRow& row,
                                  std::span<const std::uint8_t> stepNeedleColors,
                                  std::uint32_t step, std::uint16_t passFlags,
                                  std::span<std::uint8_t> outFrontPlan = {},
                                  std::span<std::uint8_t> outBackPlan = {});
    // The same for a row whose shared plans `rowPlans` were made by
    // PlanColorPassRow, so that its steps do not each make them again.
    bool GenerateSystemColorsPass(tagYarnArrayEntry& yarnEntry, const tagColorPassRow& row,
                                  const tagColorPassRowPlans& rowPlans,
                                  std::span<const std::uint8_t> stepNeedleColors,
                                  std::uint32_t step, std::uint16_t passFlags,
                                  std::span<std::uint8_t> outFrontPlan = {},
                                  std::span<std::uint8_t> outBackPlan = {});
    // What every pass step of `row` starts from. Any fault that is no
    // compile error becomes 53.
    tagColorPassRowPlans PlanColorPassRow(const tagColorPassRow& row) const;
    // The same, kept until the next call: the rows of a jacquard often
    // repeat, and a row whose pass colours, intarsia and weave-mode-2 bytes,
    // weave mode 2 and backing options are those of the row before gets its
    // plans again. The colour actions come from one of those options, so a
    // core that compiles again with other actions builds the plans anew.
    const tagColorPassRowPlans& PlanRepeatedColorPassRow(const tagColorPassRow& row);
    // Merges the plans when every needle's back code may stand beside its
    // front code (knit by knit, tuck by tuck, or one bed alone); false, with
    // `combinedPlan` untouched, otherwise.
    bool CombineBedPlans(std::span<const std::uint8_t> frontPlan,
                         std::span<const std::uint8_t> backPlan,
                         std::span<std::uint8_t> combinedPlan) const;
    // The tie-ins of the float over needles runStart to runEnd - 1, on the
    // step's grid from `firstNeedle` or centred in the run (option 7).
    void PlaceFloatTieIns(const tagColorPassRow& row, std::span<std::uint8_t> frontPlan,
                          std::span<std::uint8_t> backPlan, std::int32_t runStart,
                          std::int32_t runEnd, std::int32_t firstNeedle,
                          std::int32_t& tieInCounter) const;
    // One tie-in stitch at `needle` by the tuck mode (option 2); the counter
    // moves on whether or not a stitch was written.
    void PlaceTieInStitch(const tagColorPassRow& row, std::span<std::uint8_t> frontPlan,
                          std::span<std::uint8_t> backPlan, std::int32_t needle,
                          std::int32_t& tieInCounter) const;
    // Places one pass step of an n-colours row: the needle codes of its
    // front and back plans (PAT lines `patLine` and `patLine + 1`), each
    // code once at its leftmost needle, on a system of the current page
    // that may take it, the yarns of `yarnEntry` moving across with the
    // system that starts the pass. Without compile option 9 only the
    // entry's system is tried; with it any system may take the pass, and a
    // pass moved to a new page goes to system 1 (the entry's system byte
    // becomes 1). A pass without codes only takes its PAT lines, on the
    // first system without one. Consumes both plans; always true. Throws 2
    // for a machine of other than 1 to 4 systems or a new page's system the
    // machine lacks, 3 when the yarns stand wrong on two new pages, 20 for
    // a cam conflict.
    bool GenerateSystemColorActions(tagYarnArrayEntry& yarnEntry, std::span<std::uint8_t> frontPlan,
                                    std::span<std::uint8_t> backPlan, std::uint16_t patLine,
                                    std::uint16_t passFlags);
    // The same for a pass whose two plans were merged into `combinedPlan`,
    // the one PAT line `patLine` of both beds: a code is handled once per
    // combined code it stands over, and a needle that acts on both beds
    // selects its combined code on both.
    bool GenerateSystemColorActionsEx(tagYarnArrayEntry& yarnEntry,
                                      std::span<std::uint8_t> frontPlan,
                                      std::span<std::uint8_t> backPlan,
                                      std::span<const std::uint8_t> combinedPlan,
                                      std::uint16_t patLine, std::uint16_t passFlags);

private:
    // What a plan code does on its bed; a code outside the bed's table
    // does nothing.
    static ColorBedAction ColorBedActionOf(std::uint8_t code, bool front);
    // The plan is the PAT line appended, which the list keeps.
    YarnPassPlan NumberYarnPassColors(std::span<const std::uint8_t> colours);
    YarnPassPlacement SurveyYarnPass(std::span<const std::uint8_t> colours,
                                     const YarnPassPlan& plan, std::uint16_t patLine) const;
    // Gives the system that took the codes.
    int PlaceYarnPassCodes(std::span<const std::uint8_t> colours, const YarnPassPlan& plan,
                           YarnPassPlacement& placement);
    int PlaceYarnPassCodeOnPage(const StitchPasses::StitchCode& code,
                                const YarnPassPlacement& placement);
    int StartYarnPassOnNextPage(const YarnPassPlacement& placement);
    bool MayTakeYarnPass(int system, const YarnPassPlacement& placement) const;
    void PlaceYarnPassCode(int system, const StitchPasses::StitchCode& code,
                           const YarnPassPlacement& placement, bool open);
    void CopyYarnTicks(std::span<const tagIntarsiaTick> ticks, int system, std::uint8_t yarn,
                       std::size_t& position);
    // The steps of building one pass step's plans, in order.
    void BuildBackingStitches(const tagColorPassStep& step,
                              const std::array<bool, 256>& backingValues,
                              std::span<std::uint8_t> frontPlan,
                              std::span<std::uint8_t> backPlan) const;
    void PlaceFaceStitches(std::span<const std::uint8_t> stepNeedleColors,
                           std::span<std::uint8_t> frontPlan,
                           std::span<std::uint8_t> backPlan) const;
    void MarkIntarsiaKnitNeedles(const tagColorPassRow& row,
                                 std::span<std::uint8_t> backPlan) const;
    void ClearCoveredTieInMarks(std::span<std::uint8_t> tieInMarks,
                                std::span<const std::uint8_t> frontPlan,
                                std::span<const std::uint8_t> backPlan) const;
    void PlaceRowTieIns(const tagColorPassRow& row, std::uint32_t step,
                        std::span<std::uint8_t> frontPlan, std::span<std::uint8_t> backPlan) const;
    void PlaceIsolatedBacking(const tagColorPassStep& step, std::span<std::uint8_t> frontPlan,
                              std::span<std::uint8_t> backPlan) const;
    void PlaceBackgroundMode(const tagColorPassStep& step, std::span<std::uint8_t> backPlan) const;
    void MarkEdgeNeedles(const tagColorPassStep& step, std::span<std::uint8_t> frontPlan,
                         std::span<std::uint8_t> backPlan) const;
    bool GenerateColorPass(tagYarnArrayEntry& yarnEntry, std::span<std::uint8_t> frontPlan,
                           std::span<std::uint8_t> backPlan,
                           std::span<const std::uint8_t> combinedPlan, std::uint16_t patLine,
                           std::uint16_t passFlags);
    // The system that took the code, 0 for none.
    int PlaceColorCodeOnPage(const ColorPassCode& code, const ColorPassPlacement& placement);
    int StartColorCodeOnNextPage(const ColorPassCode& code, const ColorPassPlacement& placement);
    bool MayTakeColorPass(int system, const ColorPassPlacement& placement) const;
    void PlaceColorCode(int system, const ColorPassCode& code, const ColorPassPlacement& placement,
                        bool start);

    // The options that the backing builds and the colour actions read, a
    // bit each.
    std::uint32_t BackingOptions() const;

    // The last row's plans and what they were made from.
    struct LastRowPlans {
        std::vector<std::uint8_t> passColours;
        std::vector<std::uint8_t> intarsiaColours;
        std::vector<std::uint8_t> mode2Colours;
        std::uint8_t weaveMode2 = 0;
        std::uint32_t options = 0;
        std::optional<tagColorPassRowPlans> plans;
    };

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    PageEmitter& m_emitter;
    RowActionTracker& m_rowActions;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    // The runs NumberYarnPassColors finds, kept from pass to pass so that
    // their room is taken once.
    std::vector<ColourRun> m_stitchingRuns;
    LastRowPlans m_lastRowPlans;
};

}  // namespace compile
