#pragma once

// What the tool tests read back: the cells of one code and the undo list.

#include "drawing/document/EditView.h"

#include <QImage>
#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace drawtest {

// The button of the tools' presses and drags.
inline constexpr unsigned kLeft = sketchkit::EditView::kLeftButton;

// The colour number the tools draw with.
inline constexpr std::uint8_t kInk = 2;

// The cells of `canvas` that hold `code`, row by row.
inline std::vector<QPoint> cellsOf(const QImage& canvas, std::uint8_t code) {
    std::vector<QPoint> cells;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixelIndex(x, y) == code) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

inline QStringList undoNames(const sketchkit::EditView& view) {
    QStringList names;
    view.GetUndoActionList(names);
    return names;
}

}  // namespace drawtest
