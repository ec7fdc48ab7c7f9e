#pragma once

// Owns what the current row pass is planned with: its colours, weave mode and split mode, and
// the tests, plans and placements that put its PAT lines on the systems of the current page.
// The row kinds and the stitch passes ask it; the driver prepares each row through it.

#include "compiler/core/ColorPassRow.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/core/YarnArrayEntry.h"
#include "compiler/core/YarnTables.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

// How the plan generator finds the bed of a needle code: from colour-action
// column 0 or 3 of the colour at the code's leftmost needle, or from the code
// itself (4 and 13 front, 5 and 14 back). Any other value places nothing.
enum PlanKind : std::uint8_t {
    PlanKindColumn0 = 0,
    PlanKindMove = 2,
    PlanKindColumn7 = 4,
    PlanKindConnect = 5,  // as PlanKindColumn7, and the system is marked a connect system
};

class VEK_EXPORT KnitRowPlanner {
public:
    KnitRowPlanner(CoreState& state, PageList& pages, YarnTables& yarns, PageEmitter& emitter,
                   RowActionTracker& rowActions)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_emitter(emitter),
          m_rowActions(rowActions) {}
    KnitRowPlanner(const KnitRowPlanner&) = delete;
    KnitRowPlanner& operator=(const KnitRowPlanner&) = delete;

    // Function line 8 of a row: direction, amount (100 read as 0), item 3.
    struct RowRacking {
        std::uint8_t direction = 0;
        std::uint8_t amount = 0;
        std::uint8_t item3 = 0;
        friend bool operator==(const RowRacking&, const RowRacking&) = default;
    };
    // One plan on its way into the systems of the current page.
    struct PlanPlacement {
        PlanKind kind = PlanKindColumn0;
        std::uint16_t patLine = 0;
        int requestedSystem = 0;
        int systems = 0;
    };
    // One weave-mode-2 value's backing build over a step's plans.
    struct BackingBuild {
        std::uint32_t value = 0;
        bool mirror = false;
        std::uint32_t pitch = 1;  // needles of a group
        std::uint32_t steps = 0;
        std::size_t needles = 0;
        const tagColorPassStep& step;
        std::span<std::uint8_t> frontPlan;
        std::span<std::uint8_t> backPlan;
        // The backing stitch of a needle of `colour`, and whether it goes on
        // the front plan; where the intarsia knit colour takes the knit mark
        // instead. A step holds few colours: they are looked up as placed.
        std::uint8_t CodeOf(std::uint8_t colour) const;
        bool OnFront(std::uint8_t colour) const;
        const ColorActionTable& actions;
        bool knitMarks = false;
        // 1 at the needles that may take a backing stitch: a colour, an
        // intarsia colour and the build's weave-mode-2 value.
        std::vector<std::uint8_t> candidates;
    };
    // One plan on its way through the split: the plan, the half being placed,
    // the pass colours and the copy of them in which served needles are 0.
    struct SplitPlan {
        SplitPlan(PlanKind planKind, std::span<const std::uint8_t> passColours,
                  std::span<const std::uint8_t> wholePlan, std::uint16_t line,
                  std::size_t planBytes, std::uint32_t width);
        PlanKind kind;
        std::uint16_t patLine;
        std::span<const std::uint8_t> colours;
        std::vector<std::uint8_t> unserved;
        std::vector<std::uint8_t> plan;
        std::vector<std::uint8_t> half;
        int requestedSystem = 0;
    };

