#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <optional>

// The command ids of a function-line value menu: the machine type numbers
// the menu's entries so that the function-line view can tell from the id
// alone which function line of the clicked type receives which value.
namespace stitchbed {

// The id the main program passes for the first entry; the ids of a menu run
// from one below it to kFuncLineMenuLast.
inline constexpr std::uint32_t kFuncLineMenuBase = 49153;
inline constexpr std::uint32_t kFuncLineMenuLast = 57343;

// An id less the base, plus one, holds the group from this bit, the entry
// from kFuncLineEntryShift and the value in its low five bits.
inline constexpr std::uint32_t kFuncLineGroupShift = 9;
inline constexpr std::uint32_t kFuncLineEntryShift = 5;

inline constexpr int kMaxFuncLineGroup = 15;
inline constexpr int kMaxFuncLineEntry = 15;
inline constexpr int kMaxFuncLineValue = 30;

// What a chosen id means: a plain value for the group's function line, a
// value of a sub-menu entry, or the entry of a range the user types a value
// in.
struct FuncLineChoice {
    enum class Kind { Option, SubMenuValue, Range };

    Kind kind = Kind::Option;
    int group = 0;
    int entry = 0;
    int value = 0;
};

// Groups run 0 to 15, entries 1 to 15 and values 0 to 30, so that every id
// decodes to one choice; nothing for an id outside the menu's range.
VEK_EXPORT std::optional<FuncLineChoice> DecodeFuncLineChoice(
    std::uint32_t id, std::uint32_t base = kFuncLineMenuBase);

}  // namespace stitchbed
