#pragma once

// A small machine type for the row and column edits: tiny canvases written as
// text in the tests' alphabet.

#include "machinebase/StitchbedType.h"
#include "tests/support/TextCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <string>
#include <vector>

namespace edittest {

using Cells = vektest::TextRows;

// The ends of int, for rectangles that reach far past every canvas.
inline constexpr int kIntMin = std::numeric_limits<int>::min();
inline constexpr int kIntMax = std::numeric_limits<int>::max();

// One result of an edit, as cells.
struct Placed {
    int canvas;
    platform::Rect place;
    Cells cells;
    bool operator==(const Placed&) const = default;
};

inline void PrintTo(const Placed& placed, std::ostream* out) {
    *out << "canvas " << placed.canvas << " at (" << placed.place.left << ", " << placed.place.top
         << ", " << placed.place.right << ", " << placed.place.bottom << "):";
    for (const std::string& row : placed.cells) {
        *out << ' ' << row;
    }
}

inline std::vector<Placed> placedOf(const std::list<stitchbed::BitmapPlaceTag>& results) {
    std::vector<Placed> placed;
    for (const stitchbed::BitmapPlaceTag& result : results) {
        placed.push_back({result.nCanvas, result.rcPlace, vektest::textOfCanvas(*result.pBitmap)});
    }
    return placed;
}

class EditMachine : public stitchbed::CStitchbedType {
public:
    using CStitchbedType::GetInsertNum;
    using CStitchbedType::GetRowColOffset;
    using CStitchbedType::GetSplitParamInsertRows;
    using CStitchbedType::GetValidRect;
    using CStitchbedType::ModifyCanvasRowCol;

    explicit EditMachine(bool originAtTop = true) : m_originAtTop(originAtTop) {}

    // A canvas whose data rectangle is the whole bitmap unless given.
    stitchbed::CanvasInfoTag& add(const QString& viewType, const Cells& cells) {
        auto canvas = std::make_unique<stitchbed::CanvasInfoTag>();
        canvas->strViewType = viewType;
        canvas->pBitmap = std::make_unique<QImage>(vektest::canvasFromText(cells));
        canvas->szCanvas = canvas->pBitmap->size();
        canvas->rcData = {0, 0, canvas->szCanvas.width(), canvas->szCanvas.height()};
        m_canvases.push_back(std::move(canvas));
        return *m_canvases.back();
    }

    std::vector<Placed> point(QPoint at, bool insert, bool rows, bool blank, int count,
                              QSize size) {
        std::list<stitchbed::BitmapPlaceTag> results;
        ModifyRowCol(at, insert, rows, blank, count, size, results);
        return placedOf(results);
    }

    std::vector<Placed> split(const platform::Rect& rect, stitchbed::SplitParamTag& split,
                              QSize size) {
        std::list<stitchbed::BitmapPlaceTag> results;
        ModifyRowCol(rect, split, size, results);
        return placedOf(results);
    }

    bool OriginIsTop() override { return m_originAtTop; }

    // Each copied function-line row, as DoCopyFuncLine received it.
    std::vector<std::string> copiedFuncLines;
    std::vector<int> firstColumns;

protected:
    // Marks the copy in its first cell, so that a test sees every copy was
    // passed through here.
    void DoCopyFuncLine(std::uint8_t* row, int width, int firstColumn) override {
        std::string seen;
        for (int x = 0; x < width; ++x) {
            seen += vektest::cellOfCode(row[x]);
        }
        copiedFuncLines.push_back(seen);
        firstColumns.push_back(firstColumn);
        row[0] = 9;
    }

private:
    bool m_originAtTop;
};

}  // namespace edittest
