// The Converting stage: the macro colours of a pattern expanded into plain
// stitch colours, row by row, into an expanded copy of its canvases.

#include "compiler/core/ConvertingStage.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/ConvertingRows.h"
#include "compiler/core/ExpandedCanvases.h"
#include "compiler/core/RowBands.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace compile {
namespace {

// Besides the first pass, Convert runs at most this many more, eleven in all, so packages that
// keep expanding into macro colours cannot hold it in the loop forever.
constexpr int kMoreConversionPasses = 10;
constexpr std::uint32_t kProgressConverting = 74;

std::vector<std::uint8_t> KeyIndices(const std::vector<tagPackageDefinition>& packages) {
    std::vector<std::uint8_t> indices;
    for (const tagPackageDefinition& definition : packages) {
        indices.push_back(definition.keyIndex);
    }
    return indices;
}

// Entries are matched by position without a size check, so the indices must come from KeyIndices
// over the same table, with no package added or removed in between.
void RestoreKeyIndices(std::vector<tagPackageDefinition>& packages,
                       const std::vector<std::uint8_t>& indices) {
    for (std::size_t index = 0; index < packages.size(); ++index) {
        packages[index].keyIndex = indices[index];
    }
}

}  // namespace

// ExpandUwdRow clears the yarn items only for these values. They are not a plain step of ten: 101
// and 111 are absent, and 172 stands beside 171.
bool ConvertingStage::IsWeaveModeValue(std::uint8_t value) {
    switch (value) {
        case 21:
        case 31:
        case 41:
        case 51:
        case 61:
        case 71:
        case 81:
        case 91:
        case 121:
        case 131:
        case 141:
        case 151:
        case 161:
        case 171:
        case 172:
            return true;
        default:
            return false;
    }
}

// The whole grid row is tested, not just the pattern width, and a row without cells counts as
// blank.
bool ConvertingStage::IsRowBlank(const tagDataBufferInfo& grid, std::uint32_t row) {
    return IsBlankCells(grid.GetRowPtr(row));
}

bool ConvertingStage::IsRowPlain(const tagDataBufferInfo& grid, std::uint32_t row) {
    return IsPlainCells(grid.GetRowPtr(row));
}

bool CCompileCore::Convert(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                           const tagMachineCompileParameter& options, tagHcdBufferInfo& output) {
    OpenProgress();
    BindRecords(documentSet, machine, options, false);
    bool firstPass = false;
    try {
        // ConvertPass leaves its target untouched when the pattern holds no macro colours. An
        // empty knit canvas therefore means that nothing was expanded, and the loop below is not
        // entered.
        firstPass = m_converting.ConvertPass(output, true);
        // A package that expands into further macro colours is expanded
        // again by the next pass, with the packages of the first.
        for (int pass = 0;
             firstPass && pass < kMoreConversionPasses && !output.parts[KnitImageSlot].IsEmpty();
             ++pass) {
            // From here each pass reads the result of the one before, so the measures taken from
            // the earlier canvases no longer hold.
            m_state.m_pHcdBuffers = &output;
            m_state.ResetMeasures();
            // The pass reads output while it writes, so it needs a target of its own, moved over
            // output only once it is complete.
            tagHcdBufferInfo expanded;
            m_converting.ConvertPass(expanded, false);
            // No macro colours were left to expand, so output already holds the final rows.
            if (expanded.parts[KnitImageSlot].IsEmpty()) {
                break;
            }
            output = std::move(expanded);
        }
    } catch (const CCompileException& failure) {
        // The progress window goes before the failure is shown.
        CloseProgress();
        ShowCompileException(failure);
    } catch (...) {
        // The passes turn every failure into a compile exception.
    }
    // ConvertPass returns true or throws, so this is still false only when the first pass threw.
    if (!firstPass) {
        output.Release();
    }
    CloseProgress();
    return firstPass;
}

// Runs ConvertRows twice over the same rows: once to count what the expansion needs, then, after
// StartWriting, to fill it. Both runs must append the same rows, so whatever a run changes and
// also depends on has to be put back in between. Any other exception is turned into a
// CCompileException, the one kind Convert shows.
bool ConvertingStage::ConvertPass(tagHcdBufferInfo& output, bool firstPass) {
    try {
        m_checks.MeasurePattern();
        m_checks.CheckEndPoint();
        if (!HasMacroColours()) {
            return true;
        }
        if (firstPass) {
            m_packages.clear();
            ReadPackageDefinitions();
            DefineFixedPackage();
        }
        // Needs the packages to be read already, as the phase is 0 without them. It is found again
        // in each pass because the rows under it have changed.
        m_nPhase = FindFirstUsedColumn();
        ExpandedCanvases expanded(m_state.m_nWidth, m_state.m_nFuncWidth, m_state.m_nRows);
        // Rows that take a package's keys in turn turn them in the counting
        // run too; the writing run starts from where the keys stood.
        const std::vector<std::uint8_t> keyIndices = KeyIndices(m_packages);
        ConvertRows(expanded, false);
        RestoreKeyIndices(m_packages, keyIndices);
        if (!expanded.StartWriting()) {
            throw CCompileException(kErrorOutOfMemory);
        }
        if (m_state.m_pProgress) {
            m_state.m_pProgress->SetRange(static_cast<int>(m_state.m_nRows) + 1);
        }
        ConvertRows(expanded, true);
        expanded.MoveTo(output);
        return true;
    } catch (const CCompileException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw CCompileException(kErrorOutOfMemory);
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
}

// Each band's own return value carries the answer and the flag only saves work, so a relaxed load
// is enough. A band stopped by the flag returns false, but the band that set it returns true.
bool ConvertingStage::HasMacroColours() const {
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    // Every band stops once one has found a row that holds them.
    std::atomic<bool> found = false;
    const auto bandHoldsThem = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t row = from; row < to && !found.load(std::memory_order_relaxed); ++row) {
            if (MacroColours(RowCells(knit, row, m_state.m_nWidth)).Any()) {
                found = true;
                return true;
            }
        }
        return false;
    };
    return std::ranges::any_of(WalkRowBands(m_state.m_nRows, m_state.m_nWidth, bandHoldsThem),
                               std::identity{});
}

