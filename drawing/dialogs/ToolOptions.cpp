/*
 * Loads and saves the options of the drawing tools, one small struct for each dialog or tool
 * setting, through the parameter functions of the settings groups. Values pass unchanged except
 * for two kinds: radius and density of the brushes are raised to at least 1 in both directions,
 * and selection densities change between whole hundredths and text.
 */
#include "drawing/dialogs/ToolOptions.h"

#include "drawing/dialogs/ToolSettingKeys.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sketchkit {
namespace {

constexpr int kTextFontEffect = 4;
constexpr int kFontStyleBits = 0x0F;
// Air brush and rubber both keep their radius under this key, each in its own settings group.
constexpr int kRadius = 0;
constexpr int kAirBrushDensity = 1;
constexpr int kSelectionCut = 0;
constexpr int kSelectionHorz = 1;
constexpr int kSelectionVert = 2;

int atLeastOne(int value) {
    return std::max(value, 1);
}

QString densityText(int hundredths) {
    // Two decimals are always written: 1250 becomes "12.50" and 5 becomes "0.05".
    return QString::asprintf("%.2f", hundredths / 100.0);
}

// Hundredths, cut toward zero and kept within an int.
int densityHundredths(const QString& text) {
    const double hundredths = std::trunc(text.trimmed().toDouble() * 100.0);
    if (std::isnan(hundredths)) {
        return 0;
    }
    constexpr double kLimit = std::numeric_limits<int>::max();
    // The clamp comes before the cast, since converting a double beyond the range of int is
    // undefined. Infinity ends at 2147483647.
    return static_cast<int>(std::clamp(hundredths, -kLimit, kLimit));
}

}  // namespace

CurveOptions CurveOptions::Load() {
    return {GetMainParameters(MainCurveMode)};
}

void CurveOptions::Save() const {
    SetMainParameters(MainCurveMode, mode);
}

TextOutputOptions TextOutputOptions::Load() {
    return {GetTextParameters(kTextOutput)};
}

void TextOutputOptions::Save() const {
    SetTextParameters(kTextOutput, output);
}

AirBrushOptions AirBrushOptions::Load() {
    return {atLeastOne(GetAirBrushParameters(kRadius)),
            atLeastOne(GetAirBrushParameters(kAirBrushDensity))};
}

void AirBrushOptions::Save() const {
    SetAirBrushParameters(kRadius, atLeastOne(radius));
    SetAirBrushParameters(kAirBrushDensity, atLeastOne(density));
}

RubberOptions RubberOptions::Load() {
    return {atLeastOne(GetRubberParameters(kRadius))};
}

void RubberOptions::Save() const {
    SetRubberParameters(kRadius, atLeastOne(radius));
}

SelectionDensityOptions SelectionDensityOptions::Load() {
    // The values follow the field order, vert before horz, although the key of horz is the lower
    // one.
    return {densityText(GetSelectionParameters(kSelectionVert)),
            densityText(GetSelectionParameters(kSelectionHorz))};
}

void SelectionDensityOptions::Save() const {
    SetSelectionParameters(kSelectionVert, densityHundredths(vert));
    SetSelectionParameters(kSelectionHorz, densityHundredths(horz));
}

SmoothMoveOptions SmoothMoveOptions::Load() {
    return {GetSelectionParameters(kSelectionCut)};
}

void SmoothMoveOptions::Save() const {
    SetSelectionParameters(kSelectionCut, cut);
}

int GetTextFontStyle() {
    // The mask keeps the lowest four bits, so a stored 0x15 gives 0x05.
    return GetTextParameters(kTextFontEffect) & kFontStyleBits;
}

}  // namespace sketchkit
