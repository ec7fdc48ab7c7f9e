#pragma once

#include "compiler/assist/ColorAction.h"
#include "compiler/assist/FuncLineItemNames.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/core/ClosingStages.h"
#include "compiler/core/ColorPassRow.h"
#include "compiler/core/ConvertingStage.h"
#include "compiler/core/EconomyBlocks.h"
#include "compiler/core/FirstChecks.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/core/YarnArrayEntry.h"
#include "compiler/core/YarnRecord.h"
#include "compiler/packages/PackageDefinition.h"
#include "compiler/parts/PartBuffers.h"
#include "compiler/progress/ProgressDlg.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/MachineCompileParameter.h"
#include "compiler/records/MarkedPosition.h"
#include "compiler/records/NeedleLoopTable.h"
#include "compiler/records/PrmData.h"
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/ColorRows.h"
#include "compiler/rows/GlovesRows.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/MarkerRows.h"
#include "compiler/rows/TuckColors.h"
#include "compiler/rows/VNeckRows.h"
#include "platform/support/Export.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace compile {

class ExpandedCanvases;
class PackageRows;
struct MacroColours;
struct PackageRun;
struct RunBatch;
struct YarnRun;

// How the plan generator finds the bed of a needle code: from colour-action
// column 0 or 3 of the colour at the code's leftmost needle, or from the code
// itself (4 and 13 front, 5 and 14 back). Any other value places nothing.
enum PlanKind : std::uint8_t {
    PlanKindColumn0 = 0,
    PlanKindMove = 2,
    PlanKindColumn7 = 4,
    PlanKindConnect = 5,  // as PlanKindColumn7, and the system is marked a connect system
};

// The highest yarn number.
inline constexpr std::uint8_t kHighestYarn = 32;

// A yarn pair holds its first yarn in the high byte, its second in the low.
constexpr std::uint8_t FirstYarnOf(std::uint32_t pair) {
    return static_cast<std::uint8_t>(pair >> 8 & 0xFF);
}
constexpr std::uint8_t SecondYarnOf(std::uint32_t pair) {
    return static_cast<std::uint8_t>(pair & 0xFF);
}

// The side of a yarn or of a package row: 1 left, 2 right.
inline constexpr std::uint8_t kLeftSide = 1;
inline constexpr std::uint8_t kRightSide = 2;

// The compile engine: everything one compile of one pattern document works
// on. A core is made for one compile and thrown away after it. The stages
// read the bound document buffer set (knit canvas in slot 6, function lines
// in slot 9, yarn table in slot 10, UWD block in slot 11), the machine record
// and the compile options; rows count from the bottom of the canvas.
class VEK_EXPORT CCompileCore {
public:
    CCompileCore();
    ~CCompileCore();
    CCompileCore(const CCompileCore&) = delete;
    CCompileCore& operator=(const CCompileCore&) = delete;

    // --- Entry ---------------------------------------------------------------

    // The records the stages work on, and whether the document was expanded
    // by the Converting stage (its rows with function line 1 item 7 were
    // inserted there, and no row shown to the user counts them).
    void BindRecords(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                     const tagMachineCompileParameter& options, bool converted);

    // The Converting stage: expands every macro colour of the knit canvas
    // below the end mark, a user micro colour into the rows of its UWD item
    // and a run of package colours into the rows of its package, and writes the
    // expanded knit, intarsia, jacquard and function-line canvases into
    // slots 6 to 9 of `output`; up to 10 more passes expand what the first
    // produced. A pattern without macro colours leaves `output` empty. A
    // failure is shown once; the first pass failing gives false with
    // `output` released, a later pass failing keeps the last complete one.
    bool Convert(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                 const tagMachineCompileParameter& options, tagHcdBufferInfo& output);

    // The progress window of the compile; opening an open one keeps it.
    void OpenProgress();
    void CloseProgress();
    const CProgressDlg* Progress() const { return m_pProgress.get(); }

    // --- Parts -------------------------------------------------------------------

    // The parts that own their state, for the tests of one stage.
    ClosingStages& Closing() { return m_closing; }
    ColorRows& Colors() { return m_colorRows; }
    ConvertingStage& Converting() { return m_converting; }
    EconomyBlocks& Economy() { return m_economy; }
    GlovesRows& Gloves() { return m_gloves; }
    IntarsiaRows& Intarsia() { return m_intarsia; }
    RowActionTracker& RowActions() { return m_rowActions; }
    MarkerRows& Markers() { return m_markers; }

    // --- First checks ----------------------------------------------------------

    // The first stages in RunFirstStages' fixed order, and the checks of each
    // pass; each lives on its part.
    std::uint32_t MeasurePattern() { return m_firstChecks.MeasurePattern(); }
    std::uint32_t CheckEndPoint() { return m_firstChecks.CheckEndPoint(); }
    void InitYarnTables();
    void CheckTriangles() { m_firstChecks.CheckTriangles(); }
    void CheckUwdItems() { m_firstChecks.CheckUwdItems(); }
    void CheckKnitMode2() { m_firstChecks.CheckKnitMode2(); }
    void CheckItemOptions() { m_firstChecks.CheckItemOptions(); }
    void CheckRowTriangles(std::span<const std::uint8_t> row) {
        m_firstChecks.CheckRowTriangles(row);
    }
    int FindBoneError(std::span<std::uint8_t> row) { return m_firstChecks.FindBoneError(row); }
    // The current row's function line 14 asks for the special weave.
    bool IsSpecialWeaveRow() const;

    // --- Function-line access ----------------------------------------------

