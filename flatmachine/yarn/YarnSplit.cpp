/*
 * Lists the carriers found in one column over a row range, and builds a one-pixel-wide image of
 * their second carriers. The identity map from CollectSplitCarriers has the form
 * SplitCarrierColumn takes once its values are changed. Both read through CarrierAt, so cells
 * outside the line count as carrier 0.
 */
#include "flatmachine/yarn/YarnSplit.h"

#include "flatmachine/commands/CellRows.h"

namespace velmar {
namespace {

// The row's carrier; 0 for a row or column the line does not have.
std::uint8_t CarrierAt(const QImage& funcLine, int y, int column) {
    const std::uint8_t* cells = ReadableRow(funcLine, y);
    return cells != nullptr && column >= 0 && column < funcLine.width() ? cells[column] : 0;
}

}  // namespace

YarnSplitMap CollectSplitCarriers(const QImage& funcLine, int column, int top, int bottom) {
    YarnSplitMap split;
    for (int y = top; y < bottom; ++y) {
        if (const std::uint8_t carrier = CarrierAt(funcLine, y, column); carrier != 0) {
            split.try_emplace(carrier, carrier);
        }
    }
    return split;
}

QImage SplitCarrierColumn(const QImage& funcLine, int column, int top, int bottom,
                          const YarnSplitMap& split) {
    // A range with no rows gives a null image, which is returned as it is.
    QImage second(1, bottom - top, QImage::Format_Indexed8);
    if (second.isNull()) {
        return second;
    }
    second.setColorTable(funcLine.colorTable());
    for (int y = top; y < bottom; ++y) {
        const auto found = split.find(CarrierAt(funcLine, y, column));
        // Canvas row `top` lands in image row 0; carrier 0 stays 0 even if the map has a key 0.
        second.scanLine(y - top)[0] = found != split.end() && found->first != 0 ? found->second : 0;
    }
    return second;
}

}  // namespace velmar
