/*
 * Turns the id of a clicked menu command into the bytes that go into function lines.
 * DecodeFuncLineChoice splits the id by arithmetic alone, and ResolveFuncLineCommand then asks the
 * machine or the user for what the id cannot carry. Nothing is written here: the caller receives
 * offsets and values in order. No result means there is nothing to carry out, while a result with
 * empty writes still carries a value.
 */
#include "machinebase/funclines/FuncLineCommand.h"

#include "machinebase/StitchbedType.h"

namespace stitchbed {
namespace {

constexpr std::uint32_t kFieldMask = 0xF;
constexpr std::uint32_t kValueMask = 0x1F;
// Four bits of group, four of entry and five of value.
constexpr std::uint32_t kLargestOffset = 0x1FFF;

// Where the two values of a sub-menu entry go, by the owner mode the machine
// gives: the owner value into the line before or into this one.
std::vector<FuncLineWrite> SubMenuWrites(const FuncLineChoice& choice, int ownerValue, int mode) {
    const auto value = static_cast<std::uint8_t>(choice.value);
    const auto owner = static_cast<std::uint8_t>(ownerValue);
    // For group 3, owner 7 and value 4, mode 0 gives 7 at offset 2, then 4 at offset 3; mode 1
    // gives 7 at 3, then 4 at 4. An unknown mode writes nothing.
    switch (mode) {
        case -1:
            return {{choice.group, value}};
        case 0:
            return {{choice.group - 1, owner}, {choice.group, value}};
        case 1:
            return {{choice.group, owner}, {choice.group + 1, value}};
        default:
            return {};
    }
}

}  // namespace

std::optional<FuncLineChoice> DecodeFuncLineChoice(std::uint32_t id, std::uint32_t base) {
    // The first test must come first, as the unsigned subtraction would wrap for an id below the
    // base.
    if (id < base || id - base + 1 > kLargestOffset) {
        return std::nullopt;
    }
    // Counted from one, only a range entry has five low zero bits: id 49184 gives d = 32, the
    // range of group 0, entry 1.
    const std::uint32_t d = id - base + 1;
    const int group = static_cast<int>((d >> kFuncLineGroupShift) & kFieldMask);
    if ((d & kValueMask) == 0) {
        return FuncLineChoice{FuncLineChoice::Kind::Range, group,
                              static_cast<int>((d >> kFuncLineEntryShift) & kFieldMask), 0};
    }
    // Back to counting from zero: id 49733 gives d = 581 and option 580, so group 1, entry 2,
    // value 4. The low bits of d are not zero here, so the value stays within 0 to 30.
    const std::uint32_t option = d - 1;
    const int entry = static_cast<int>((option >> kFuncLineEntryShift) & kFieldMask);
    return FuncLineChoice{
        entry == 0 ? FuncLineChoice::Kind::Option : FuncLineChoice::Kind::SubMenuValue, group,
        entry, static_cast<int>(option & kValueMask)};
}

std::optional<FuncLineCommandResult> ResolveFuncLineCommand(std::uint32_t id,
                                                            const QString& typeName,
                                                            CStitchbedType& machine,
                                                            const AskFuncLineValue& ask) {
    const std::optional<FuncLineChoice> choice = DecodeFuncLineChoice(id);
    if (!choice) {
        return std::nullopt;
    }
    FuncLineCommandResult result{.writes = {}, .value = choice->value};
    switch (choice->kind) {
        case FuncLineChoice::Kind::Range: {
            QString caption;
            int minimum = 0;
            int maximum = 0;
            if (machine.GetFuncLineCaption(typeName, choice->group, choice->entry, caption, minimum,
                                           maximum) == 0) {
                // Without a caption the user is not asked, and the result has no writes and the
                // value 0.
                return result;
            }
            const std::optional<int> typed = ask(caption, minimum, maximum);
            if (!typed) {
                return std::nullopt;
            }
            result.value = *typed;
            result.writes = {{choice->group, static_cast<std::uint8_t>(*typed)}};
            return result;
        }
        case FuncLineChoice::Kind::Option:
            result.writes = {{choice->group, static_cast<std::uint8_t>(choice->value)}};
            return result;
        case FuncLineChoice::Kind::SubMenuValue: {
            int ownerValue = 0;
            int mode = 0;
            if (machine.GetFuncOwnerId(typeName, choice->group, choice->entry, ownerValue, mode) !=
                0) {
                // When the machine answers 0, the writes stay empty but the value from the id is
                // still returned.
                result.writes = SubMenuWrites(*choice, ownerValue, mode);
            }
            return result;
        }
    }
    return result;
}

}  // namespace stitchbed
