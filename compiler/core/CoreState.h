#pragma once

// Owns what one compile is bound to: the document's buffer set, the machine
// record and the options, the pattern's measures and the row cursor.
// Every part of the compile engine reads it; the driver moves the cursor.

#include "compiler/assist/ColorAction.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/assist/FuncLineItemNames.h"
#include "compiler/progress/ProgressDlg.h"
#include "compiler/records/MachineCompileInfo.h"
#include "compiler/records/MachineCompileParameter.h"
#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace compile {

class VEK_EXPORT CoreState {
public:
    // The records the stages work on, and whether the document was expanded
    // by the Converting stage (its rows with function line 1 item 7 were
    // inserted there, and no row shown to the user counts them).
    void Bind(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machineRecord,
              const tagMachineCompileParameter& compileOptions, bool converted);

    const tagDataBufferInfo& Slot(std::size_t slot) const { return m_pHcdBuffers->parts[slot]; }
    bool IsOptionSet(CompileOption option) const { return (*m_pParameter)[option] != 0; }

    // --- Function lines -----------------------------------------------------

    // Inline, as a row reads tens of items.
    // The canvas byte of function-line item `item` in row `canvasRow`.
    [[gnu::always_inline]] std::uint8_t GetFuncLineRaw(funcline::ItemId item,
                                                       std::uint32_t canvasRow) const {
        return Slot(FuncLineImageSlot).GetAt(canvasRow, CCompileAssist::GetFuncOffset(item));
    }
    // The same, unless the current row is expanded from a UWD item whose
    // sub-row holds a value for that item: then that value.
    std::uint8_t ReadFuncLine(funcline::ItemId item, std::uint32_t canvasRow, int fromUwdItem,
                              int fromUwdSubRow) const {
        return m_nUwdHeight != 0 ? ReadExpandedFuncLine(item, canvasRow, fromUwdItem, fromUwdSubRow)
                                 : GetFuncLineRaw(item, canvasRow);
    }
    std::uint8_t GetFuncLine(funcline::ItemId item) const {
        return ReadFuncLine(item, m_nRow, m_nUwdItem, m_nUwdSubRow);
    }
    std::uint8_t GetFuncLineAt(funcline::ItemId item, std::uint32_t canvasRow) const {
        return ReadFuncLine(item, canvasRow, m_nUwdItem, m_nUwdSubRow);
    }
    // ReadFuncLine of a row expanded from a UWD item.
    std::uint8_t ReadExpandedFuncLine(funcline::ItemId item, std::uint32_t canvasRow,
                                      int fromUwdItem, int fromUwdSubRow) const;
    // The racking needles of a row, with 100 read as 0.
    std::uint8_t GetRackingNeedlesAt(std::uint32_t canvasRow) const;

    // The current row's weave mode asks for the special weave.
    bool IsSpecialWeaveRow() const;

    // --- Rows ----------------------------------------------------------------

    // The row the compile is at, and the UWD item, height and sub-row it is
    // expanded from (height 0: none).
    void SetCurrentRow(std::uint32_t canvasRow) { m_nRow = canvasRow; }
    void SetUwdState(int item, int height, int subRow);
    // A row shown to the user: rows inserted by the conversion do not count.
    int UserRow(std::uint32_t canvasRow) const;
    int CountInsertedRowsUpTo(std::uint32_t canvasRow) const;
    // The current row as the user numbers it, the marked rows skipped so far
    // left out.
    int CurrentUserRow() const;

    // --- Machine ------------------------------------------------------------

    // The machine's systems, at most the four a page holds.
    int SystemCount() const;
    // The same; throws 2 for a machine of other than 1 to 4 systems.
    int KnitSystemCount() const;
    // The machine marks carriers in the CNT file and the pattern has no comb.
    bool MarksWithoutComb() const;

    // --- Measures -------------------------------------------------------------

    void ResetMeasures();
    bool IsNeedleInWidth(std::int32_t needle) const {
        return needle >= 0 && static_cast<std::uint32_t>(needle) < m_nWidth;
    }

    // The progress window of the compile, while one is open.
    std::unique_ptr<CProgressDlg> m_pProgress;

    tagHcdBufferInfo* m_pHcdBuffers = nullptr;
    tagMachineCompileInfo* m_pMachineInfo = nullptr;
    const tagMachineCompileParameter* m_pParameter = nullptr;
    // What each palette colour does, filled when the records are bound.
    ColorActionTable m_ColorActions{};
    // Tables of the colours whose action moves loops (a kind above 3), of
    // those that knit or tuck-knit on both beds, and of those with a bed
    // move (colour 0 aside): 1 for such a colour, 0 for the rest. Then each
    // colour's move amount. All filled with the actions.
    std::array<std::uint8_t, 256> m_LoopMovingColours{};
    std::array<std::uint8_t, 256> m_BothBedColours{};
    std::array<std::uint8_t, 256> m_BedMoveColours{};
    std::array<std::uint8_t, 256> m_MoveAmounts{};

    // The document's rows with function line 1 item 7 were inserted by the
    // conversion; the ones met so far.
    bool m_bSkipMarkedRows = false;
    std::uint32_t m_nSkippedRows = 0;

    // The pattern width in needles, and the one the CNT header states.
    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nWidthCopy = 0;
    // The row the compile ends before (the end mark's row).
    std::uint32_t m_nRows = 0;
    // The bytes of a PAT line: two needles a byte.
    std::uint16_t m_nPlanBytes = 0;
    std::uint32_t m_nFuncWidth = 0;
    // 1 once a row of the pattern asks for the comb (function line 17 item 7).
    int m_nCombState = 0;

    std::uint32_t m_nRow = 0;
    int m_nUwdItem = 0;
    int m_nUwdHeight = 0;
    int m_nUwdSubRow = 0;
};

}  // namespace compile
