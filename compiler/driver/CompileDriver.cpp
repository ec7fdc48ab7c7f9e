// The full compile of a prepared pattern: the first checks, the start pages,
// the rows from the bottom up to the end mark, each pass handed to the row
// handler of its weave mode, and the closing stages that finish, check and
// write the page list.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/errors/CompileMessages.h"

#include <algorithm>
#include <new>

namespace compile {
namespace {

// Takes a bound pattern through the whole compile and turns a failure into one message and a false
// result. Compile calls three phases in a fixed order: first checks, the row loop, then the
// closing stages that need the complete page list. The row loop splits each canvas row into one or
// more passes; a pass resolves its colours, gets a weave mode and is finished by the special
// colour pass or by one row handler. The current row and UWD item live in m_state, the pass number
// in m_frames and the growing pages in m_pages, so the order of calls matters throughout.
constexpr std::uint32_t kWarningEndPageEmpty = 66;
constexpr std::uint32_t kProgressCompiling = 67;

constexpr std::uint8_t kIntarsiaGroups = 181;
constexpr std::uint8_t kIntarsiaOnePass = 182;
constexpr std::uint8_t kVNeckPairs = 191;

// The UWD value that gives a row its number of passes.
constexpr funcline::ItemId kUwdPassItem = funcline::kEndMark;

// The parts a full compile makes; a failed one leaves none of them.
constexpr std::array<std::size_t, 8> kCompiledSlots{
    CntSlot,    PatSlot,         PrmSlot,         SetPartSlot,
    RowMapSlot, ScopeRecordSlot, GlovesChainSlot, MarkedRowPagesSlot};

}  // namespace

// Returns true only when all three phases ran to their end without an exception. Each handler
// shows its own message, so the caller needs only the result.
bool CCompileCore::Compile(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                           const tagMachineCompileParameter& options, bool converted) {
    OpenProgress();
    BindRecords(documentSet, machine, options, converted);
    bool compiled = false;
    // The progress window goes before a failure is shown.
    try {
        CompileRow();
        compiled = true;
    } catch (const CCompileException& failure) {
        CloseProgress();
        ShowCompileException(failure);
    } catch (const std::bad_alloc&) {
        CloseProgress();
        ShowCompileMessage(kErrorOutOfMemory);
    } catch (...) {
        // The stages turn their own faults into compile errors; anything
        // else still ends the compile with a message rather than silently.
        CloseProgress();
        ShowCompileMessage(kErrorRuntime);
    }
    // An exception may come while some parts are already written and others are not, so the slots
    // are emptied together, whichever phase threw.
    if (!compiled) {
        ReleaseCompiledParts();
    }
    // On success this is the only call made here, after the report box has been shown. After a
    // failure it repeats the handler's call, so CloseProgress has to accept being called twice.
    CloseProgress();
    return compiled;
}

void CCompileCore::ReleaseCompiledParts() {
    for (const std::size_t slot : kCompiledSlots) {
        m_state.m_pHcdBuffers->parts[slot].Release();
    }
}

// Despite the name, this covers the whole pattern and not one row. An exception in one phase skips
// the later ones and ends in Compile's handlers.
void CCompileCore::CompileRow() {
    RunFirstStages();
    CompileRows();
    RunEndStages();
}

void CCompileCore::CompileRows() {
    if (m_state.MarksWithoutComb()) {
        m_startPages.EmitStartPages();
    }
    AllocWorkArrays();
    const std::uint32_t markedRows = CountMarkedRows();
    m_pages.StartNextPage();
    if (m_state.m_pProgress) {
        // The range uses the same count as CompileCanvasRow's reports. With 100 rows of which 10
        // are marked it is 91, and an unmarked last row reports 99 - 10 + 1 = 90.
        m_state.m_pProgress->SetRange(static_cast<int>(m_state.m_nRows - markedRows + 1));
    }
    for (m_state.m_nRow = 0; m_state.m_nRow < m_state.m_nRows; ++m_state.m_nRow) {
        CompileCanvasRow();
    }
}

void CCompileCore::RunFirstStages() {
    // The colour actions were filled with compile option 46 when the
    // records were bound.
    MeasurePattern();
    CheckEndPoint();
    InitYarnTables();
    CheckTrianglesAndUwdItems();
    CheckKnitMode2();
    CheckItemOptions();
}

// Gives nine buffers one zeroed byte per needle. Their equal length is a rule: FillNextColors, for
// one, indexes m_pNextColors by the size of m_pRowColors.
void CCompileCore::AllocWorkArrays() {
    try {
        for (std::vector<std::uint8_t>* needles :
             {&m_planner.m_pRowColors, &m_stitches.m_pNextColors, &m_planner.m_pPassColors,
              &m_stitches.m_pPassColorsIn, &m_frames.m_pPassColorsPre, &m_stitches.m_pBedPlan,
              &m_stitches.m_pConnectFlags, &m_intarsia.ExtraColors(), &m_intarsia.WorkColors()}) {
            needles->assign(m_state.m_nWidth, 0);
        }
    } catch (const std::bad_alloc&) {
        throw CCompileException(kErrorOutOfMemory);
    }
}

std::uint32_t CCompileCore::CountMarkedRows() const {
    // Without skipping, the marks don't shorten the progress range, so none are counted.
    if (!m_state.m_bSkipMarkedRows) {
        return 0;
    }
    std::uint32_t marked = 0;
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        marked += m_state.GetFuncLineRaw(funcline::kInsertedRow, row) != 0 ? 1U : 0U;
    }
    return marked;
}

