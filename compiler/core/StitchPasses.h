#pragma once

// Owns the stitch passes of a row: the stitch generator, the pass dispatch, the follow-up, connect
// and column 0, 3 and 7 passes, with the needle tables they build. The row kinds call them.

#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageEmitter.h"
#include "compiler/core/PageList.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/core/YarnTables.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace compile {

class VEK_EXPORT StitchPasses {
public:
    StitchPasses(CoreState& state, PageList& pages, YarnTables& yarns, PageEmitter& emitter,
                 RowActionTracker& rowActions, KnitRowPlanner& planner)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_emitter(emitter),
          m_rowActions(rowActions),
          m_planner(planner) {}
    StitchPasses(const StitchPasses&) = delete;
    StitchPasses& operator=(const StitchPasses&) = delete;

    // One stitch pass on its way into the systems of the current page, and
    // what the survey of its needles found.
    struct StitchPlacement {
        std::uint16_t patLine = 0;
        const tagYarnArrayEntry* yarnEntry = nullptr;
        std::uint16_t auxC = 0;
        std::uint16_t auxD = 0;
        std::uint16_t auxE = 0;
        bool hasAction = false;     // a coded needle stitches
        bool usesBothBeds = false;  // some needle stitches on each bed
        bool frontOnly = false;     // some needle stitches on the front, none on the back
        bool crossKnit = false;     // both beds knit, or the racking brings them together
        bool line21 = false;
        int systems = 0;
    };
    // A code of a stitch pass with the stitches of its leftmost needle's colour.
    struct StitchCode {
        std::uint8_t code = 0;
        std::int32_t needle = 0;
        std::uint32_t front = 0;
        std::uint32_t back = 0;
        bool withYarn = false;
        bool tuck = false;
        bool strictLine8 = false;
    };
    // One follow-up sub-plan on its way into the systems of the current page.
    struct FollowUpPlacement {
        std::uint16_t patLine = 0;
        int requestedSystem = 0;
        int systems = 0;
    };
    // A transfer code and the amount and source bed of its leftmost colour.
    struct FollowUpMove {
        std::uint8_t code = 0;
        std::uint16_t amount = 0;
        std::uint32_t sourceBed = 0;
    };
    // What the bone tables above were built from. The colour actions they
    // read stay as bound for the whole compile.
    struct BoneSlotsSource {
        std::vector<std::uint8_t> colours;
        bool everySecond = false;
        bool specialWeave = false;
        int result = 0;
        bool built = false;
    };
    // The arguments of one stitch pass.
    struct StitchPassRequest {
        std::span<const std::uint8_t> sourceColours;
        std::vector<std::uint8_t> colours;  // a byte a needle over the pattern width
        bool* deferredMoves = nullptr;
        const tagYarnArrayEntry* yarnEntry = nullptr;
        int auxC = 0;
        std::uint16_t auxD = 0;
        std::uint16_t auxE = 0;
        bool runStitch = false;
        bool runMoves = false;
    };
    // The needle codes of a pass, and whether codes ran out.
    struct NumberedPass {
        std::vector<std::uint8_t> plan;
        bool overflow = false;
    };

