// Split and Revert of the partial separation over small canvases made of
// any bytes: width and height (1 to 16), the selection's corners, the
// separation colours, then the knit cells (each a colour 0 to 7) and the
// intarsia cells. Whatever they hold, each result has its rectangle's size
// and the rectangle lies within the canvas.

#include "flatmachine/commands/PartSeparation.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

#include <QImage>
#include <QList>
#include <QRgb>

#include <span>

namespace {

using vekfuzz::require;

// Both the width of the function-line canvas built below and the right-hand limit Check holds
// function-line results to.
constexpr int kFuncColumns = 8;

// Shortens the caller's span by the byte it returns, so successive calls walk the input. Once the
// input is used up it gives 0, so short inputs still fill every canvas.
std::uint8_t Take(std::span<const std::uint8_t>& input) {
    if (input.empty()) {
        return 0;
    }
    const std::uint8_t byte = input.front();
    input = input.subspan(1);
    return byte;
}

QImage Canvas(int width, int height, std::span<const std::uint8_t>& input) {
    QImage canvas(width, height, QImage::Format_Indexed8);
    // setPixel on an indexed image rejects an index that has no colour table entry, so the table
    // must exist before the cells are written.
    canvas.setColorTable(QList<QRgb>(256, 0xFF808080));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.setPixel(x, y, Take(input) % 8u);
        }
    }
    return canvas;
}

// A result list must be non-empty exactly when the outcome is Separated.
void Check(const velmar::BitmapList& result, const QImage& knit, velmar::PartOutcome outcome) {
    require(result.empty() == (outcome != velmar::PartOutcome::Separated));
    for (const stitchbed::BitmapInfoTag& entry : result) {
        const platform::Rect place = entry.rcPlace;
        require(entry.pBitmap != nullptr);
        require(entry.pBitmap->width() == place.width());
        require(entry.pBitmap->height() == place.height());
        require(place.left >= 0 && place.top >= 0 && place.bottom <= knit.height());
        // Function-line entries are measured against their own 8 columns, since the knit canvas
        // may be as narrow as 1.
        const int width =
            entry.strViewType == stitchbed::kViewTypeFuncLine ? kFuncColumns : knit.width();
        require(place.right <= width);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    const int width = 1 + Take(input) % 16;
    const int height = 1 + Take(input) % 16;
    // Each coordinate runs from -1 to 16 (byte 0 gives -1, byte 19 gives 0), so a selection can be
    // reversed or reach outside the canvas. Braces evaluate left to right, which fixes the byte
    // order.
    const platform::Rect selection{Take(input) % 18 - 1, Take(input) % 18 - 1, Take(input) % 18 - 1,
                                   Take(input) % 18 - 1};
    std::vector<std::uint8_t> separation = vekfuzz::takePiece(input);
    const QImage knit = Canvas(width, height, input);
    const QImage intarsia = Canvas(width, height, input);
    QImage blank(width, height, QImage::Format_Indexed8);
    blank.fill(0);
    QImage funcLine(kFuncColumns, height, QImage::Format_Indexed8);
    funcLine.fill(1);
    const velmar::PatternCanvases canvases{knit, intarsia, blank, funcLine};
    for (const bool split : {true, false}) {
        // A fresh list for each operation keeps the split's entries out of the check on the
        // convert.
        velmar::BitmapList result;
        const velmar::PartOutcome outcome =
            (split ? velmar::DoPartSplit(canvases, selection, separation, result)
                   : velmar::DoPartConvert(canvases, selection, separation, result))
                .outcome;
        Check(result, knit, outcome);
    }
    return 0;
}