void ConvertingStage::ConvertRows(ExpandedCanvases& output, bool showProgress) {
    // Both runs count the inserted rows from the start; without this the writing run would begin
    // with the total of the counting run.
    m_state.m_nSkippedRows = 0;
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        if (showProgress && m_state.m_pProgress) {
            // Inserted rows do not advance the progress: at row index 5 with 2 inserted rows
            // before it, 4 is shown.
            m_state.m_pProgress->SetProgress(static_cast<int>(row - m_state.m_nSkippedRows + 1),
                                             kProgressConverting);
        }
        ConvertRow(row, output);
    }
}

void ConvertingStage::ConvertRow(std::uint32_t row, ExpandedCanvases& output) {
    m_state.m_nRow = row;
    if (m_state.GetFuncLineRaw(funcline::kInsertedRow, row) != 0) {
        ++m_state.m_nSkippedRows;
    }
    const std::span<const std::uint8_t> knit =
        RowCells(m_state.Slot(KnitImageSlot), row, m_state.m_nWidth);
    const MacroColours macros(knit);
    if (!macros.Any()) {
        output.AppendRow(knit, RowCells(m_state.Slot(IntarsiaImageSlot), row, m_state.m_nWidth),
                         RowCells(m_state.Slot(JacquardImageSlot), row, m_state.m_nWidth),
                         RowCells(m_state.Slot(FuncLineImageSlot), row, m_state.m_nFuncWidth));
    } else if (const int uwdItem = m_state.GetFuncLineRaw(funcline::kUserMicroGroup, row);
               macros.userMicro && uwdItem != 0) {
        ExpandUwdRow(row, uwdItem, output);
    } else {
        // Also takes rows whose user micro colours have no UWD item, and rows that hold only fixed
        // package colours even where an item is set.
        ExpandPackageRow(row, macros, output);
    }
    // One source row may have become several, so the mark goes on the last row appended, even when
    // ExpandUwdRow dropped its own last row as empty.
    if (m_state.GetFuncLineRaw(funcline::kEndMark, row) != 0) {
        FuncLineRow(output.LastFuncLine()).Set(funcline::kEndMark, 1);
    }
}

// The rows of the UWD item the tallest micro colour of the row reaches, or
// up to the item's first row with an end mark.
int ConvertingStage::UwdRowHeight(std::span<const std::uint8_t> knit, int uwdItem) const {
    const std::span<const std::uint8_t> uwd = m_state.Slot(UwdSlot).bytes();
    std::array<bool, UwdFlagBytes> measured{};
    int height = 0;
    for (const std::uint8_t colour : knit) {
        // The range test must come first, since it keeps the index inside the flags; the exchange
        // then lets each colour be measured once.
        if (!CCompileAssist::IsUserMicroColor(colour) ||
            std::exchange(measured[colour - FirstUserMicroColor], true)) {
            continue;
        }
        // Searches upward from the item's bottom row and stops at the height already found, so
        // only a taller colour changes it. If one colour ends at row index 4, the height is 5, and
        // a second ending at index 2 leaves it at 5.
        for (int uwdRow = UwdItemRows; uwdRow > height; --uwdRow) {
            if (CCompileAssist::GetUwdColor(uwdItem, colour, uwd, uwdRow - 1) != 0) {
                height = uwdRow;
                break;
            }
        }
    }
    const auto endMark = static_cast<int>(CCompileAssist::GetUwdOffset(funcline::kEndMark));
    // The end mark overrides the measured height both ways: with a height of 3, a mark at row
    // index 5 gives 6 and one at index 0 gives 1.
    for (int uwdRow = 0; height != 0 && uwdRow < UwdItemRows; ++uwdRow) {
        if (CCompileAssist::GetUwdValue(uwdItem, endMark, uwd, uwdRow) != 0) {
            return uwdRow + 1;
        }
    }
    // A row whose micro colours are all empty in the item still expands into one row.
    return std::max(height, 1);
}