    // Puts the front stitch of every needle code of `plan` (PAT line
    // `patLine`) on the front bed and its back stitch on the back bed of one
    // system of the current page, codes in the order of their leftmost
    // needles, systems tried from 1 up. A started system takes the current
    // yarn pair (its carriers when the colour knits with yarn); when no
    // system may take a code the page is emitted and the code starts on the
    // yarn entry's system of the next page, or of the page after it when the
    // yarns stand on the wrong side. A pass that places nothing with
    // `emptyPass` set still records the PAT line on the first free system.
    // `auxC`, `auxD` and `auxE` go into the aux words of every system that
    // takes a code, and each such system has its row actions assembled
    // before its page is emitted and at the end. Always true; throws 2 for a
    // machine of other than 1 to 4 systems or an entry system above that, 4
    // when the yarns stand wrong on two fresh pages, 20 for a cam conflict;
    // any failure that is no compile error becomes 53.
    bool GenerateStitchActions(bool emptyPass, std::span<const std::uint8_t> colours,
                               std::span<const std::uint8_t> plan, std::uint16_t patLine,
                               const tagYarnArrayEntry* yarnEntry, int auxC, std::uint16_t auxD,
                               std::uint16_t auxE);
    // Places the racked transfers of `plan` (PAT line `patLine`): one
    // sub-plan per needle amount from 14 down to 1, and with compile option
    // 18 one per source bed (none, front, back) within it. `coloursBefore`
    // are the pass colours before preparation, from which the needle amounts
    // are taken; `colours` those of the caller's needle group. With `split`
    // and a split mode on the row, each sub-plan is placed in two halves.
    // Throws 30 for a bone run that is too long.
    void GenerateFollowUpPass(std::span<const std::uint8_t> coloursBefore,
                              std::span<const std::uint8_t> colours,
                              std::span<const std::uint8_t> plan, std::uint16_t patLine,
                              bool split);
    // Puts every code of `subPlan` on the source bed of its colour as a
    // transfer of one system, the colour's amount becoming the follow-up
    // code of the page and of the system; when none may take a code the page
    // is emitted and the code goes to system 1. Every system that took a
    // code is assembled as by the stitch generator. `system` may be null; it
    // names the system asked for (0 any) and receives the last system used,
    // when there is one. Gives that system, 0 when the sub-plan is empty.
    int GenerateFollowUpActions(std::span<const std::uint8_t> colours,
                                std::span<const std::uint8_t> subPlan, std::uint16_t patLine,
                                int* system);
    // Places `subPlan` in two halves when neighbouring needles carry codes:
    // first the members of each move run that carry the code of the run's
    // start needle, then the rest (split mode 1) or the whole sub-plan again.
    void GenerateSplitFollowUpActions(std::span<const std::uint8_t> colours,
                                      std::span<const std::uint8_t> subPlan, std::uint16_t patLine);
    const std::vector<std::uint8_t>& NeedleAmounts() const { return m_needleAmounts; }
    const std::vector<std::uint8_t>& NeedleGroups() const { return m_needleGroups; }
    // Numbers the colours of a row pass into the needle codes of one PAT
    // line (1, 2, 3 and 15 fixed for their colours in needle group 0, then 4
    // to 10 in order, 13 and 14 when those run out), appends it and has the
    // stitches, the moves and the racked transfers of the pass placed on the
    // current page. `sourceColours` are the pass colours before preparation
    // (for the bone slots and the needle amounts). With `runStitch` the
    // stitch generator places the stitches, with `yarnEntry` and the aux
    // words handed on; with `runMoves` the plan generator and the follow-up
    // pass place the moves, unless codes ran out in a pass with amounts:
    // then `deferredMoves` (may be null) is set and the moves are left to the
    // caller. A row with a split mode whose neighbouring needles move is
    // numbered by needle parity and its moves are split. Always true; throws
    // 30 for a bone run that is too long, 49 when colours that act
    // differently would share a code; any failure that is no compile error
    // becomes 53.
    bool GenerateStitchPass(std::span<const std::uint8_t> sourceColours,
                            std::span<const std::uint8_t> colours, bool* deferredMoves,
                            const tagYarnArrayEntry* yarnEntry, int auxC, std::uint16_t auxD,
                            std::uint16_t auxE, bool runStitch, bool runMoves);
    // Takes the special stitch and transfer colours (15, 17, 249 to 251,
    // 188 to 190) out of the pass colours, clears the loops they drop from
    // the needle flags and knits them in a stitch pass of their own. True
    // when the pass held them and nothing else.
    bool GenerateSpecialColorPass();
    // The pass colours as they were before preparation, and the loop state
    // of each needle (bit 0 front loop, bit 1 back loop); the driver and the
    // connect pass keep them, a byte a needle.
    std::vector<std::uint8_t>& PassColorsCopy() { return m_pPassColorsIn; }
    std::vector<std::uint8_t>& NeedleFlags() { return m_pConnectFlags; }
    // The bed each needle's colour in `colours` knits from, into `bedPlan`:
    // 0 none, 1 front, 2 back, 3 both, 12 the colours 16 and 242 (never
    // connected); all 0 on the last row. With `allBoth` every colour but 0
    // knits both beds; under function line 3 item 1 of the next row the
    // colours with an amount knit none. Always true.
    bool BuildBedPlan(std::span<std::uint8_t> bedPlan, std::span<const std::uint8_t> colours,
                      bool allBoth) const;
    // The bed plan entry of one needle of `colour` short of the last row.
    std::uint8_t BedOfColour(std::uint8_t colour, bool allBoth) const;
    // Brings the loop state `needleFlags` (bit 0 front loop, bit 1 back loop)
    // up to date with the pass `colours` just knitted, then moves every loop
    // that stands on the wrong bed for `bedPlan` across with a connect plan:
    // code 4 on the front bed, 5 on the back (with a split mode on the row,
    // 13 and 14 on odd needles, and a plan with coded neighbours placed in
    // two halves). A plan with no code appends no PAT line. Each span holds
    // a byte a needle. Always true; throws 38 naming the needle of a colour
    // that would move a loop off the pattern, and then leaves the loop state
    // as it was; any failure that is no compile error becomes 53.
    bool GenerateConnectPass(std::span<const std::uint8_t> bedPlan,
                             std::span<std::uint8_t> needleFlags,
                             std::span<const std::uint8_t> colours);
    // The bed plan the driver keeps, a byte a needle.
    std::vector<std::uint8_t>& BedPlan() { return m_pBedPlan; }
    // The colours of the row after the current one, a byte a needle (all 0
    // on the last row); the driver fills them.
    std::vector<std::uint8_t>& NextRowColors() { return m_pNextColors; }
    // Each pass below numbers one family of transfer colours of `colours`
    // (a byte a needle, not changed) into the codes of one or more PAT
    // lines, appends each line and has it placed on the current page. A pass
    // without such colours appends nothing. Any failure that is no compile
    // error becomes 53.
    //
    // The single transfers (colour-action column 0), a code for each colour,
    // placed by the plan generator after colour 199 is resolved. With split
    // mode 1 or 2 and two such neighbours, even and odd needles are numbered
    // apart and placed in two halves; throws 52 when the odd needles would
    // need a code that selects no needle.
    void GenerateColumn0Pass(std::span<const std::uint8_t> colours);
    void GenerateColumn0PassSplit(std::span<const std::uint8_t> colours);
    // The moves: the unracked bed moves (column 3) with the plan generator,
    // codes 4 to 10 and then 13 (front) or 14 (back); then the racked
    // transfers of each needle group, amounts 14 down to 1, with the
    // follow-up pass, codes 4 to 10 a line, a further colour starting the
    // next line. `coloursBefore`, the pass colours before preparation, give
    // the needle groups and amounts. Once the call coded a needle, each
    // group's line is handed on, even when it holds no code. With a split
    // mode and neighbouring moves, runs of one move alternate their codes and
    // each amount is a line of its own, placed in halves. Throws 30 for a
    // bone run that is too long.
    void GenerateColumn3Pass(std::span<const std::uint8_t> coloursBefore,
                             std::span<const std::uint8_t> colours);
    void GenerateColumn3PassSplit(std::span<const std::uint8_t> coloursBefore,
                                  std::span<const std::uint8_t> colours);
    // The transfers back (column 7), coded at the needle the moved stitch
    // arrives at: 4 front, 5 back; of two sources with one target the higher
    // needle's holds, and a target outside the row is dropped. With a split
    // mode and two such neighbours, runs of a colour alternate 4 and 13 (5
    // and 14) and are placed in halves.
    void GenerateColumn7Pass(std::span<const std::uint8_t> colours);
    void GenerateColumn7PassSplit(std::span<const std::uint8_t> colours);
    // Colour 199 becomes 100 where the needle holds a front loop that the
    // next row knits on the back, 110 for a back loop the next row knits on
    // the front, and stays otherwise. Nothing changes under function line 4
    // item 1, or when no needle has a column-0 colour.
    void ResolveAutoTransferColors(std::span<std::uint8_t> colours) const;
    // Two neighbouring needles both carry a colour with column 0 (or 7) set.
    bool HasAdjacentColumn0Pair(std::span<const std::uint8_t> colours) const;
    bool HasAdjacentColumn7Pair(std::span<const std::uint8_t> colours) const;
    void RecordEmptyPass(std::uint16_t frontLine, std::uint16_t backLine);
    // Writes one bed's stitch; false for a stitch that puts nothing there.
    bool PlaceBedStitch(int system, bool front, std::uint32_t stitch, const StitchCode& code);
    // The system holds the current row.
    void SetSystemRowNumbers(int system);
    std::vector<std::uint8_t> m_needleAmounts;
    std::vector<std::uint8_t> m_needleGroups;
    BoneSlotsSource m_boneSlotsSource;
    std::vector<std::uint8_t> m_pPassColorsIn;
    std::vector<std::uint8_t> m_pConnectFlags;
    // Where the loops of `needle` go when its colour's bed kind (4 and up)
    // moves or hands them on.
    void ApplyLoopMove(std::vector<std::uint8_t>& state, std::size_t needle, std::uint8_t colour,
                       std::uint8_t flags) const;
    std::vector<std::uint8_t> m_pBedPlan;
    std::vector<std::uint8_t> m_pNextColors;