    // Whether the current row pass may share the current page with the rows
    // its other systems hold. None of them changes the page or the core.
    // With compile option 18, refuses a system whose other bed (the back bed
    // for `front`) holds action kind 2 or 3.
    bool IsSystemMergeAllowed(int system, bool front) const;
    // No other system holds a conflicting action: with `strict`, knitting
    // (kind 1 or 3) or cam codes 1, 2, 3 or 5; else transfers (kind 2).
    // Compile option 38 lets it always pass.
    bool IsSystemFreeForAction(int system, bool strict) const;
    // The other working systems' rows carry the current row's function
    // lines 9 to 13 and 19 (0 reads as 1). Compile option 59 always passes.
    bool AreSystemRowsCompatible(int system) const;
    // The other working systems' rows neither rack against `system` nor ask
    // for function line 8 item 3 where `a` or `b` forbids it.
    bool CanJoinSystems(int system, bool a, bool b) const;
    // Systems below `system` keep no back loop under a front loop that the
    // racking of their rows would bring together.
    bool CanMergeIntoSystems(int system) const;
    // A held row or the current row has function line 21 item 1 = 1.
    bool IsLine21SetInSystems() const;
    // The racking of the lower systems' rows agrees with the current row's,
    // or does not matter to them. With `connect` the current row racks none.
    bool CanShareLine8SystemsEx(int system, bool connect, bool strict) const;
    // A racking change would disturb what the system does.
    bool IsSystemRackSensitive(int system) const;
    // Systems 1 to `system` (all four past 3) take follow-up code `code`.
    bool AreSystemsFreeUpTo(int system, std::uint16_t code) const;
    bool IsSystemFreeForFollowUp(int system, std::uint16_t code) const;
    // The racking of follow-up code `code` brings no back loop of systems 1
    // to `system` under one of their front loops.
    bool IsFollowUpOffsetClear(int system, std::uint16_t code) const;
    // The other systems' rows ask for the current row's fixed system.
    bool AreSystemsSameRowClass(int system) const;
    // The other yarn-carrying systems' rows have the current row's function
    // line 19 item 1 (0 reads as 1).
    bool AreSystemsSameLine19(int system) const;
    // No lower system's row racks, its connect flag aside.
    bool CanShareLine8Systems(int system) const;
    // Under the current row's racking, a needle of `plan` selected by
    // `maskA` would knit on the front where one selected by `maskB` knits on
    // the back; `colours` are the pass's needle colours.
    bool HasRackingCollision(std::span<const std::uint8_t> colours,
                             std::span<const std::uint8_t> plan, std::uint16_t maskA,
                             std::uint16_t maskB) const;
    // The system's own back and front selections meet under its row's racking.
    bool HasSystemRackingCollision(int system) const;
    // Throws 20 when cam code `code` cannot stand beside the codes already
    // on the system's two beds; `needle` (0-based) is named in the message.
    // The caller stores the code afterwards.
    void CheckCamConflict(int system, bool front, std::uint16_t code, std::int32_t needle) const;
    // Appends a copy of the first PlanBytes() bytes of `plan` as the next PAT
    // line, numbered by the list's new count; a null plan appends none.
    // Throws the limit when the pages could not number one more line.
    void EmitPlanCopy(const std::uint8_t* plan);
    // The same for a line of no codes, given to be filled in place; it
    // stays where it is while the list keeps it.
    std::span<std::uint8_t> EmitPlanLine();
    // Colour-action tests over palette colours; a pass of needle colours is
    // read over its first PatternWidth() needles.
    // Two neighbouring needles both carry a colour with column 4 (or 3) set.
    bool HasAdjacentColumn4Pair(std::span<const std::uint8_t> colours) const;
    bool HasAdjacentColumn3Pair(std::span<const std::uint8_t> colours) const;
    // Either bed's stitch code is 3, 8, or 4 or 6.
    bool HasStitchCode3(std::uint8_t colour) const;
    bool HasStitchCode8(std::uint8_t colour) const;
    bool HasStitchCode4or6(std::uint8_t colour) const;
    // Below 18, special, or one of the three stitch-code tests above.
    bool IsPrimaryStitchColor(std::uint8_t colour) const;
    // `b` moves, and moves as `a` does: columns 4 to 6 equal; column 3 equal
    // (else column 4 and the amount); the second move class equal.
    bool IsSameColumn4Move(std::uint8_t a, std::uint8_t b) const;
    bool IsSameColumn3Move(std::uint8_t a, std::uint8_t b) const;
    bool IsSameColumn7Class(std::uint8_t a, std::uint8_t b) const;
    // Two different move colours of the pass share a move.
    bool HasSharedMoveColors(std::span<const std::uint8_t> colours) const;
    // The current row asks for a fixed system that the machine has; never on
    // a machine of one system.
    bool IsSystemInRange() const;
    // Puts every needle code of `plan` (PAT line `patLine`) on one bed of
    // one system of the current page, codes in the order of their leftmost
    // needles, systems tried from 1 up; when none may take a code the page
    // is emitted and the code goes to system 1 of the next page untested.
    // Every system that took a code has its row actions assembled. `system`
    // may be null; it names the only system to use (0 any; a fixed-system
    // row uses system 1) and receives the last system used, when there is
    // one. Gives that system, 0 when nothing was placed. Throws
    // 2 for a machine of other than 1 to 4 systems; any failure that is no
    // compile error becomes 53.
    int GeneratePlanActions(PlanKind kind, std::span<const std::uint8_t> colours,
                            std::span<const std::uint8_t> plan, std::uint16_t patLine, int* system);
    // The colours of the current row and of its pass being compiled, a byte
    // a needle over the pattern width; the driver fills them.
    std::vector<std::uint8_t>& RowColors() { return m_pRowColors; }
    std::vector<std::uint8_t>& PassColors() { return m_pPassColors; }
    // Function line 22 item 2 of the row: 1 turns colour 1 of the row into
    // 60, 2 turns colour 2 into 80.
    void ApplyFuncLine22ColorMarks();
    // Settles the weave-mode byte of the current row and the row values that
    // the row handlers and generators read. Entering weave mode 81 or 191
    // starts it on a page of its own; a row with function line 5 item 1 = 1
    // puts the last PAT line on every system. Throws 15 for a weave mode 2
    // that its weave mode does not know, 16 for a pass that needs a yarn
    // none of the function lines 15 and 16 name, 17 for one of them naming a
    // colour that is no yarn, and 2 for a machine of other than 1 to 4
    // systems.
    void SetRowWeaveMode();
    // Emits the current page while it holds a follow-up pass, and then once
    // more while one of its systems has a front PAT line.
    void FlushPageIfUsed();
    // Gives every system of the machine PAT line `line` (0 reads as 1) on
    // both beds with the current row: the free systems above the highest
    // used one on this page, the rest on the next, which is marked as the
    // page of an all-systems row. A page that no system uses is emitted at
    // once.
    void PlaceAllSystemsRow(std::uint16_t line);
    // The system a pass's yarn entry sends it to: 1 without an entry or for
    // system byte 0. Throws 2 for a system the machine does not have.
    int GetYarnEntrySystem(const tagYarnArrayEntry* entry) const;
    // What the last SetRowWeaveMode left for the row handlers.
    std::uint8_t GetWeaveMode() const { return WeaveMode; }
    std::uint8_t GetWeaveMode2() const { return WeaveMode2; }
    std::uint8_t GetNoStitchForAmounts() const { return NoStitchForAmounts; }
    std::uint8_t GetNextNoStitchForAmounts() const { return NextNoStitchForAmounts; }
    // Set once the compile reached its last row; never cleared.
    bool GetIsLastRow() const { return IsLastRow; }
    // The backing stitches of weave-mode-2 value `value` (1 to 20, or 101 to
    // 120 mirrored) in one step's plans. Throws 15 for the three-colour
    // pattern in a row of other than 3 steps.
    void BuildKnitMode2Plans(std::uint32_t value, const tagColorPassStep& step,
                             std::span<std::uint8_t> frontPlan,
                             std::span<std::uint8_t> backPlan) const;
    // The backing of weave-mode-2 value `value` reads the row but nothing of
    // the step, under either set of patterns: every step of a row gets the
    // same.
    static bool IsStepFreeBacking(std::uint32_t value);
    // The same with the newer patterns of values 6 to 12 (option 10).
    void BuildKnitMode2PlansNew(std::uint32_t value, const tagColorPassStep& step,
                                std::span<std::uint8_t> frontPlan,
                                std::span<std::uint8_t> backPlan) const;
    // The plan a backing stitch at `needle` goes to: the front plan only for
    // a colour with a back stitch alone under the mirror.
    std::span<std::uint8_t> ChooseBackingPlan(bool mirror, std::size_t needle,
                                              std::span<const std::uint8_t> colours,
                                              std::span<std::uint8_t> frontPlan,
                                              std::span<std::uint8_t> backPlan) const;
    bool IsFrontBacking(bool mirror, std::uint8_t colour) const;
    bool IsOption36Active() const;
    // Places a plan whose neighbouring needles both carry codes in two
    // halves with the plan generator, the second on the system after the one
    // the first used (on the next page for a machine of one system or a row
    // on a fixed system). Kinds 0 and 5 split by needle parity, starting at
    // the end the carriage meets first on the page foreseen; kinds 2 and 4
    // put first the members of each move group that carry the code of the
    // group's first member. With split mode 1 the second half is the rest,
    // otherwise the whole plan again. A plan without coded neighbours goes in
    // one piece. Always true; any failure that is no compile error becomes 53.
    bool GenerateSplitPlanActions(PlanKind kind, std::span<const std::uint8_t> colours,
                                  std::span<const std::uint8_t> plan, std::uint16_t patLine);
    // The page a plan of PAT line `patLine` asked onto `requestedSystem` (0
    // any) is foreseen to land on: the current page when a system without
    // yarn or another line may take it while no other system knits both beds
    // through one selection, else the next. Reads the front bed only and
    // asks no merge test. Throws 2 for a machine of other than 1 to 4 systems.
    int PredictPlanPage(std::uint16_t patLine, int requestedSystem) const;
    // `candidate` makes the move of `reference` as the split of a plan of
    // `kind` (2 or 4) groups them; false for every other kind.
    bool IsSameMoveForKind(PlanKind kind, std::uint8_t candidate, std::uint8_t reference) const;
    // The needles from a column-7 colour's needle to the one it acts on:
    // (16 - amount) / 2, negative toward lower needles; 0 for other colours.
    int GetColumn7RackOffset(std::uint8_t colour) const;
    // Assembles each system of `systems`, bit s - 1 for system s.
    void AssembleSystems(std::uint8_t systems);
    bool HasAdjacentPair(std::span<const std::uint8_t> colours,
                         std::uint32_t tagColorAction::*column) const;
    std::vector<std::uint8_t> m_pRowColors;
    std::vector<std::uint8_t> m_pPassColors;
    std::uint8_t WeaveMode = 1;
    std::uint8_t WeaveMode2 = 0;
    std::uint8_t NoStitchForAmounts = 0;
    std::uint8_t NextNoStitchForAmounts = 0;
    bool IsLastRow = false;
    std::uint32_t SplitMode = 1;
    // The tick records the intarsia and V-neck handlers keep over a row
    // sequence; cleared when a weave-mode 191 sequence starts.
    std::array<tagIntarsiaTick, RowTickRecords> RowTicks{};
    std::uint8_t RowTickCount = 0;
    std::uint32_t VNeckTickCount = 0;
    bool HasAdjacentCodes(std::span<const std::uint8_t> plan) const;

