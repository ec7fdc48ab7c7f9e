/*
 * Carries the pen and brush options between plain structs and the stored setting groups, and
 * judges whether they may be stored. Load and Save share the key constants, so a value comes back
 * under the key it was written to. Check returns the first refusal, or nothing when all is well,
 * and changes no value. Save writes whatever the struct holds, so a caller has to run Check before
 * it.
 */
#include "drawing/dialogs/PenBrushOptions.h"

#include "drawing/dialogs/ToolSettingKeys.h"
#include "settings/groups/DrawingToolSettings.h"

#include <algorithm>

namespace sketchkit {
namespace {

// The upper limit of both counts in a custom rhythm.
constexpr int kMaximumCount = 8;

// PenBrushLine keys.
constexpr int kLineStyle = 0;
constexpr int kLineSize = 3;

// Rect keys.
constexpr int kRectHeight = 0;
// Height has the lower key, although the struct and the checks put the width first.
constexpr int kRectWidth = 1;
constexpr int kRectCenter = 2;
constexpr int kRectConcentric = 3;

// PenBrushRect keys.
constexpr int kBrushStyle = 0;
constexpr int kBrushIsMesh = 1;
constexpr int kBrushFill = 2;
constexpr int kBrushBlank = 3;
constexpr int kBrushTransparency = 4;
// Transparency and normal mesh are also in the opposite order to the struct, so pair them by name
// and not by position.
constexpr int kBrushNormalMesh = 5;
constexpr int kBrushSymmetryHorz = 6;
constexpr int kBrushSymmetryVert = 7;

// Refused custom counts use this text too, for lines as well as rectangles.
const QString kPleaseInputWidth = u"please input width"_qs;

}  // namespace

// The lower limits differ: 3 drawn and 0 blank fit, 0 drawn and 3 blank do not, nor do 9 drawn and
// 1 blank.
bool CustomCountsFit(int fill, int blank) {
    return fill >= 1 && fill <= kMaximumCount && blank >= 0 && blank <= kMaximumCount;
}

LineOptions LineOptions::Load() {
    // Designated initialisers must follow the order in which the struct declares its members, so a
    // new member goes into the same place here.
    return {.unlock = GetLineParameters(kLineUnlock),
            .style = GetPenBrushLineParameters(kLineStyle),
            .fill = GetPenBrushLineParameters(kLineFill),
            .blank = GetPenBrushLineParameters(kLineBlank),
            .size = GetPenBrushLineParameters(kLineSize)};
}

std::optional<Refusal<LineOptions::Field>> LineOptions::Check() const {
    // Counts of 9 and 1 are refused only when the style is custom and the pen is locked. The size
    // is not checked.
    if (unlock != 0 || style != kLineCustomStyle || CustomCountsFit(fill, blank)) {
        return std::nullopt;
    }
    return Refusal<Field>{Field::Fill, kPleaseInputWidth};
}

void LineOptions::Save() const {
    SetLineParameters(kLineUnlock, unlock);
    SetPenBrushLineParameters(kLineStyle, style);
    SetPenBrushLineParameters(kLineFill, fill);
    SetPenBrushLineParameters(kLineBlank, blank);
    SetPenBrushLineParameters(kLineSize, size);
}

int LineOptions::SpunSize(int size, int delta) {
    // A typed 40 comes back into range on the first step: up gives 41 and down gives 39, and both
    // become 32.
    return std::clamp(size + delta, kMinimumSize, kMaximumSize);
}

RectOptions RectOptions::Load() {
    return {.width = GetRectParameters(kRectWidth),
            .height = GetRectParameters(kRectHeight),
            .center = GetRectParameters(kRectCenter),
            .concentric = GetRectParameters(kRectConcentric),
            .style = GetPenBrushRectParameters(kBrushStyle),
            .isMesh = GetPenBrushRectParameters(kBrushIsMesh),
            .fill = GetPenBrushRectParameters(kBrushFill),
            .blank = GetPenBrushRectParameters(kBrushBlank),
            .normalMesh = GetPenBrushRectParameters(kBrushNormalMesh),
            .transparency = GetPenBrushRectParameters(kBrushTransparency),
            .symmetryHorz = GetPenBrushRectParameters(kBrushSymmetryHorz),
            .symmetryVert = GetPenBrushRectParameters(kBrushSymmetryVert)};
}

// Only one refusal is returned, so with width and height both 0 the height is reported once the
// width is right. Counts under a fixed style are not looked at.
std::optional<Refusal<RectOptions::Field>> RectOptions::Check() const {
    if (width <= 0) {
        return Refusal<Field>{Field::Width, kPleaseInputWidth};
    }
    if (height < 1) {
        return Refusal<Field>{Field::Height, u"please input height"_qs};
    }
    if (style == kRectCustomStyle && !CustomCountsFit(fill, blank)) {
        return Refusal<Field>{Field::Fill, kPleaseInputWidth};
    }
    return std::nullopt;
}

// The size, centre and concentric switch go to the Rect group, the brush to PenBrushRect. The
// counts are stored under a fixed style too, so they are there when the custom style is chosen
// again.
void RectOptions::Save() const {
    SetRectParameters(kRectWidth, width);
    SetRectParameters(kRectHeight, height);
    SetRectParameters(kRectCenter, center);
    SetRectParameters(kRectConcentric, concentric);
    SetPenBrushRectParameters(kBrushStyle, style);
    SetPenBrushRectParameters(kBrushIsMesh, isMesh);
    SetPenBrushRectParameters(kBrushFill, fill);
    SetPenBrushRectParameters(kBrushBlank, blank);
    SetPenBrushRectParameters(kBrushNormalMesh, normalMesh);
    SetPenBrushRectParameters(kBrushTransparency, transparency);
    SetPenBrushRectParameters(kBrushSymmetryHorz, symmetryHorz);
    SetPenBrushRectParameters(kBrushSymmetryVert, symmetryVert);
}

}  // namespace sketchkit