void CCompileCore::CompileCanvasRow() {
    if (m_state.m_pProgress) {
        m_state.m_pProgress->SetProgress(
            static_cast<int>(m_state.m_nRow - m_state.m_nSkippedRows + 1), kProgressCompiling);
    }
    m_state.Slot(KnitImageSlot)
        .CopyRowCells(m_state.m_nRow, m_state.m_nWidth, m_planner.m_pRowColors);
    m_state.m_nUwdItem = m_state.GetFuncLineRaw(funcline::kUserMicroGroup, m_state.m_nRow);
    // Only the count moves here; a marked row still goes through its passes below. Because it is
    // counted after the progress report, the marked row and the row after it report the same
    // number.
    if (m_state.m_bSkipMarkedRows &&
        m_state.GetFuncLineRaw(funcline::kInsertedRow, m_state.m_nRow) != 0) {
        ++m_state.m_nSkippedRows;
    }
    m_pages.ArmRowSystemMarks();
    CountUwdPasses();
    // Zero and one UWD passes both run the loop once. m_nUwdPasses itself stays 0 in the first
    // case, which tells CompilePass to leave the colours unresolved.
    m_frames.m_nPassCount = m_frames.m_nUwdPasses >= 2 ? m_frames.m_nUwdPasses : 1;
    for (m_frames.m_nPass = 0; m_frames.m_nPass < m_frames.m_nPassCount; ++m_frames.m_nPass) {
        CompilePass();
    }
}

// Finds the pass count in two steps: the highest UWD row that holds a colour for any micro colour
// of this canvas row, then, if there is one, a possible override from the kUwdPassItem column. Row
// item 0 means no UWD and gives 0 passes.
void CCompileCore::CountUwdPasses() {
    m_frames.m_nUwdPasses = 0;
    m_frames.m_bUwdPassesByValue = false;
    if (m_state.m_nUwdItem == 0) {
        return;
    }
    const std::span<const std::uint8_t> uwd = m_state.Slot(UwdSlot).bytes();
    int passes = 0;
    for (const std::uint8_t colour : m_planner.m_pRowColors) {
        if (!CCompileAssist::IsUserMicroColor(colour)) {
            continue;
        }
        // Searches from the top row down and stops at the count already reached, so a colour can
        // only raise the result. With 3 passes found, the next colour is tested from UwdItemRows
        // down to row 4.
        for (int uwdRow = UwdItemRows; uwdRow > passes; --uwdRow) {
            if (CCompileAssist::GetUwdColor(m_state.m_nUwdItem, colour, uwd, uwdRow - 1) != 0) {
                passes = uwdRow;
                break;
            }
        }
    }
    m_frames.m_nUwdPasses = static_cast<std::uint8_t>(passes);
    if (passes == 0) {
        return;
    }
    const auto passValue = static_cast<int>(CCompileAssist::GetUwdOffset(kUwdPassItem));
    for (int uwdRow = 0; uwdRow < UwdItemRows; ++uwdRow) {
        // The position of the first nonzero value counts, not the value. If the colours gave 5
        // passes and the first nonzero value is at index 2, the row gets 3.
        if (CCompileAssist::GetUwdValue(m_state.m_nUwdItem, passValue, uwd, uwdRow) != 0) {
            m_frames.m_nUwdPasses = static_cast<std::uint8_t>(uwdRow + 1);
            m_frames.m_bUwdPassesByValue = true;
            return;
        }
    }
}

