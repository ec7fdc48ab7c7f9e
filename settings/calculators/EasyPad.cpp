/*
 * Describes the one-click pads as plain data: a key list with its row and column count, and the
 * pixel geometry that follows from a key's index. The list order is the layout, since easyKeyCell
 * derives row and column from the index alone.
 */
#include "settings/calculators/EasyPad.h"

#include <initializer_list>

namespace prefsmith {
namespace {

std::vector<EasyKey> numbered(std::initializer_list<int> values) {
    std::vector<EasyKey> keys;
    for (const int value : values) {
        keys.push_back({QString::number(value), value});
    }
    keys.push_back({u"ESC"_qs, kEscValue});
    return keys;
}

}  // namespace

EasyPad easyPad(int mode) {
    switch (mode) {
        case 1: {
            std::vector<EasyKey> keys{{u"C"_qs, 12}, {u"D"_qs, 13}, {u"E"_qs, 14}, {u"F"_qs, 15},
                                      {u"8"_qs, 8},  {u"9"_qs, 9},  {u"A"_qs, 10}, {u"B"_qs, 11}};
            for (const EasyKey& key : numbered({4, 5, 6, 7, 0, 1, 2, 3})) {
                keys.push_back(key);
            }
            return {5, 4, keys};
        }
        case 2:
            // Eighteen values fill four rows and two cells of the fifth; ESC, at index 18, takes
            // the other two.
            return {5, 4, numbered({15, 16, 17, 18, 11, 12, 13, 14, 5, 6, 7, 8, 1, 2, 3, 4, 0, 9})};
        default:
            return {4, 3, numbered({7, 8, 9, 4, 5, 6, 1, 2, 3, 0})};
    }
}

// On the three-column pad ESC has index 10: left is 31, top 91 and right 91. QRect corners are
// inclusive, hence the -1, and the cell is 60 by 30 pixels.
QRect easyKeyCell(int keysBefore, int columns, bool esc) {
    const int left = (keysBefore % columns) * kPadCell + 1;
    const int top = (keysBefore / columns) * kPadCell + 1;
    const int right = esc ? columns * kPadCell + 1 : left + kPadCell;
    return QRect(QPoint(left, top), QPoint(right - 1, top + kPadCell - 1));
}

QSize easyPadSize(const EasyPad& pad) {
    return {pad.columns * kPadCell + 2, pad.rows * kPadCell + 2};
}

}  // namespace prefsmith
