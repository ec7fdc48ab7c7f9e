/*
 * Builds a small tile of painted and empty cells as an indexed image and, on request, a matching
 * ARGB image. Each build that accepts its input frees the old pair, allocates the new one through
 * Allocate and fills it row by row, so pointers handed out earlier by ApplyTo, indexed or argb die
 * at that moment. Width patterns with a mesh get their cells from MeshCells, whose row flag is
 * carried from one row to the next.
 */
#include "app/workspace/FillImages.h"

#include "platform/journal/Journal.h"

#include <QString>

namespace tarvex {
namespace {

constexpr auto kLogSource = ".\\MainFrm";

using CopyColour = sketchkit::DrawObjPropTag::CopyColour;

// An index beyond the palette gives 0, which is transparent black, instead of reading out of
// range.
QRgb paletteColour(const QList<QRgb>& palette, std::uint8_t index) {
    return palette.value(index, 0);
}

// Palette entry 0 made fully transparent: what empty cells show.
QRgb transparentColour(const QList<QRgb>& palette) {
    // RGB_MASK clears the alpha byte and keeps the colour bits.
    return paletteColour(palette, 0) & RGB_MASK;
}

// Callers pass their own __LINE__, so the journal entry points at the check that failed and not at
// this helper.
void logError(int line, const char* text) {
    platform::String_Print(QString::fromLatin1(kLogSource), line, platform::kJournalError,
                           QString::fromLatin1(text));
}

// Whether the mesh cell at (x, y) is painted. The rows go in bands of `fill`
// rows whose flag runs FALSE, TRUE, TRUE, FALSE, FALSE, ...: a TRUE band
// paints the gap columns, a FALSE band the others.
class MeshCells {
public:
    MeshCells(const FillPattern& pattern, const FillPatternOptions& options, int width)
        : m_fill(pattern.fill), m_width(width), m_options(options) {}

    // With fill 2, blank 3 and horizontal symmetry the width is 10 and the gap is columns 2 to 7,
    // which leaves 0, 1, 8 and 9 as a mirrored pair of edges. Without symmetry the width is 5 and
    // the gap is columns 2 to 4.
    bool painted(int x, bool band) const {
        const bool gap = x >= m_fill && (!m_options.symmetryHorz || m_width - x > m_fill);
        const bool painted = band ? gap : !gap;
        return m_options.normalMesh ? painted : !painted;
    }