// Works on the shared buffers in a strict order: next colours, this pass's colours, the checks on
// them, economy ends, weave mode, then the knitting itself.
void CCompileCore::CompilePass() {
    m_state.SetUwdState(m_state.m_nUwdItem, m_frames.m_nUwdPasses,
                        static_cast<int>(m_frames.m_nPass));
    FillNextColors();
    m_planner.ApplyFuncLine22ColorMarks();
    // A copy, because resolving overwrites the colours in place and the row's later passes need
    // the unresolved ones again.
    m_planner.m_pPassColors = m_planner.m_pRowColors;
    if (m_frames.m_nUwdPasses != 0) {
        // Pass 0 keeps the plain colours beside the resolved ones; later passes clear them, so a
        // plain colour belongs to one pass of the row only.
        ResolveUwdColors(m_planner.m_pPassColors, m_state.m_nUwdItem,
                         static_cast<int>(m_frames.m_nPass), m_frames.m_nPass != 0);
    }
    m_stitches.m_pPassColorsIn = m_planner.m_pPassColors;
    // Needles are counted from 1 here, which leaves 0 free to mean that no error was found.
    if (const int needle = FindBoneError(m_planner.m_pPassColors); needle != 0) {
        throw CCompileException(kErrorBone, {m_state.CurrentUserRow(), needle});
    }
    CheckRowTriangles(m_planner.m_pPassColors);
    // Cleared before both economy checks and read after both, so a pass puts out at most one page
    // here.
    m_economy.ClearEconomyEndPending();
    CheckEconomy1Row();
    CheckEconomy2Row();
    if (m_economy.GetEconomyEndPending()) {
        EmitPage(false);
    }
    m_planner.SetRowWeaveMode();
    m_frames.m_pPassColorsPre = m_planner.m_pPassColors;
    // The order of the test matters: in kStructureSteps mode the special pass isn't even tried.
    // When it returns true the pass is complete, and the return also leaves the row widths
    // untouched.
    if (m_planner.WeaveMode != kStructureSteps && m_stitches.GenerateSpecialColorPass()) {
        m_frames.ConnectPass(m_frames.m_pPassColorsPre);
        return;
    }
    // A zero width is never remembered as the previous one. For widths 40, 0, 50 the previous
    // width is still 40 when the 50 is handled.
    if (m_nRowWidth != 0) {
        m_pages.m_nPrevRowWidth = m_nRowWidth;
    }
    m_nRowWidth = m_pages.GetRowNeedleWidth(m_state.m_nRow);
    RunRowHandler();
}

// Looks one pass ahead: to the next pass of this row if there is one, otherwise to the first pass
// of the row above, and to all zeros after the last row.
void CCompileCore::FillNextColors() {
    if (m_frames.m_nPass + 1 < m_frames.m_nPassCount) {
        std::ranges::fill(m_stitches.m_pNextColors, 0);
        for (std::size_t needle = 0; needle < m_planner.m_pRowColors.size(); ++needle) {
            if (CCompileAssist::IsUserMicroColor(m_planner.m_pRowColors[needle])) {
                m_stitches.m_pNextColors[needle] = m_planner.m_pRowColors[needle];
            }
        }
        ResolveUwdColors(m_stitches.m_pNextColors, m_state.m_nUwdItem,
                         static_cast<int>(m_frames.m_nPass + 1), true);
        return;
    }
    if (m_state.m_nRow + 1 >= m_state.m_nRows) {
        std::ranges::fill(m_stitches.m_pNextColors, 0);
        return;
    }
    const auto& canvas = m_state.Slot(KnitImageSlot);
    canvas.CopyRowCells(m_state.m_nRow + 1, m_state.m_nWidth, m_stitches.m_pNextColors);
    canvas.PrefetchRow(m_state.m_nRow + 2);
    // The row above has its own UWD item, so its first pass is resolved with that one and not with
    // m_nUwdItem. Plain colours stay, as they do in any pass 0.
    if (const int nextItem = m_state.GetFuncLineRaw(funcline::kUserMicroGroup, m_state.m_nRow + 1);
        nextItem != 0) {
        ResolveUwdColors(m_stitches.m_pNextColors, nextItem, 0, false);
    }
}

