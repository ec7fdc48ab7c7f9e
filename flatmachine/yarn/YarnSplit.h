#pragma once

#include <QImage>

#include <cstdint>
#include <map>

// Giving rows that knit with a carrier a second carrier.
namespace velmar {

// Carrier colour -> the second carrier colour of its rows.
using YarnSplitMap = std::map<std::uint8_t, std::uint8_t>;

// Every carrier colour met in `column` of the function-line rows `top` up to
// `bottom` (not included), each mapped to itself.
YarnSplitMap CollectSplitCarriers(const QImage& funcLine, int column, int top, int bottom);

// One column, a cell a row of `top` to `bottom`: the second carrier of the
// row's carrier, 0 where the map has none. Null when it cannot be made.
QImage SplitCarrierColumn(const QImage& funcLine, int column, int top, int bottom,
                          const YarnSplitMap& split);

}  // namespace velmar