    // The flag of row `y`, given the flag of the row before it.
    bool bandOf(int y, bool previous) const {
        // Rows must be asked for in order from 0, starting with TRUE, and m_fill must not be 0
        // because of the modulo. With fill 2, row 0 flips to FALSE and row 2 to TRUE; row 4 flips
        // twice and stays TRUE, and row 6 goes back to FALSE.
        bool band = previous;
        if (y % m_fill == 0) {
            band = !band;
        }
        if (y != 0 && y % (2 * m_fill) == 0) {
            band = !band;
        }
        return band;
    }

private:
    int m_fill;
    int m_width;
    FillPatternOptions m_options;
};

}  // namespace

bool CustomFillPattern::empty() const {
    return rows <= 0 || columns <= 0 || cells.empty();
}

// Expects the caller to have freed the old images: without `withArgb` it does not touch
// m_pFillImageArgb, so an old coloured image would stay beside the new indexed one.
bool FillImages::Allocate(QSize size, const QList<QRgb>& palette, bool withArgb,
                          const char* indexedError, const char* argbError) {
    auto indexed = std::make_unique<QImage>(size, QImage::Format_Indexed8);
    if (indexed->isNull()) {
        logError(__LINE__, indexedError);
        return false;
    }
    indexed->setColorTable(palette);
    if (withArgb) {
        auto argb = std::make_unique<QImage>(size, QImage::Format_ARGB32);
        if (argb->isNull()) {
            logError(__LINE__, argbError);
            return false;
        }
        m_pFillImageArgb = std::move(argb);
    }
    // Stored only once the coloured image exists too, so a failure above leaves neither member
    // set.
    m_pFillImage = std::move(indexed);
    return true;
}

bool FillImages::CreateFillImage(const CustomFillPattern& pattern, std::uint8_t colour,
                                 const QList<QRgb>& palette) {
    FreeFillImages();
    if (pattern.empty()) {
        return true;
    }
    // A mask shorter than its size leaves the missing cells empty.
    if (!Allocate({pattern.columns, pattern.rows}, palette, true, "CreateFillImage 11 err.",
                  "CreateFillImage 12 err.")) {
        return false;
    }
    const QRgb on = paletteColour(palette, colour);
    const QRgb off = transparentColour(palette);
    for (int row = 0; row < pattern.rows; ++row) {
        auto* indices = m_pFillImage->scanLine(row);
        auto* colours = reinterpret_cast<QRgb*>(m_pFillImageArgb->scanLine(row));
        for (int column = 0; column < pattern.columns; ++column) {
            // Computed in size_t so that a large mask cannot overflow int.
            const auto cell =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(pattern.columns) +
                static_cast<std::size_t>(column);
            const bool painted = cell < pattern.cells.size() && pattern.cells[cell] != 0;
            indices[column] = painted ? colour : 0;
            colours[column] = painted ? on : off;
        }
    }
    return true;
}

bool FillImages::CreateFillImage(const FillPattern& pattern, const FillPatternOptions& options,
                                 std::uint8_t colour, const QList<QRgb>& palette) {
    FreeFillImages();
    // Also keeps a zero fill away from the modulo in MeshCells::bandOf.
    if (pattern.fill == 0 || pattern.blank == 0) {
        return true;
    }
    // With fill 3 and blank 2 a plain dash tile is 5 x 1 and a mesh 5 x 6; both symmetries double
    // that to 10 x 12, room for the mirrored half. The byte widths are added as int, so 255 + 255
    // does not wrap.
    int width = pattern.fill + pattern.blank;
    int height = pattern.mesh ? 2 * pattern.fill : 1;
    if (pattern.mesh && options.symmetryHorz) {
        width *= 2;
    }
    if (pattern.mesh && options.symmetryVert) {
        height *= 2;
    }
    if (!Allocate({width, height}, palette, options.transparency, "CreateFillImage 1 err.",
                  "CreateFillImage 2 err.")) {
        return false;
    }
    const QRgb on = paletteColour(palette, colour);
    const QRgb off = transparentColour(palette);
    const MeshCells mesh(pattern, options, width);
    // Row 0 flips this at once, so the first band is FALSE.
    bool band = true;
    for (int y = 0; y < height; ++y) {
        band = mesh.bandOf(y, band);
        auto* indices = m_pFillImage->scanLine(y);
        auto* colours =
            m_pFillImageArgb ? reinterpret_cast<QRgb*>(m_pFillImageArgb->scanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            const bool painted = pattern.mesh ? mesh.painted(x, band) : x < pattern.fill;
            indices[x] = painted ? colour : 0;
            if (colours != nullptr) {
                colours[x] = painted ? on : off;
            }
        }
    }
    return true;
}

bool FillImages::SetFillImage(const QImage& source, const QList<QRgb>& palette,
                              const QList<QRgb>& colours, CopyColour mode) {
    // Checked before anything is freed, so a rejected source leaves the current images in place.
    if (source.format() != QImage::Format_Indexed8) {
        return false;
    }
    // `source` must not be the image this object holds, since it would be destroyed here before it
    // is read.
    FreeFillImages();
    if (!Allocate(source.size(), palette, mode != CopyColour::Normal, "SetFillImage 1 err.",
                  "SetFillImage 1 err.")) {
        return false;
    }
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = source.constScanLine(y);
        auto* indices = m_pFillImage->scanLine(y);
        auto* shown =
            m_pFillImageArgb ? reinterpret_cast<QRgb*>(m_pFillImageArgb->scanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            indices[x] = from[x];
            if (shown == nullptr) {
                continue;
            }
            const QRgb colour = paletteColour(palette, from[x]);
            // Matches by colour value, not by index, so two palette entries of the same colour are
            // treated alike.
            const bool listed = colours.contains(colour);
            const bool copied = mode == CopyColour::OnlyCurrent ? listed : !listed;
            shown[x] = copied ? colour : colour & RGB_MASK;
        }
    }
    return true;
}

void FillImages::FreeFillImages() {
    m_pFillImage.reset();
    m_pFillImageArgb.reset();
}

// The properties get plain pointers without ownership; the second can be null while the first is
// set.
void FillImages::ApplyTo(sketchkit::DrawObjPropTag& properties) const {
    properties.firstImage = m_pFillImage.get();
    properties.secondImage = m_pFillImageArgb.get();
}

}  // namespace tarvex
