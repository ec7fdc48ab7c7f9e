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
std::optional<std::uint32_t> UwdValueByte(funcline::ItemId item) {
    const std::uint32_t offset = CCompileAssist::GetUwdOffset(item);
    if (offset != 0 || item == funcline::kNarrowingMark) {
        return offset;
    }
    return std::nullopt;
}

}  // namespace

std::uint8_t CoreState::ReadExpandedFuncLine(funcline::ItemId item, std::uint32_t canvasRow,
                                             int fromUwdItem, int fromUwdSubRow) const {
    if (const std::optional<std::uint32_t> valueByte = UwdValueByte(item)) {
        const std::uint8_t value = CCompileAssist::GetUwdValue(
            fromUwdItem, static_cast<int>(*valueByte), Slot(UwdSlot).bytes(), fromUwdSubRow);
        if (value != 0) {
            return value;
        }
    }
    return GetFuncLineRaw(item, canvasRow);
}

std::uint8_t CoreState::GetRackingNeedlesAt(std::uint32_t canvasRow) const {
    const std::uint8_t value = GetFuncLineAt(funcline::kRackingNeedles, canvasRow);
    return value == kNoPlanValue ? 0 : value;
}

}  // namespace compile