    // The canvas byte of function-line item `item` in row `row`.
    std::uint8_t GetFuncLineRaw(funcline::ItemId item, std::uint32_t row) const;
    // The same, unless the current row is expanded from a UWD item whose
    // sub-row holds a value for that item: then that value.
    std::uint8_t ReadFuncLine(funcline::ItemId item, std::uint32_t row, int uwdItem,
                              int uwdSubRow) const;
    std::uint8_t GetFuncLine(funcline::ItemId item) const;
    std::uint8_t GetFuncLineAt(funcline::ItemId item, std::uint32_t row) const;
    // The racking needles of a row, with 100 read as 0.
    std::uint8_t GetRackingNeedlesAt(std::uint32_t row) const;

    // --- Knit rows: merge tests, cams and yarn sides ---------------------------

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
    // Moves the named yarns (0 = none) to the other side when all of them
    // stand on the side the page parity `parity` starts from; false, and
    // nothing moves, otherwise or when both are 0. Throws 17 for a yarn
    // above 32.
    bool ToggleYarnSides(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity);
    // The same after making yarnA, yarnB the current pair.
    bool SetYarnPairAndToggle(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity);
    // Chooses the current pair: the entry's yarn when there is an entry,
    // else the row's first pair when it can start on this page, else its
    // second; moves the chosen yarns on success.
    bool SelectYarnPairAndToggle(std::int32_t parity, const tagYarnArrayEntry* entry);
    void SwapYarnPairs() { std::swap(YarnPairA, YarnPairB); }
    // The row's two yarn pairs: the first yarn in bits 8-15, the second in
    // bits 0-7.
    void SetYarnPairs(std::uint32_t first, std::uint32_t second) {
        YarnPairA = first;
        YarnPairB = second;
    }
    std::uint32_t GetYarnPairA() const { return YarnPairA; }
    std::uint32_t GetYarnPairB() const { return YarnPairB; }
    std::uint32_t GetCurYarnPair() const { return CurYarnPair; }
    // The carriers of the current pair, bit n - 1 for yarn n.
    std::uint32_t CurYarnMask() const;
    // The carriers of yarns `yarnA` and `yarnB` (0 = none), bit 0 for yarn
    // 1. Throws 17 for a yarn above 32.
    std::uint32_t YarnMask(std::uint8_t yarnA, std::uint8_t yarnB) const;
    // The side each yarn's carrier stands on now (1 left, 2 right, 0 not
    // placed), yarn n at n - 1.
    std::array<std::uint8_t, 128>& YarnSides() { return m_yarnTable; }
    const std::array<std::uint8_t, 128>& YarnSides() const { return m_yarnTable; }

    // What each palette colour does, filled when the records are bound.
    const ColorActionTable& ColorActions() const { return m_ColorActions; }

    // The palette colour of yarn `yarn` (0 for 0); throws 17 above 32.
    std::uint8_t GetYarnCarrierIndex(std::uint8_t yarn) const;
    // Yarns 1 to 8.
    static bool IsFirstYarnGroup(std::uint8_t yarn) { return yarn >= 1 && yarn <= 8; }
    // Every named yarn (0 = none) stands on side 1 for an odd parity, 2 for
    // an even one. Throws 17 for a yarn above 32.
    bool AreYarnsOnSide(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity) const;
    // False when yarns i + 1 and j + 1 stand on the same known side.
    bool AreYarnSidesDifferent(std::uint8_t i, std::uint8_t j) const;
    // The yarn replacements of the current row from the YSY record its
    // function line 14 item 3 names; empty for none or a record past the part.
    void LoadYarnSwapTable();
    // Yarn n + 1 is replaced by entry n in the current row; 0 for none.
    const std::array<std::uint8_t, 256>& GetYarnSwapTable() const { return YarnSwapTable; }
    // Emits the current page while it holds a follow-up pass or work on
    // systems 4, 3 or 2, and with `transfersToo` one of system 1's
    // transfers; true only when the last of these closed a page.
    bool EmitPendingSystemRows(bool transfersToo);

    // --- Knit rows: plans and the plan generator -------------------------------

    // Appends a copy of the first PlanBytes() bytes of `plan` as the next PAT
    // line, numbered by the list's new count; a null plan appends none.
    // Throws the limit when the pages could not number one more line.
    void EmitPlanCopy(const std::uint8_t* plan);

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

    // --- Knit rows: row preparation -------------------------------------------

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
    // The row's yarn pairs: the yarn of function line 15 in bits 8-15, of
    // line 16 in bits 0-7; A from items 1, B from items 2.
    std::uint32_t GetRowYarnPairA() const { return RowYarnPairA; }
    std::uint32_t GetRowYarnPairB() const { return RowYarnPairB; }
    // Set once the compile reached its last row; never cleared.
    bool GetIsLastRow() const { return IsLastRow; }
    std::uint32_t GetSplitMode() const { return SplitMode; }
    // The tick records the intarsia and V-neck handlers keep over a row
    // sequence; cleared when a weave-mode 191 sequence starts.
    std::array<tagIntarsiaTick, RowTickRecords>& GetRowTicks() { return RowTicks; }
    const std::array<tagIntarsiaTick, RowTickRecords>& GetRowTicks() const { return RowTicks; }
    std::uint8_t GetRowTickCount() const { return RowTickCount; }
    std::uint32_t GetVNeckTickCount() const { return VNeckTickCount; }