    // The needle amounts (colour-action column 5, changed for bone pairs)
    // and needle groups (1 on the bone runs that move, else 0) of the pass
    // row `colours`. Gives 0, or the 1-based needle of a bone run that is
    // too long.
    int BuildBoneSlots(std::span<const std::uint8_t> colours);
    // BuildBoneSlots, throwing 30 for the needle of a bone run that is too long.
    void RefreshBoneSlots(std::span<const std::uint8_t> colours);
    // out[i] = colours[i] where needle i is in `group`, else 0.
    void SelectPlanColors(std::span<const std::uint8_t> colours, std::span<std::uint8_t> out,
                          std::uint8_t group) const;

private:
    int FillBoneSlots(std::span<const std::uint8_t> row, bool everySecond, bool specialWeave);

    // The unracked bed moves of `pass` into `plan`: codes 4 to 10 a colour,
    // then 13 (front) or 14 (back); whether any needle moves.
    bool NumberBedMoves(std::span<const std::uint8_t> pass, std::vector<std::uint8_t>& plan) const;
    // The split single transfers of `colours` into `plan`: the odd needles
    // go on counting after the even ones. Throws 52 past the last code.
    void NumberSplitTransfers(std::span<const std::uint8_t> colours,
                              std::vector<std::uint8_t>& plan) const;
    // The split bed moves of `pass` into `plan`, runs of one move
    // alternating their codes; whether any needle moves.
    bool NumberSplitBedMoves(std::span<const std::uint8_t> pass,
                             std::vector<std::uint8_t>& plan) const;
    class SplitMoveCodes;
    // The racked transfers of needle group `g` (colours `group`) that move by
    // `amount`, as one line handed to the follow-up pass in halves.
    void GenerateSplitMoveLevel(std::span<const std::uint8_t> coloursBefore,
                                std::span<const std::uint8_t> group, std::uint8_t g,
                                std::uint8_t amount, SplitMoveCodes& codes,
                                std::vector<std::uint8_t>& plan);

