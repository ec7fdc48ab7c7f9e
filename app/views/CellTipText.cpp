/*
 * Builds the two strings of a cell tip from the cursor text, a range of cells and the densities;
 * apart from reading the densities from the settings it depends on its arguments alone.
 */
#include "app/views/CellTipText.h"

#include "settings/groups/DrawingToolSettings.h"

namespace tarvex {
namespace {

constexpr int kSelectionHorz = 1;
constexpr int kSelectionVert = 2;

double Centimetres(int cells, int density) {
    // The floating-point factor keeps the fraction: 1 cell at density 30 gives 33.33. RangeText()
    // rules out a zero density first.
    return cells * 1000.0 / density;
}

QString RangeText(QSize range, CellDensity density) {
    if (range.width() == 0 || range.height() == 0) {
        return {};
    }
    if (density.horizontal == 0 || density.vertical == 0) {
        return QString::asprintf("(%d,%d)", range.width(), range.height());
    }
    return QString::asprintf("(%d,%d)(%.2fcm,%.2fcm)", range.width(), range.height(),
                             Centimetres(range.width(), density.horizontal),
                             Centimetres(range.height(), density.vertical));
}

}  // namespace

CellDensity CellDensity::FromSettings() {
    return {.horizontal = GetSelectionParameters(kSelectionHorz),
            .vertical = GetSelectionParameters(kSelectionVert)};
}

CellTipText ComposeCellTip(const QString& cursorText, QSize range, CellDensity density, int code,
                           const QString& itemName) {
    const qsizetype lineFeed = cursorText.indexOf(u'\n');
    const QString ranged = RangeText(range, density);
    // The range joins the first line only: "A\nB" with 2 by 3 cells and no densities gives
    // "A(2,3)" over "B", and the code and item name go unused.
    if (lineFeed >= 0) {
        return {.text = cursorText.first(lineFeed) + ranged,
                .description = cursorText.sliced(lineFeed + 1)};
    }
    return {.text = cursorText + ranged,
            .description = itemName.isEmpty() ? QString() : u"%1: %2"_qs.arg(code).arg(itemName)};
}

}  // namespace tarvex