    // --- Knit rows: stitch generator and follow-up pass ---------------------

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
                                 std::span<const std::uint8_t> colours,
                                 std::span<const std::uint8_t> plan, std::uint16_t patLine,
                                 std::uint16_t sideMark);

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
    bool GenerateYarnPlanActions(std::span<const std::uint8_t> colours,
                                 std::span<const std::uint8_t> plan,
                                 std::span<const tagIntarsiaTick> ticks,
                                 std::span<const std::uint8_t> yarns, std::uint16_t patLine,
                                 std::span<const std::uint8_t> partners = {});
    // The same for a V-neck pass knitted by the pair `yarnA`, `yarnB` (0 =
    // none): the pair must stand on the side the page starts from to open a
    // system and crosses then, else the pass goes to system 1 of the next
    // page, or of the page after it, and fails with 5.
    bool GenerateVNeckActions(std::span<const std::uint8_t> colours,
                              std::span<const std::uint8_t> plan,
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

    // The backing stitches of weave-mode-2 value `value` (1 to 20, or 101 to
    // 120 mirrored) in one step's plans. Throws 15 for the three-colour
    // pattern in a row of other than 3 steps.
    void BuildKnitMode2Plans(std::uint32_t value, const tagColorPassStep& step,
                             std::span<std::uint8_t> frontPlan,
                             std::span<std::uint8_t> backPlan) const;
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
    // The code of that stitch for a needle of `colour`: the back-bed code of
    // the colour's front stitch, else of its back stitch (front-bed under
    // the mirror), else 0. Intarsia colour 16 takes 15 instead unless
    // option 36 is active.
    std::uint8_t BackingStitchCode(bool mirror, std::uint8_t colour) const;
    bool IsOption36Active() const;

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
    const std::vector<std::uint8_t>& NeedleAmounts() const { return m_needleAmounts; }
    const std::vector<std::uint8_t>& NeedleGroups() const { return m_needleGroups; }

    // --- Knit rows: split plans and stitch pass dispatch ----------------------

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

    // --- Knit rows: economy blocks and connect pass ---------------------------

    // The economy checks of the current row, in the pass's fixed order.
    void CheckEconomy1Row() { m_economy.CheckEconomy1Row(); }
    void CheckEconomy2Row() { m_economy.CheckEconomy2Row(); }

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

    // --- Knit rows: column 0, 3 and 7 passes ---------------------------------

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
    static bool IsKnownSplitMode(std::uint32_t value) { return value == 1 || value == 2; }
    // Two neighbouring needles both carry a colour with column 0 (or 7) set.
    bool HasAdjacentColumn0Pair(std::span<const std::uint8_t> colours) const;
    bool HasAdjacentColumn7Pair(std::span<const std::uint8_t> colours) const;

    // --- Full compile ------------------------------------------------------------

    // Compiles the bound pattern into the CNT, PAT, PRM, SET, row-map,
    // scope, gloves-chain and marked-row parts of `documentSet`, under the
    // progress window, and shows the report. `converted`: the document was
    // expanded by the Converting stage. A failure is shown; it gives false
    // and leaves none of those parts in the set.
    bool Compile(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                 const tagMachineCompileParameter& options, bool converted);
    // The whole compile of the bound records: the first checks, the start
    // pages, every row under the end row pass by pass, the closing stages,
    // the part writers and the report. Throws the compile error that ends it.
    void CompileRow();
    // Its three steps, in this order: the checks and tables before the
    // first row; the start pages and every canvas row under the end row;
    // the stages over the finished page list, the part writers and the
    // report.
    void RunFirstStages();
    void CompileRows();
    void RunEndStages();
    // Some emitted page has a system with a front PAT line: the compile
    // knits something.
    bool AnyPageKnits() const;

    // The start sequence of a machine that marks its pages without a comb:
    // twelve PAT lines of repeating codes over the needles the bottom row
    // codes, and the 22 fixed pages that knit with them.
    void EmitStartPages();
    // The twelve lines over the span of `plan`'s coded needles: sequence 11
    // first, sequence 0 last; with compile option 19 on every second needle.
    // A plan that codes no needle gives twelve empty lines.
    void EmitStartPatLines(std::span<const std::uint8_t> plan);
    void EmitStartPageTable();

    // The row handler of plain rows and of weave modes without one of their
    // own: single transfers, stitches, moves and transfers back, then the
    // connect step. Throws 16 when a yarn of the row is out of work, or two
    // yarns of one pair stand on different sides.
    void CompileRowPlain();
    // The common end of a pass: the loops the pass left on the wrong bed
    // for the colours that follow are connected, as `source` knitted them.
    // None after the last pass of a row whose passes its UWD colour rows
    // count, where the bed plan and loop state are cleared instead, nor
    // when the row's function line 4 item 1 is set.
    // The connect step after a row pass; `generate` false builds the bed
    // plan of the next row without knitting the connect pass.
    void ConnectPass(std::span<const std::uint8_t> source, bool generate = true);
    // The connect step towards `next` in place of the next row's colours;
    // true when it built the bed plan.
    bool ConnectPassTo(std::span<const std::uint8_t> next, std::span<const std::uint8_t> source,
                       bool generate = true);
    // A copy of the pass colours as they enter a pattern row's handler;
    // under function line 3 item 1 the colours that move then leave the
    // pass colours.
    std::vector<std::uint8_t> SetAsidePassColors();
    // The moves, transfers back and connect pass of `colours`, connected
    // towards `next`; paired transfer colours of the row hold over them.
    void FinishPatternTransfers(std::span<const std::uint8_t> colours,
                                std::span<const std::uint8_t> next);
    // Throws 16 unless each yarn of the row's two yarn pairs is in work and
    // the yarns of a pair stand on one side.
    void RequireRowYarnsReady() const;

    // --- Structure rows -----------------------------------------------------------

    // A structure row (weave mode 101) runs the one step its weave mode 2
    // names; a value without a step knits nothing, not even the connect
    // pass. The special colours are the steps' to handle.
    void CompileRowStructure();
    // 112: the connect pass towards the next row, whatever the row says.
    void StructureConnect();
    // 121: the single transfers, then (unless function line 3 item 1 is
    // set) the stitches with the row's yarns.
    void StructureStitch();
    // 122: the stitches alone.
    void StructureStitchOnly();
    // 123 and 138: the column-0 colours 100 and 110 where the bed they take
    // a loop from holds one.
    void StructureExtraColors();
    // 124: loops knitted onto empty needles, never onto the first or last
    // needle nor onto two neighbours of one bed, and a second pass that
    // holds the yarn with tucks every tuck-interval needles where loops
    // stand.
    void StructureCastOn();
    // 125, 126, 135 and 136: colour 254 becomes the tuck or knit that the
    // option 43 and the loops on the needle choose, then the stitches.
    void StructureResolve254();
    // 127: the moves and transfers back.
    void StructureTransfer();
    // 137: the special colours kept only where their bed holds a loop,
    // their stitch pass knitted the option 27 number of times, then the
    // connect step.
    void StructureSpecial();
    // 139: the moves, transfers back and the connect step.
    void StructureTransferConnect();

    // --- N-colour rows ---------------------------------------------------------

    // The row handler of weave modes 21 to 71, in the pass's fixed order.
    void CompileRowColors() { m_colorRows.CompileRowColors(); }

    // --- V-neck rows ------------------------------------------------------------

    // The V-neck row handlers of weave-mode bytes 91, 191 and 192.
    void CompileRow91() { m_vNeck.CompileRow91(); }
    void CompileRow191() { m_vNeck.CompileRow191(); }
    void CompileRow192() { m_vNeck.CompileRow192(); }

    // --- Late checks and report ------------------------------------------------

    // Records the economy blocks still open after the last row.
    void CloseEconomyBlocks() { m_economy.CloseEconomyBlocks(); }

    // --- Pages ----------------------------------------------------------------

    // A page as the core starts one: all zero but word 78 = 1 and the
    // racking word 0x80.
    static void InitPage(tagCntDataPage& page);
    // Keeps the current page as the previous one and starts a fresh page on
    // which every system holds the current row.
    void StartNextPage();
    // What a system does on the current page, in the stages' fixed order.
    void AssembleRowActions(int system) { m_rowActions.AssembleRowActions(system); }
    // Completes the current page from the function lines of its rows,
    // appends it and starts the next one. With `final` it marks the last
    // page of the part.
    void EmitPage(bool final);
    // Appends a copy of `page`; `a`, `b`, `c` are its sub-program marks
    // (none when a is 0, and then the carrier records rest first).
    void CheckPackageRockingNeedle(const tagCntDataPage& page, std::uint16_t a, std::uint16_t b,
                                   std::uint16_t c);
    // The first fixed system 1-4 that a row of the current page asks for;
    // 0 for none or one the machine lacks.
    int GetPageFixedSystem() const;
    int GetRowFixedSystem(std::uint32_t row) const;
    // Exchanges systems a and b on `page` and in its stitch scope group.
    void SwapPageSystems(tagCntDataPage& page, int a, int b);
    // Counts every finished page into the CNT header.
    void AddPagesToCntHeader(tagCntFileHeader& header) const;
    // The carrier of a yarn colour; throws 17 for a colour that is none.
    std::uint8_t GetColorYarnNo(std::uint8_t colour) const;

    // The carrier records of the current page.
    void ResetCarrierRecords();
    void CopyCarrierRecordsToPage();
    void ToggleCarrierDirections();
    const std::array<tagCarrierPair, CntCarriers>& CarrierRecords() const {
        return m_carrierRecords;
    }
    std::array<tagCarrierPair, CntCarriers>& CarrierRecords() { return m_carrierRecords; }

    // The driver at the start of each row: the function-line 17 system
    // marks of the current row may be placed once more.
    void ArmRowSystemMarks();
    // Rebuilds dword 16 of the current page: the carriers its systems use
    // that were not in use come into use; those of dword 17 leave it.
    void ResetUsedSystemMarks();
    // Needles from the first to the last that the row knits; 0 for a row
    // with function line 3 item 1 set.
    std::int32_t GetRowNeedleWidth(std::uint32_t row) const;

    tagCntDataPage& CurPage() { return m_CurPage; }
    const tagCntDataPage& PrevPage() const { return m_PrevPage; }
    const std::deque<tagCntDataPage>& PageList() const { return m_Pages; }
    const std::vector<tagStitchScopeGroup>& ScopeGroups() const { return m_scopeGroups; }
    std::uint16_t PageNo() const { return m_nPageNo; }
    // The PAT lines of the compile, numbered from 1 on the pages: one
    // 4-bit needle code a needle, the even needle in the high nibble.
    std::vector<std::vector<std::uint8_t>>& PatLines() { return m_PatLines; }
    const tagNeedleLoopTable& FrontNeedleTable() const { return m_FrontNeedles; }
    const tagNeedleLoopTable& BackNeedleTable() const { return m_BackNeedles; }
    tagNeedleLoopTable& FrontNeedleTable() { return m_FrontNeedles; }
    tagNeedleLoopTable& BackNeedleTable() { return m_BackNeedles; }

    // --- Closing stages ---------------------------------------------------------

    // Each carrier would only be compared with itself, so with eight
    // carriers there is nothing to find.
    void TrackYarnCarriers() {}

    // --- Row actions ------------------------------------------------------------

    bool IsNeedleInWidth(std::int32_t needle) const {
        return needle >= 0 && static_cast<std::uint32_t>(needle) < m_nWidth;
    }

    // --- Machine-file parts -----------------------------------------------------

    // First and last needle with a non-zero code in a PAT line; -1 for both
    // when it selects none.
    static void GetPlanNeedleRange(std::span<const std::uint8_t> plan, std::int32_t& first,
                                   std::int32_t& last);

    std::vector<tagStitchScopeGroup>& ScopeGroups() { return m_scopeGroups; }

    // --- Measures ------------------------------------------------------------

    std::uint32_t PatternWidth() const { return m_nWidth; }
    std::uint32_t EndRow() const { return m_nRows; }
    std::uint16_t PlanBytes() const { return m_nPlanBytes; }
    std::uint32_t FuncLineWidth() const { return m_nFuncWidth; }
    int CombState() const { return m_nCombState; }
    const std::array<tagYarnRecord, YarnRecordCount>& YarnRecords() const { return m_yarnRecords; }

    // The row the compile is at, and the UWD item, height and sub-row it is
    // expanded from (height 0: none).
    void SetCurrentRow(std::uint32_t row) { m_nRow = row; }
    void SetUwdState(int item, int height, int subRow);

    // --- Intarsia rows ----------------------------------------------------------

    // The intarsia row handlers, in the pass's fixed order.
    void CompileRowIntarsia() { m_intarsia.CompileRowIntarsia(); }
    void CompileRow181() { m_intarsia.CompileRow181(); }
    void CompileRow182() { m_intarsia.CompileRow182(); }

    // --- End stages --------------------------------------------------------------

    // The stages RunEndStages calls in its fixed order, each on the part that
    // owns it.
    void InitSetPart() { m_closing.InitSetPart(); }
    void WarnDangerNeedles() { m_closing.WarnDangerNeedles(); }
    void HandleYarnsLeftOut() { m_closing.HandleYarnsLeftOut(); }
    void MatchYarnCarrierPositions() { m_closing.MatchYarnCarrierPositions(); }
    void TrimNeedleMargins() { m_closing.TrimNeedleMargins(); }
    void WarnYarnsNotReset() { m_closing.WarnYarnsNotReset(); }
    void WarnNipRowTooLow() { m_closing.WarnNipRowTooLow(); }
    void MarkTrailingPages() { m_closing.MarkTrailingPages(); }
    void MarkCarrierStartPages() { m_closing.MarkCarrierStartPages(); }
    void CheckNeedles() { m_closing.CheckNeedles(); }
    void ListMarkedRowPages() { m_closing.ListMarkedRowPages(); }
    void CheckRows() { m_closing.CheckRows(); }
    void OptimizeSystems() { m_closing.OptimizeSystems(); }
    void CheckSimpleActions() { m_closing.CheckSimpleActions(); }
    void ConvertCamCode3To1() { m_closing.ConvertCamCode3To1(); }
    void EstimateKnitTimes(std::uint32_t& high, std::uint32_t& middle, std::uint32_t& low) {
        m_closing.EstimateKnitTimes(high, middle, low);
    }
    void AppendPatSequenceLines() { m_closing.AppendPatSequenceLines(); }
    void InsertPatHeaderLine() { m_closing.InsertPatHeaderLine(); }
    void WritePatPart() { m_closing.WritePatPart(); }
    void WritePrmPart() { m_closing.WritePrmPart(); }
    void WriteScopePart() { m_closing.WriteScopePart(); }
    void WriteGlovesChainPart() { m_closing.WriteGlovesChainPart(); }
    void WriteRowMapPart() { m_closing.WriteRowMapPart(); }
    void WriteCntPart() { m_closing.WriteCntPart(); }
    void ShowCompileReport() { m_closing.ShowCompileReport(); }

private:
    // A row shown to the user: rows inserted by the conversion do not count.
    int UserRow(std::uint32_t row) const;
    int CountInsertedRowsUpTo(std::uint32_t row) const;

    void ResetMeasures();
    bool IsOptionSet(CompileOption option) const { return (*m_pParameter)[option] != 0; }

    const tagDataBufferInfo& Slot(std::size_t slot) const { return m_pHcdBuffers->parts[slot]; }

    tagHcdBufferInfo* m_pHcdBuffers = nullptr;
    tagMachineCompileInfo* m_pMachineInfo = nullptr;
    const tagMachineCompileParameter* m_pParameter = nullptr;
    bool m_bSkipMarkedRows = false;
    std::uint32_t m_nSkippedRows = 0;
    std::unique_ptr<CProgressDlg> m_pProgress;

    // The side each yarn's carrier parks on now (1 left, 2 right, 0 not
    // placed), and the sides as the document gave them.
    std::array<std::uint8_t, 128> m_yarnTable{};
    std::array<std::uint8_t, 128> m_yarnTableCopy{};
    std::array<tagYarnRecord, YarnRecordCount> m_yarnRecords{};
    std::array<tagYarnRecord, YarnRecordCount> m_startYarnRecords{};

    std::uint32_t m_nRow = 0;
    int m_nUwdItem = 0;
    int m_nUwdHeight = 0;
    int m_nUwdSubRow = 0;

    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nWidthCopy = 0;
    std::uint32_t m_nRows = 0;
    std::uint16_t m_nPlanBytes = 0;
    std::uint32_t m_nFuncWidth = 0;
    int m_nCombState = 0;

    // --- Pages ------------------------------------------------------------------

    // Some system of the current page has a front PAT line.
    bool HasFrontPatLine() const;

    tagCntDataPage m_CurPage;
    tagCntDataPage m_PrevPage;
    std::deque<tagCntDataPage> m_Pages;
    std::vector<tagStitchScopeGroup> m_scopeGroups;
    std::vector<std::vector<std::uint8_t>> m_PatLines;
    std::array<tagCarrierPair, CntCarriers> m_carrierRecords{};
    tagNeedleLoopTable m_FrontNeedles;
    tagNeedleLoopTable m_BackNeedles;
    std::uint16_t m_nPageNo = 1;

    // --- Page emission ----------------------------------------------------------

    // The most pages a part holds: the page counter and the page numbers
    // of the machine files are 16-bit.
    static constexpr std::size_t MaxPages = 0xFFFF;
    // The pages refer to their PAT lines by 16-bit numbers.
    static constexpr std::size_t MaxPatLines = 0xFFFF;
    // Throws the limit when `count` more pages or PAT lines would not fit.
    void CheckRoomForPages(std::size_t count) const;
    void CheckRoomForPatLines(std::size_t count) const;

    int SystemCount() const;
    bool IsOddPage() const { return (m_nPageNo & 1) != 0; }
    int CurrentUserRow() const;
    // The canvas row system `system` holds on `page`; none for 0xFFFF.
    std::optional<std::uint32_t> SystemRow(const tagCntDataPage& page, int system) const;
    // Holds a row and does something on the page.
    bool IsWorkingSystem(const tagCntDataPage& page, int system) const;
    // A function-line item at a system's row; 0 when it holds none.
    std::uint8_t FuncAtRow(funcline::ItemId item, std::optional<std::uint32_t> row) const;
    std::uint8_t PatCode(std::uint16_t patLine, std::size_t needle) const;
    // A back needle of `backLine` and the front needle `offset` from it both
    // hold a code their bed's mask selects.
    bool HaveFacingSelections(std::uint16_t frontLine, std::uint16_t frontMask,
                              std::uint16_t backLine, std::uint16_t backMask,
                              std::int32_t offset) const;
    // First and last needle of PAT line `patLine` whose code is a bit of
    // `bits`, merged into `first` and `last`.
    void GetPlanSpanOfBits(std::uint16_t patLine, std::uint16_t bits, std::int32_t& first,
                           std::int32_t& last) const;

    void MarkLastPageOfPart();
    void MarkCarriersOut(int system);
    void PlaceSystemMarks(int system, std::uint32_t row);
    std::array<std::uint16_t, CntMaxSystems> ReadDensities();
    void SetRacking();
    void SetMachineValues();
    void FitStitchScopes();
    void SetCam1Densities();
    void SetSystemItems();
    void StopCarriers();
    bool StopCarriersOfItem(int system, std::uint32_t row, std::uint8_t value);
    void StopCarrier(std::uint32_t row, int carrier);
    void CompleteNeedlePositions();
    bool HasNeedlePositions(int system, int carrier) const;
    void OrderSystems();
    void UpdateCarrierMasks();
    void CheckEconomyPage() const;
    void MarkSecondPage();
    void MarkCombAction();
    void SetPageFlag15();
    void SetDefaultRackingMode();
    void PackSystems();
    void CollectWeaveBits();
    void CheckNarrowPage();
    void CollectSpanBits();
    void SetPageKindFlags();
    void MarkNoYarnActions();
    void KeepRackingWords();

    // The two marks of a row that the driver arms: function line 17 items 1
    // and 6, and item 2.
    static constexpr std::uint8_t RowMarksOfItems1And6 = 1;
    static constexpr std::uint8_t RowMarksOfItem2 = 2;
    // Per canvas row: the system marks the driver armed and the carriers
    // stopped on it.
    std::vector<std::uint8_t> m_rowMarksArmed;
    std::vector<std::uint32_t> m_rowStoppedCarriers;
    // The page counter at which an economy(1) or economy(2) block opened;
    // 0 while none is open.
    std::uint16_t Econ1StartPage = 0;
    std::uint16_t Econ2StartPage = 0;
    // On machines that mark carriers out: the carriers in, and 255 once a
    // page took one out.
    std::uint32_t m_nCarrierMask = 0;
    std::uint8_t m_nCarrierOut = 0;
    // Carrier n + 1 is in work.
    std::array<std::uint8_t, 32> m_bCarrierIn{};
    std::uint32_t m_nCarriersStillIn = 0;
    std::uint32_t m_nYarnsSeen = 0;
    bool m_bSystemFlagsUsed = false;
    bool m_bNoCarrierOutYet = true;
    // Words 63 to 65 of the last page that was not empty.
    std::array<std::uint16_t, 3> m_savedRacking{0x80, 0, 0};
    int m_nSecondPageCountdown = 2;
    bool m_bRackingMode1 = false;
    // The needle width of the last row before the current one that had one.
    std::int32_t m_nPrevRowWidth = 0;

    // --- Late passes --------------------------------------------------------------

    // --- Machine-file parts -------------------------------------------------------

    bool MarksWithoutComb() const;

    std::uint32_t m_nKnitTimeHigh = 0;
    std::uint32_t m_nKnitTimeMiddle = 0;
    std::uint32_t m_nKnitTimeLow = 0;

    // --- Closing stages ---------------------------------------------------------

    // --- Knit rows: merge tests, cams and yarn sides -----------------------------

    // The system count of the machine; throws 2 outside 1 to 4.
    int KnitSystemCount() const;
    // Needles of the front bed minus those of the back bed that a racking
    // of `amount` in direction `direction` (function line 8 item 1) brings
    // together.
    static std::int32_t FrontRackOffset(std::uint8_t direction, std::uint8_t amount);
    // Throws 17 for a yarn above 32.
    void CheckYarnNumber(std::uint8_t yarn) const;
    bool IsPairOnSide(std::uint32_t pair, std::int32_t parity) const;
    void ToggleSidesOfPair(std::uint32_t pair);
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
    // Function line 8 of a row: direction, amount (100 read as 0), item 3.
    struct RowRacking {
        std::uint8_t direction = 0;
        std::uint8_t amount = 0;
        std::uint8_t item3 = 0;
        friend bool operator==(const RowRacking&, const RowRacking&) = default;
    };
    RowRacking RackingOfRow(std::uint32_t row) const;

    std::uint32_t YarnPairA = 0;
    std::uint32_t YarnPairB = 0;
    std::uint32_t CurYarnPair = 0;
    std::array<std::uint8_t, 256> YarnSwapTable{};
    ColorActionTable m_ColorActions{};

    // --- Knit rows: plans and the plan generator -------------------------------

    // One plan on its way into the systems of the current page.
    struct PlanPlacement {
        PlanKind kind = PlanKindColumn0;
        std::uint16_t patLine = 0;
        int requestedSystem = 0;
        int systems = 0;
    };
    int PlacePlanCodes(std::span<const std::uint8_t> colours, std::span<const std::uint8_t> plan,
                       PlanPlacement& placement);
    // The bed class of a code: 1 front, 2 back, anything else none.
    std::uint32_t PlanCodeClass(PlanKind kind, std::uint8_t code, std::uint8_t colour) const;
    // The lowest system that passes the acceptance tests; 0 for none.
    int FindPlanSystem(bool front, const PlanPlacement& placement) const;
    bool AcceptsPlanCode(int system, bool front, const PlanPlacement& placement) const;
    bool IsBedFreeAbove(int system, bool front, int systems) const;
    void PlacePlanCode(int system, bool front, std::uint8_t code, const PlanPlacement& placement);
    // Assembles each system of `systems`, bit s - 1 for system s.
    void AssembleSystems(std::uint8_t systems);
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
    bool IsMoveColor(std::uint8_t colour) const;
    bool HasAdjacentPair(std::span<const std::uint8_t> colours,
                         std::uint32_t tagColorAction::*column) const;

    // --- Knit rows: row preparation -------------------------------------------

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

    std::vector<std::uint8_t> m_pRowColors;
    std::vector<std::uint8_t> m_pPassColors;
    std::uint8_t WeaveMode = 1;
    std::uint8_t WeaveMode2 = 0;
    std::uint8_t NoStitchForAmounts = 0;
    std::uint8_t NextNoStitchForAmounts = 0;
    std::uint32_t RowYarnPairA = 0;
    std::uint32_t RowYarnPairB = 0;
    bool IsLastRow = false;
    std::uint32_t SplitMode = 1;
    std::array<tagIntarsiaTick, RowTickRecords> RowTicks{};
    std::uint8_t RowTickCount = 0;
    std::uint32_t VNeckTickCount = 0;

    // --- Knit rows: stitch generator and follow-up pass ---------------------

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
    StitchPlacement SurveyStitchPass(std::span<const std::uint8_t> colours,
                                     std::span<const std::uint8_t> plan) const;
    void RecordEmptyPass(std::uint16_t frontLine, std::uint16_t backLine);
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
    // Writes one bed's stitch; false for a stitch that puts nothing there.
    bool PlaceBedStitch(int system, bool front, std::uint32_t stitch, const StitchCode& code);
    // The system holds the current row.
    void SetSystemRowNumbers(int system);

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
    // What a plan code does on its bed; a code outside the bed's table
    // does nothing.
    static ColorBedAction ColorBedActionOf(std::uint8_t code, bool front);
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
        bool line21 = false;
        // The pass's yarn and partner (intarsia), or its first yarn.
        std::uint8_t yarn = 0;
        std::uint8_t partner = 0;
        // An intarsia pass moves its yarns across when it opens a system.
        bool togglesOnOpen = false;
        std::optional<std::uint16_t> sideMark;
        std::uint32_t carriers = 0;
        int systems = 0;
    };
    std::vector<std::uint8_t> NumberYarnPassColors(std::span<const std::uint8_t> colours);
    YarnPassPlacement SurveyYarnPass(std::span<const std::uint8_t> colours,
                                     std::span<const std::uint8_t> plan,
                                     std::uint16_t patLine) const;
    // Gives the system that took the codes.
    int PlaceYarnPassCodes(std::span<const std::uint8_t> colours,
                           std::span<const std::uint8_t> plan, YarnPassPlacement& placement);
    int PlaceYarnPassCodeOnPage(const StitchCode& code, const YarnPassPlacement& placement);
    int StartYarnPassOnNextPage(const YarnPassPlacement& placement);
    bool MayTakeYarnPass(int system, const YarnPassPlacement& placement) const;
    void PlaceYarnPassCode(int system, const StitchCode& code, const YarnPassPlacement& placement,
                           bool open);
    void CopyYarnTicks(std::span<const tagIntarsiaTick> ticks, int system, std::uint8_t yarn,
                       std::size_t& position);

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
        // The backing stitch of a needle of each colour, and whether it goes
        // on the front plan; where the intarsia knit colour takes the knit
        // mark instead.
        std::array<std::uint8_t, 256> codeOfColour{};
        std::array<bool, 256> onFrontOfColour{};
        bool knitMarks = false;
    };
    BackingBuild StartBackingBuild(std::uint32_t value, const tagColorPassStep& step,
                                   std::span<std::uint8_t> frontPlan,
                                   std::span<std::uint8_t> backPlan) const;
    bool IsBackingCandidate(const BackingBuild& build, std::size_t needle) const;
    bool IsOtherColourBacking(const BackingBuild& build, std::size_t needle,
                              std::uint8_t colour) const;
    // Gives the code placed.
    std::uint8_t PlaceBacking(const BackingBuild& build, std::size_t needle) const;
    // Backs the candidates for which takes(group, needle) holds.
    template <typename Takes>
    void PlaceBackingWhere(const BackingBuild& build, Takes takes) const;
    void ClearFaceBacking(const BackingBuild& build) const;
    void PlaceSpreadBacking(const BackingBuild& build) const;
    void PlaceSortedSpreadBacking(const BackingBuild& build) const;
    void PlaceCountedSpreadBacking(const BackingBuild& build, bool shiftByRows) const;
    void PlaceOneByOneBacking(const BackingBuild& build) const;
    void PlaceBackJacquard(const BackingBuild& build) const;
    void PlaceThreeColourBacking(const BackingBuild& build) const;

    // The steps of building one pass step's plans, in order.
    void BuildBackingStitches(const tagColorPassStep& step, std::span<std::uint8_t> frontPlan,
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

    std::vector<std::uint8_t> m_needleAmounts;
    std::vector<std::uint8_t> m_needleGroups;
    // What the bone tables above were built from. The colour actions they
    // read stay as bound for the whole compile.
    struct BoneSlotsSource {
        std::vector<std::uint8_t> colours;
        bool everySecond = false;
        bool specialWeave = false;
        int result = 0;
        bool built = false;
    };
    BoneSlotsSource m_boneSlotsSource;
    int FillBoneSlots(std::span<const std::uint8_t> row, bool everySecond, bool specialWeave);

    // --- Knit rows: split plans and stitch pass dispatch ----------------------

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
    bool HasAdjacentCodes(std::span<const std::uint8_t> plan) const;
    int PlaceHalf(SplitPlan& split);
    void PlaceFirstHalf(SplitPlan& split, bool freeAfterSystemOne);
    void PlaceSecondHalf(SplitPlan& split);
    void PlaceParityHalves(SplitPlan& split);
    void PlaceGroupHalves(SplitPlan& split);
    std::optional<std::uint32_t> GroupTarget(const SplitPlan& split, std::uint32_t member) const;
    void TakeMoveGroup(SplitPlan& split, std::uint32_t needle);
    bool IsSystemBlockedForPlan(int system) const;
    bool DoesPlanFitSystem(int system, std::uint16_t patLine) const;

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

    std::vector<std::uint8_t> m_pPassColorsIn;
    std::vector<std::uint8_t> m_pConnectFlags;

    // The loop state after the pass, from the state before it.
    std::vector<std::uint8_t> LoopStateAfterPass(std::span<const std::uint8_t> needleFlags,
                                                 std::span<const std::uint8_t> colours) const;
    // Where the loops of `needle` go when its colour's bed kind (4 and up)
    // moves or hands them on.
    void ApplyLoopMove(std::vector<std::uint8_t>& state, std::size_t needle, std::uint8_t colour,
                       std::uint8_t flags) const;
    // The connect codes of the loops on the wrong bed, each loop's state
    // turned to the bed it goes to.
    std::vector<std::uint8_t> BuildConnectPlan(std::span<const std::uint8_t> bedPlan,
                                               std::span<std::uint8_t> needleFlags,
                                               bool split) const;

    std::vector<std::uint8_t> m_pBedPlan;

    // --- Knit rows: column 0, 3 and 7 passes ---------------------------------

    // `colours` over the pattern width, 0 past its end.
    std::vector<std::uint8_t> WidthCopy(std::span<const std::uint8_t> colours) const;
    // Appends `plan` as the next PAT line and gives its number.
    std::uint16_t AppendPassPlan(const std::vector<std::uint8_t>& plan);

    std::vector<std::uint8_t> m_pNextColors;

    // --- Tucks of intarsia and marker rows -------------------------------------

    // --- Full compile ------------------------------------------------------------

    void AllocWorkArrays();
    // Rows under the end row that function line 1 item 7 marks, when the
    // compile leaves them out of the rows it shows.
    std::uint32_t CountMarkedRows() const;
    void CompileCanvasRow();
    // The passes the row's UWD item asks for; 0 when no needle of the row
    // has a user micro colour.
    void CountUwdPasses();
    void CompilePass();
    // The colours that follow the pass: the row's next UWD pass, else the
    // next canvas row as its own first UWD pass shows it, else none.
    void FillNextColors();
    // `colours` with every user micro colour replaced by its flag in row
    // `uwdRow` of UWD item `item`; with `microOnly` every other colour is 0.
    void ResolveUwdColors(std::span<std::uint8_t> colours, int item, int uwdRow,
                          bool microOnly) const;
    void RunRowHandler();
    // Each yarn of the pair (0 = none) is in work, and two stand on one side.
    bool IsYarnPairReady(std::uint32_t pair) const;
    // Drops what a failed compile wrote into the parts it makes.
    void ReleaseCompiledParts();

    std::uint8_t m_nUwdPasses = 0;
    bool m_bUwdPassesByValue = false;
    std::uint32_t m_nPassCount = 1;
    std::uint32_t m_nPass = 0;
    std::int32_t m_nRowWidth = 0;
    std::vector<std::uint8_t> m_pPassColorsPre;

    // --- Structure rows ---------------------------------------------------------

    // A stitch pass of `colours` over the pass colours as they came; throws
    // 16 when it cannot be generated.
    void KnitStructureStitches(std::span<const std::uint8_t> colours, bool runStitch,
                               bool runMoves = true);
    std::vector<std::uint8_t> CastOnColours() const;
    std::vector<std::uint8_t> CastOnTucks(std::span<const std::uint8_t> castOn) const;
    std::uint8_t ResolvedMarkerCode(std::uint32_t needle) const;

    // --- Frames of area passes ---------------------------------------------------

    // The pass colours before preparation become `colours`, with the row's
    // paired transfer colours kept over them.
    void KeepPassColorsIn(std::span<const std::uint8_t> colours);
    // The moves and transfers back of `coloursSaved` after a pass that
    // knitted `passColours`.
    void FinishPassTransfers(std::span<const std::uint8_t> passColours,
                             std::span<const std::uint8_t> coloursSaved);
    // Under function line 3 item 1 the colours that move leave `colours`.
    void ClearMoveColors(std::span<std::uint8_t> colours) const;

    // --- Late checks and report -----------------------------------------------

    // --- Parts -------------------------------------------------------------------

    // A part reads the state of the core that has no part of its own yet.
    friend class ClosingStages;
    friend class ColorRows;
    friend class ConvertingStage;
    friend class EconomyBlocks;
    friend class FirstChecks;
    friend class GlovesRows;
    friend class IntarsiaRows;
    friend class MarkerRows;
    friend class RowActionTracker;
    friend class VNeckRows;
    ClosingStages m_closing{*this};
    ColorRows m_colorRows{*this};
    ConvertingStage m_converting{*this};
    EconomyBlocks m_economy{*this};
    FirstChecks m_firstChecks{*this};
    GlovesRows m_gloves{*this};
    IntarsiaRows m_intarsia{*this};
    MarkerRows m_markers{*this, m_colorRows, m_intarsia};
    RowActionTracker m_rowActions{*this};
    VNeckRows m_vNeck{*this, m_intarsia};
};

}  // namespace compile