void ConvertingStage::ExpandUwdRow(std::uint32_t row, int uwdItem, ExpandedCanvases& output) {
    const std::span<const std::uint8_t> uwd = m_state.Slot(UwdSlot).bytes();
    const std::span<const std::uint8_t> source =
        RowCells(m_state.Slot(KnitImageSlot), row, m_state.m_nWidth);
    const std::span<const std::uint8_t> sourceFuncLine =
        RowCells(m_state.Slot(FuncLineImageSlot), row, m_state.m_nFuncWidth);
    const std::span<const std::uint8_t> intarsia =
        RowCells(m_state.Slot(IntarsiaImageSlot), row, m_state.m_nWidth);
    const std::span<const std::uint8_t> jacquard =
        RowCells(m_state.Slot(JacquardImageSlot), row, m_state.m_nWidth);
    const std::uint8_t insertedMark = m_state.GetFuncLineRaw(funcline::kInsertedRow, row);
    const auto endMark = static_cast<int>(CCompileAssist::GetUwdOffset(20, 1));
    const int height = UwdRowHeight(source, uwdItem);
    std::vector<std::uint8_t> knit(source.size());
    std::vector<std::uint8_t> funcLineCells(sourceFuncLine.size());
    // Follows the rows really appended rather than uwdRow, because an empty first UWD row may be
    // dropped and the next one must then carry the source row's mark.
    bool written = false;
    for (int uwdRow = 0; uwdRow < height; ++uwdRow) {
        // What each colour of the row becomes in this UWD row.
        std::array<std::uint8_t, 256> becomes{};
        for (unsigned colour = 0; colour < becomes.size(); ++colour) {
            const auto cell = static_cast<std::uint8_t>(colour);
            // Other colours are knit once, in the first UWD row, and are 0 in the rows after it. A
            // fixed package colour passes through here unchanged and is left for a following pass.
            becomes[colour] = CCompileAssist::IsUserMicroColor(cell)
                                  ? CCompileAssist::GetUwdColor(uwdItem, cell, uwd, uwdRow)
                              : uwdRow == 0 ? cell
                                            : 0;
        }
        std::transform(source.begin(), source.end(), knit.begin(),
                       [&becomes](std::uint8_t colour) { return becomes[colour]; });
        // Each UWD row starts again from the source function line, so values set for one do not
        // reach the next. Items that are 0 in the UWD row keep the source value.
        std::copy(sourceFuncLine.begin(), sourceFuncLine.end(), funcLineCells.begin());
        FuncLineRow funcLine(funcLineCells);
        bool weaveMode = false;
        bool yarnSet = false;
        for (const tagUwdTypeOrder& pair : CCompileAssist::GetUwdTypeOrder()) {
            const funcline::ItemId item = funcline::ItemOf(pair.type, pair.index);
            // The end mark is not copied from the item: there it only limits the height, and
            // ConvertRow places the pattern's own.
            if (pair.type == 0 || item == funcline::kEndMark) {
                continue;
            }
            const std::uint8_t value = CCompileAssist::GetUwdValue(
                uwdItem, static_cast<int>(CCompileAssist::GetUwdOffset(item)), uwd, uwdRow);
            if (value == 0) {
                continue;
            }
            funcLine.Set(item, value);
            weaveMode |= item == funcline::kWeaveMode && IsWeaveModeValue(value);
            yarnSet |= item == funcline::kCarrier;
        }
        if (uwdRow == height - 1) {
            if (CCompileAssist::GetUwdValue(uwdItem, endMark, uwd, uwdRow) == 0) {
                funcLine.Set(funcline::kMicroEndRow, 1);
            }
        } else {
            // The copied source mark would otherwise end the pattern in the middle of the
            // expansion.
            funcLine.Set(funcline::kEndMark, 0);
        }
        // Past the first row, a weave mode named by the UWD row wins over yarn items, even those
        // the same row set. A carrier clears the weave items only when no such mode is named. The
        // first row keeps both.
        if (uwdRow > 0 && weaveMode) {
            funcLine.Clear(kYarnItems);
        } else if (uwdRow > 0 && yarnSet) {
            funcLine.Clear(kWeaveItems);
        }
        // The first row written keeps the source row's mark; the rows after
        // it are inserted.
        funcLine.Set(funcline::kInsertedRow, written ? 1 : insertedMark);
        // Comes after the copy and the item values, so that a mark from either source clears yarn
        // and weave settings from both.
        if (funcLine.Get(funcline::kNarrowingMark) != 0) {
            funcLine.Clear(kWeaveItems);
            funcLine.Clear(kYarnItems);
            funcLine.Clear(kYarnSpeedItems);
        }
        // The item has been used up. Micro colours it produced would otherwise be expanded by the
        // same item again in the next pass; now they go to the packages.
        funcLine.Set(funcline::kUserMicroGroup, 0);
        // Tests the knit cells only, so a row without stitches is dropped even if its function
        // line holds values.
        if ((*m_state.m_pParameter)[OptionDeleteExpandEmpty] != 0 && !platform::anyNonZero(knit)) {
            continue;
        }
        output.AppendRow(knit, intarsia, jacquard, funcLineCells);
        written = true;
    }
}

}  // namespace compile
