// Yarn numbers and their palette colours, the yarn replacements of a row,
// and the closing of pages that still hold the rows of other systems.

#include "compiler/assist/CompileAssist.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/CompileCore.h"
#include "compiler/document/YsyLayout.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

// The YSY part: the document's yarn table, then records numbered from 1 of
// 256 colour pairs of four bytes.
constexpr std::size_t kYsyEntryBytes = 4;
constexpr std::uint8_t kNoSwapColour = 9;

}  // namespace

std::uint8_t CCompileCore::GetYarnCarrierIndex(std::uint8_t yarn) const {
    if (yarn > kHighestYarn) {
        throw CCompileException(kErrorYarn, {CurrentUserRow(), yarn});
    }
    return CCompileAssist::Yarn2ColorNo(yarn);
}

void CCompileCore::LoadYarnSwapTable() {
    YarnSwapTable = {};
    const std::uint8_t record = GetFuncLineRaw(funcline::kWeaveMode3, m_nRow);
    if (record == 0) {
        return;
    }
    const std::span<const std::uint8_t> ysy = Slot(YsySlot).bytes();
    const std::size_t start = kYsyHeadBytes + (record - 1u) * kYsyRecordBytes;
    if (start + kYsyRecordBytes > ysy.size()) {
        return;
    }
    for (std::size_t entry = start; entry < start + kYsyRecordBytes; entry += kYsyEntryBytes) {
        const std::uint8_t from = ysy[entry];
        const std::uint8_t to = ysy[entry + 1];
        if (from == 0 || to == 0 || from == kNoSwapColour || to == kNoSwapColour) {
            continue;
        }
        std::uint8_t& swap = YarnSwapTable[GetColorYarnNo(from) - 1u];
        if (swap == 0) {
            swap = GetColorYarnNo(to);
        }
    }
}

bool CCompileCore::EmitPendingSystemRows(bool transfersToo) {
    if (m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        EmitPage(false);
    }
    for (int system = CntMaxSystems; system >= 2; --system) {
        if (m_CurPage.GetPatLine(system, true) != 0 || m_CurPage.GetPatLine(system, false) != 0) {
            EmitPage(false);
        }
    }
    if (!transfersToo) {
        return false;
    }
    if (m_CurPage.GetActionKind(1, true) == kTransferKind ||
        m_CurPage.GetActionKind(1, false) == kTransferKind) {
        EmitPage(false);
        return true;
    }
    return false;
}

}  // namespace compile
