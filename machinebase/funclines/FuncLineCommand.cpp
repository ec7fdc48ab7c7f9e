#include "machinebase/funclines/FuncLineCommand.h"

namespace stitchbed {
namespace {

constexpr std::uint32_t kFieldMask = 0xF;
constexpr std::uint32_t kValueMask = 0x1F;
// Four bits of group, four of entry and five of value.
constexpr std::uint32_t kLargestOffset = 0x1FFF;

}  // namespace

std::optional<FuncLineChoice> DecodeFuncLineChoice(std::uint32_t id, std::uint32_t base) {
    if (id < base || id - base + 1 > kLargestOffset) {
        return std::nullopt;
    }
    const std::uint32_t d = id - base + 1;
    const int group = static_cast<int>((d >> kFuncLineGroupShift) & kFieldMask);
    if ((d & kValueMask) == 0) {
        return FuncLineChoice{FuncLineChoice::Kind::Range, group,
                              static_cast<int>((d >> kFuncLineEntryShift) & kFieldMask), 0};
    }
    const std::uint32_t option = d - 1;
    const int entry = static_cast<int>((option >> kFuncLineEntryShift) & kFieldMask);
    return FuncLineChoice{
        entry == 0 ? FuncLineChoice::Kind::Option : FuncLineChoice::Kind::SubMenuValue, group,
        entry, static_cast<int>(option & kValueMask)};
}

}  // namespace stitchbed