    std::uint32_t GetSplitMode() const { return SplitMode; }
    std::uint8_t GetRowTickCount() const { return RowTickCount; }
    std::uint32_t GetVNeckTickCount() const { return VNeckTickCount; }
    static bool IsKnownSplitMode(std::uint32_t value) { return value == 1 || value == 2; }
    // Places one code of a pass with `onPage`, which gives the system that
    // took it or 0; for 0 the systems the pass used on this page (`used`,
    // bit s - 1) are assembled and `onNextPage` places the code on a new
    // page. The taker joins `used`.
    template <typename OnPage, typename OnNextPage>
    void PlacePassCode(std::uint8_t& used, OnPage&& onPage, OnNextPage&& onNextPage) {
        int taker = onPage();
        if (taker == 0) {
            AssembleSystems(used);
            used = 0;
            taker = onNextPage();
        }
        used = static_cast<std::uint8_t>(used | 1U << (taker - 1));
    }

private:
    // Needles of the front bed minus those of the back bed that a racking
    // of `amount` in direction `direction` (function line 8 item 1) brings
    // together.
    static std::int32_t FrontRackOffset(std::uint8_t direction, std::uint8_t amount);
    // The row a system holds, unless it does something other than knit and
    // stitch cams or selects nothing.
    std::optional<std::uint32_t> ComparableSystemRow(int system) const;
    // No other system knits one needle on both beds through one PAT line.
    bool IsSameNeedleFree(int system) const;
    // No back loop of systems 1 to `lastSystem` meets one of their front
    // loops `offset` needles further on the front bed.
    bool AreBedsApartUnderOffset(int lastSystem, std::int32_t offset) const;
    // Transfers, knits over or moves the cam on either bed.
    bool HasMoveAction(int system) const;
    RowRacking RackingOfRow(std::uint32_t row) const;
    // A back needle of `backLine` and the front needle `offset` from it both
    // hold a code their bed's mask selects.
    bool HaveFacingSelections(std::uint16_t frontLine, std::uint16_t frontMask,
                              std::uint16_t backLine, std::uint16_t backMask,
                              std::int32_t offset) const;
    int PlacePlanCodes(std::span<const std::uint8_t> colours, std::span<const std::uint8_t> plan,
                       PlanPlacement& placement);
    // The bed class of a code: 1 front, 2 back, anything else none.
    std::uint32_t PlanCodeClass(PlanKind kind, std::uint8_t code, std::uint8_t colour) const;
    // The lowest system that passes the acceptance tests; 0 for none.
    int FindPlanSystem(bool front, const PlanPlacement& placement) const;
    bool AcceptsPlanCode(int system, bool front, const PlanPlacement& placement) const;
    bool IsBedFreeAbove(int system, bool front, int systems) const;
    void PlacePlanCode(int system, bool front, std::uint8_t code, const PlanPlacement& placement);
    bool IsMoveColor(std::uint8_t colour) const;
    // The weave mode that function line 14 (items 1 and 2) names; none for a
    // plain row. Throws 15 for an item 2 that the weave mode lacks.
    std::optional<std::uint8_t> WeaveModeOfLine14(std::uint8_t mode, std::uint8_t mode2) const;
    // Makes `mode` the row's weave mode; entering 81 or 191 flushes the page
    // first, and 191 starts with no tick records.
    void EnterWeaveMode(std::uint8_t mode);
    // The yarns that item `item` of function lines 15 and 16 name, as a pair.
    std::uint32_t RowYarnPairOfItem(std::uint32_t item) const;
    // Throws 16 when the pass knits with yarn a colour that needs one.
    void CheckPassNeedsNoYarn() const;
    // Systems `first` to `last` of the current page take `line` on both beds
    // and the current row.
    void FillSystemsWithLine(int first, int last, std::uint16_t line);
    BackingBuild StartBackingBuild(std::uint32_t value, const tagColorPassStep& step,
                                   std::span<std::uint8_t> frontPlan,
                                   std::span<std::uint8_t> backPlan) const;
    bool IsBackingCandidate(const BackingBuild& build, std::size_t needle) const;
    bool IsOtherColourBacking(const BackingBuild& build, std::size_t needle,
                              std::uint8_t colour) const;
    // The backing stitch code of a candidate needle of `colour` whose
    // intarsia colour is `intarsiaColour`.
    static std::uint8_t BackingCode(const BackingBuild& build, std::uint8_t colour,
                                    std::uint8_t intarsiaColour);
    // Gives the code placed.
    std::uint8_t PlaceBacking(const BackingBuild& build, std::size_t needle) const;
    // Backs the candidates for which takes(group, needle) holds.
    template <typename Takes>
    void PlaceBackingWhere(const BackingBuild& build, Takes takes) const;
    // Backs the needles where `taken` is not 0, each a candidate.
    static void PlaceBackingAt(const BackingBuild& build, std::span<const std::uint8_t> taken);
    // The backing of the needles from `from` on whose colour in `left` is
    // `colour`, which become 0 there.
    static void PlaceColourBacking(const BackingBuild& build, std::span<std::uint8_t> left,
                                   std::size_t from, std::uint8_t colour);
    void ClearFaceBacking(const BackingBuild& build) const;
    void PlaceSpreadBacking(const BackingBuild& build) const;
    void PlaceSortedSpreadBacking(const BackingBuild& build) const;
    void PlaceCountedSpreadBacking(const BackingBuild& build, bool shiftByRows) const;
    void PlaceOneByOneBacking(const BackingBuild& build) const;
    void PlaceBackJacquard(const BackingBuild& build) const;
    void PlaceThreeColourBacking(const BackingBuild& build) const;
    int PlaceHalf(SplitPlan& split);
    void PlaceFirstHalf(SplitPlan& split, bool freeAfterSystemOne);
    void PlaceSecondHalf(SplitPlan& split);
    void PlaceParityHalves(SplitPlan& split);
    void PlaceGroupHalves(SplitPlan& split);
    std::optional<std::uint32_t> GroupTarget(const SplitPlan& split, std::uint32_t member) const;
    void TakeMoveGroup(SplitPlan& split, std::uint32_t needle);
    bool IsSystemBlockedForPlan(int system) const;
    bool DoesPlanFitSystem(int system, std::uint16_t patLine) const;

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    PageEmitter& m_emitter;
    RowActionTracker& m_rowActions;
};

}  // namespace compile
