// How the compile reads a row's function-line items: from the canvas, or
// from the UWD item the row is expanded from.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"

#include <optional>

namespace compile {
namespace {

constexpr std::uint8_t kNoPlanValue = 100;

// The UWD value byte of a function-line item, when UWD rows carry one: a
// UWD row has value bytes for some items only, and the first of them has
// offset 0, the answer GetUwdOffset gives for every item without one.
std::optional<std::uint32_t> UwdValueByte(funcline::ItemId item) {
    const std::uint32_t offset = CCompileAssist::GetUwdOffset(item);
    if (offset != 0 || item == funcline::kNarrowingMark) {
        return offset;
    }
    return std::nullopt;
}

}  // namespace

std::uint8_t CCompileCore::GetFuncLineRaw(funcline::ItemId item, std::uint32_t row) const {
    return Slot(FuncLineImageSlot).GetAt(row, CCompileAssist::GetFuncOffset(item));
}

std::uint8_t CCompileCore::ReadFuncLine(funcline::ItemId item, std::uint32_t row, int uwdItem,
                                        int uwdSubRow) const {
    if (m_nUwdHeight != 0) {
        if (const std::optional<std::uint32_t> valueByte = UwdValueByte(item)) {
            const std::uint8_t value = CCompileAssist::GetUwdValue(
                uwdItem, static_cast<int>(*valueByte), Slot(UwdSlot).bytes(), uwdSubRow);
            if (value != 0) {
                return value;
            }
        }
    }
    return GetFuncLineRaw(item, row);
}

std::uint8_t CCompileCore::GetFuncLine(funcline::ItemId item) const {
    return ReadFuncLine(item, m_nRow, m_nUwdItem, m_nUwdSubRow);
}

std::uint8_t CCompileCore::GetFuncLineAt(funcline::ItemId item, std::uint32_t row) const {
    return ReadFuncLine(item, row, m_nUwdItem, m_nUwdSubRow);
}

std::uint8_t CCompileCore::GetRackingNeedlesAt(std::uint32_t row) const {
    const std::uint8_t value = GetFuncLineAt(funcline::kRackingNeedles, row);
    return value == kNoPlanValue ? 0 : value;
}

}  // namespace compile