    StitchPlacement SurveyStitchPass(std::span<const std::uint8_t> colours,
                                     std::span<const std::uint8_t> plan) const;
    void PlaceStitchCodes(std::span<const std::uint8_t> colours, std::span<const std::uint8_t> plan,
                          StitchPlacement& placement);
    int PlaceStitchOnPage(const StitchCode& code, const StitchPlacement& placement);
    int StartStitchOnNextPage(const StitchCode& code, const StitchPlacement& placement);
    // The yarns of a started system: the pass's pair moved across for a
    // colour knitted with yarn, else the two pairs exchanged; false when the
    // pair stands on the wrong side for this page.
    bool SelectStitchYarns(const StitchCode& code, const StitchPlacement& placement);
    bool AcceptsStitchCode(int system, const StitchCode& code,
                           const StitchPlacement& placement) const;
    bool HasOtherSystemMoves(int system, int systems) const;
    void PlaceStitch(int system, const StitchCode& code, const StitchPlacement& placement,
                     bool start);
    int PlaceFollowUpCodes(std::span<const std::uint8_t> colours,
                           std::span<const std::uint8_t> subPlan, FollowUpPlacement& placement);
    bool AcceptsFollowUpMove(int system, const FollowUpMove& move,
                             const FollowUpPlacement& placement) const;
    bool IsFollowUpSystemRequested(int system, int requested) const;
    bool IsSystemSettled(int system) const;
    // A bed of the system selects nothing at all.
    bool HasIdleBed(int system) const;
    bool IsPageFreeForAmount(std::uint16_t amount, int systems) const;
    bool KnitsBothBedsOnOneNeedle(int system) const;
    void PlaceFollowUpMove(int system, const FollowUpMove& move, std::uint16_t patLine);
    void FirstFollowUpHalf(std::span<const std::uint8_t> colours,
                           std::span<const std::uint8_t> subPlan, std::uint16_t patLine,
                           std::vector<std::uint8_t>& half);
    void RunStitchPass(const StitchPassRequest& request, bool split);
    NumberedPass NumberStitchColors(const StitchPassRequest& request);
    NumberedPass NumberSplitStitchColors(const StitchPassRequest& request);
    // Codes of the pass that ran out stay so only when a needle moves by an
    // amount; their yarnless colours and, under function line 3 item 1, the
    // colours with an amount are taken out.
    void SettleOverflow(const StitchPassRequest& request, NumberedPass& numbered, bool split) const;
    void PlaceNumberedPass(const StitchPassRequest& request, const NumberedPass& numbered,
                           bool split);
    // `plan` without the needles whose colour has an amount, when function
    // line 3 item 1 asks for no stitches there.
    std::vector<std::uint8_t> StitchPlanOf(std::span<const std::uint8_t> colours,
                                           std::vector<std::uint8_t> plan) const;
    std::array<std::vector<std::uint8_t>, 2> GroupColors(
        std::span<const std::uint8_t> colours) const;
    // The loop state after the pass, from the state before it.
    std::vector<std::uint8_t> LoopStateAfterPass(std::span<const std::uint8_t> needleFlags,
                                                 std::span<const std::uint8_t> colours) const;
    // The connect codes of the loops on the wrong bed, each loop's state
    // turned to the bed it goes to.
    std::vector<std::uint8_t> BuildConnectPlan(std::span<const std::uint8_t> bedPlan,
                                               std::span<std::uint8_t> needleFlags,
                                               bool split) const;
    // Whether a needle of `pass` moves: by its colour, or by its move amount.
    bool AnyNeedleMoves(std::span<const std::uint8_t> pass) const;
    // `colours` over the pattern width, 0 past its end.
    std::vector<std::uint8_t> WidthCopy(std::span<const std::uint8_t> colours) const;
    // Appends `plan` as the next PAT line and gives its number.
    std::uint16_t AppendPassPlan(const std::vector<std::uint8_t>& plan);

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    PageEmitter& m_emitter;
    RowActionTracker& m_rowActions;
    KnitRowPlanner& m_planner;
};

}  // namespace compile
