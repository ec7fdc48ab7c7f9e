// How the compile reads a row's function-line items: from the canvas, or
// from the UWD item the row is expanded from.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CoreState.h"

#include <optional>

namespace compile {
namespace {

constexpr std::uint8_t kNoPlanValue = 100;

// The UWD value byte of a function-line item, when UWD rows carry one: a
// UWD row has value bytes for some items only, and the first of them has
// offset 0, the answer GetUwdOffset gives for every item without one.
std::optional<std::uint32_t> UwdValueByte(std::uint32_t line, std::uint32_t item) {
    const std::uint32_t offset = CCompileAssist::GetUwdOffset(line, item);
    if (offset != 0 || (line == 3 && item == 1)) {
        return offset;
    }
    return std::nullopt;
}

}  // namespace

std::uint8_t CoreState::GetFuncLineRaw(std::uint32_t line, std::uint32_t item,
                                       std::uint32_t canvasRow) const {
    return Slot(FuncLineImageSlot).GetAt(canvasRow, CCompileAssist::GetFuncOffset(line, item));
}

std::uint8_t CoreState::ReadFuncLine(std::uint32_t line, std::uint32_t item,
                                     std::uint32_t canvasRow, int fromUwdItem,
                                     int fromUwdSubRow) const {
    if (m_nUwdHeight != 0) {
        if (const std::optional<std::uint32_t> valueByte = UwdValueByte(line, item)) {
            const std::uint8_t value = CCompileAssist::GetUwdValue(
                fromUwdItem, static_cast<int>(*valueByte), Slot(UwdSlot).bytes(), fromUwdSubRow);
            if (value != 0) {
                return value;
            }
        }
    }
    return GetFuncLineRaw(line, item, canvasRow);
}

std::uint8_t CoreState::GetFuncLine(std::uint32_t line, std::uint32_t item) const {
    return ReadFuncLine(line, item, m_nRow, m_nUwdItem, m_nUwdSubRow);
}

std::uint8_t CoreState::GetFuncLineAt(std::uint32_t line, std::uint32_t item,
                                      std::uint32_t canvasRow) const {
    return ReadFuncLine(line, item, canvasRow, m_nUwdItem, m_nUwdSubRow);
}

std::uint8_t CoreState::GetLine8Item2At(std::uint32_t canvasRow) const {
    const std::uint8_t value = GetFuncLineAt(8, 2, canvasRow);
    return value == kNoPlanValue ? 0 : value;
}

}  // namespace compile