// Rewrites the span in place through one row of the UWD item. With microOnly, a plain colour
// becomes 0 while a micro colour is replaced by its entry. The input must still hold the
// unresolved micro colours.
void CCompileCore::ResolveUwdColors(std::span<std::uint8_t> colours, int item, int uwdRow,
                                    bool microOnly) const {
    const std::span<const std::uint8_t> uwd = m_state.Slot(UwdSlot).bytes();
    for (std::uint8_t& colour : colours) {
        if (CCompileAssist::IsUserMicroColor(colour)) {
            colour = CCompileAssist::GetUwdColor(item, colour, uwd, uwdRow);
        } else if (microOnly) {
            colour = 0;
        }
    }
}

// The first match wins, so a mode accepted by one of the two range tests never reaches the single
// comparisons. A mode that nothing here names is knitted as a plain row.
void CCompileCore::RunRowHandler() {
    if (IsColorsWeaveMode(m_planner.WeaveMode)) {
        CompileRowColors();
        return;
    }
    if (IsIntarsiaWeaveMode(m_planner.WeaveMode)) {
        CompileRowIntarsia();
        return;
    }
    if (m_planner.WeaveMode == kIntarsiaGroups) {
        CompileRow181();
        return;
    }
    if (m_planner.WeaveMode == kIntarsiaOnePass) {
        CompileRow182();
        return;
    }
    if (m_planner.WeaveMode == kStructureSteps) {
        m_structure.CompileRowStructure();
        return;
    }
    if (m_planner.WeaveMode == kVNeck) {
        CompileRow91();
        return;
    }
    if (m_planner.WeaveMode == kVNeckPairs) {
        CompileRow191();
        return;
    }
    if (m_planner.WeaveMode == kVNeckFixedSystem) {
        CompileRow192();
        return;
    }
    m_plain.CompileRowPlain();
}

void CCompileCore::RunEndStages() {
    InitSetPart();
    if (m_pages.HasFrontPatLine()) {
        EmitPage(false);
    }
    // Only the end page would follow: a machine file that knits nothing.
    if (!AnyPageKnits()) {
        throw CCompileException(kErrorNothingKnitted);
    }
    // The program ends on an odd page, as the carriage began.
    if (m_pages.m_Pages.size() % 2 == 0) {
        EmitPage(false);
        ShowCompileMessage(kWarningEndPageEmpty);
    }
    WarnDangerNeedles();
    HandleYarnsLeftOut();
    TrackYarnCarriers();
    MatchYarnCarrierPositions();
    TrimNeedleMargins();
    WarnYarnsNotReset();
    WarnNipRowTooLow();
    CloseEconomyBlocks();
    MarkTrailingPages();
    MarkCarrierStartPages();
    CheckNeedles();
    ListMarkedRowPages();
    CheckRows();
    OptimizeSystems();
    CheckSimpleActions();
    ConvertCamCode3To1();
    // The times are stored in m_closing, where the report at the end picks them up.
    EstimateKnitTimes(m_closing.m_nKnitTimeHigh, m_closing.m_nKnitTimeMiddle,
                      m_closing.m_nKnitTimeLow);
    // This call and the next add the header and the two sequence lines, which the report takes off
    // again when it counts PAT rows.
    AppendPatSequenceLines();
    InsertPatHeaderLine();
    // The PAT part, the largest, fills while the parts after it are written:
    // they only read the PAT lines.
    m_closing.WritePatPartWhile([this] {
        WritePrmPart();
        WriteScopePart();
        WriteGlovesChainPart();
        // The end page has to be in the list before the row map and CNT parts are written from it.
        EmitPage(true);
        WriteRowMapPart();
        WriteCntPart();
    });
    ShowCompileReport();
}

bool CCompileCore::AnyPageKnits() const {
    return std::any_of(m_pages.m_Pages.begin(), m_pages.m_Pages.end(),
                       [](const tagCntDataPage& page) {
                           // Line number 0 means no PAT line. Only the front side is asked, over
                           // CntMaxSystems and not the machine's own system count; an empty list
                           // gives false.
                           for (int system = 1; system <= CntMaxSystems; ++system) {
                               if (page.GetPatLine(system, true) != 0) {
                                   return true;
                               }
                           }
                           return false;
                       });
}

}  // namespace compile
