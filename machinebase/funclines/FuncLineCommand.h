#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The command ids of a function-line value menu: the machine type numbers
// the menu's entries so that the function-line view can tell from the id
// alone which function line of the clicked type receives which value.
namespace stitchbed {

class CStitchbedType;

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

// One value a menu command writes: into the item `offset` places after the
// first of the clicked type.
struct FuncLineWrite {
    int offset = 0;
    std::uint8_t value = 0;
    bool operator==(const FuncLineWrite&) const = default;
};

// What a chosen command of the value menu comes to.
struct FuncLineCommandResult {
    // The values in the order they are written, each one undoable step.
    std::vector<FuncLineWrite> writes;
    // The value the colour palette then selects, so that the user can draw
    // more of it.
    int value = 0;
};

// Asks the user for a value of `caption` from `minimum` to `maximum`; none
// when the user cancelled.
using AskFuncLineValue =
    std::function<std::optional<int>(const QString& caption, int minimum, int maximum)>;

// What the command `id` of the value menu of type `typeName` writes, asking
// `machine` for the ranges and the owner values of its sub-menus. None for
// an id outside the menu and when the user cancelled the value entry.
VEK_EXPORT std::optional<FuncLineCommandResult> ResolveFuncLineCommand(std::uint32_t id,
                                                                       const QString& typeName,
                                                                       CStitchbedType& machine,
                                                                       const AskFuncLineValue& ask);

}  // namespace stitchbed
