/*
 * Moves the options of the fill, fill copy, row fill and border tools between plain structs and
 * the stored tool settings, one numbered key per field. A dialog fills a struct with Load(), edits
 * it, and writes it back with Save(); where a Check() exists it has to run first, because Save()
 * does not repeat it. Fill and fill copy share three keys, so a choice saved by one is what the
 * other loads next.
 */
#include "drawing/dialogs/FillOptions.h"

#include "drawing/dialogs/ToolSettingKeys.h"
#include "settings/groups/DrawingToolSettings.h"

namespace sketchkit {
namespace {

// Fill keys.
constexpr int kByColor = 0;
constexpr int kConnect = 1;
constexpr int kZero = 2;
// Used by FillCopyOptions alone; saving FillOptions leaves it untouched.
constexpr int kFillDirection = 3;
constexpr int kEnableBorderColor = 4;
constexpr int kBorderColor = 5;

// FillOneCircle keys.
constexpr int kRow = 0;
constexpr int kOneCircle = 1;
// Separate from the Fill key of the same purpose, so the row fill keeps its own choice.
constexpr int kOneCircleByColor = 2;

// Border keys.
constexpr int kOuter = 0;
constexpr int kCurrentPlace = 1;

// The Draw keys that share the border width, in the order they are written.
constexpr int kBorderWidthKeys[] = {DrawBorderNumber5, DrawBorderNumber1, DrawBorderNumber3,
                                    DrawBorderNumber2, DrawBorderNumber4};

// The message is the same for both checks; the field in the refusal tells which value is meant.
const QString kInvalidData = u"Invalid Data"_qs;

}  // namespace

FillOptions FillOptions::Load() {
    return {.byColor = GetFillParameters(kByColor),
            .connect = GetFillParameters(kConnect),
            .zero = GetFillParameters(kZero),
            .enableBorderColor = GetFillParameters(kEnableBorderColor),
            .borderColor = GetFillParameters(kBorderColor)};
}

// The colour matters only while the border is enabled: 300 is refused with enableBorderColor 1,
// but passes with 0 and is then saved unchanged.
std::optional<Refusal<FillOptions::Field>> FillOptions::Check() const {
    if (enableBorderColor != 0 && !isColorIndex(borderColor)) {
        return Refusal<Field>{Field::BorderColor, kInvalidData};
    }
    return std::nullopt;
}

void FillOptions::Save() const {
    SetFillParameters(kByColor, byColor);
    SetFillParameters(kConnect, connect);
    SetFillParameters(kZero, zero);
    SetFillParameters(kEnableBorderColor, enableBorderColor);
    SetFillParameters(kBorderColor, borderColor);
}

FillCopyOptions FillCopyOptions::Load() {
    return {.direction = GetFillParameters(kFillDirection),
            .byColor = GetFillParameters(kByColor),
            .connect = GetFillParameters(kConnect),
            .zero = GetFillParameters(kZero)};
}

void FillCopyOptions::Save() const {
    SetFillParameters(kFillDirection, direction);
    SetFillParameters(kByColor, byColor);
    SetFillParameters(kConnect, connect);
    SetFillParameters(kZero, zero);
}

// Any nonzero Row becomes 1, because the dialog's two radios have the ids 1 and 0. Save() folds
// the value the same way.
FillOneCircleOptions FillOneCircleOptions::Load() {
    return {.fillOneCircle = GetFillOneCircleParameters(kOneCircle),
            .byColor = GetFillOneCircleParameters(kOneCircleByColor),
            .row = GetFillOneCircleParameters(kRow) != 0 ? 1 : 0};
}

void FillOneCircleOptions::Save() const {
    SetFillOneCircleParameters(kOneCircle, fillOneCircle);
    SetFillOneCircleParameters(kOneCircleByColor, byColor);
    SetFillOneCircleParameters(kRow, row != 0 ? 1 : 0);
}

// One key is enough to read the shared width, as Save() writes the same number to the five keys.
// If they differ in the settings, DrawBorderNumber5 wins and the next save evens them out.
BorderOptions BorderOptions::Load() {
    return {.outer = GetBorderParameters(kOuter),
            .currentPlace = GetBorderParameters(kCurrentPlace),
            .width = GetDrawParameters(kBorderWidthKeys[0])};
}

// Zero is refused too; the smallest width accepted is 1.
std::optional<Refusal<BorderOptions::Field>> BorderOptions::Check() const {
    if (width <= 0) {
        return Refusal<Field>{Field::Width, kInvalidData};
    }
    return std::nullopt;
}

void BorderOptions::Save() const {
    SetBorderParameters(kOuter, outer);
    SetBorderParameters(kCurrentPlace, currentPlace);
    // Writes the width to every key in the list, so the border commands that read their own key
    // agree on it.
    for (const int key : kBorderWidthKeys) {
        SetDrawParameters(key, width);
    }
}

}  // namespace sketchkit
