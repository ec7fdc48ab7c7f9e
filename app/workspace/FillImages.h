#pragma once

#include "drawing/document/DrawObjProp.h"

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvex {

// A free cell mask for the pen, sent by the machine plug-in: rows x columns
// bytes, row after row; a non-zero byte paints its cell.
struct CustomFillPattern {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> cells;

    bool empty() const;
};

// Dashes of a line pen, or bands and meshes of a shape brush.
struct FillPattern {
    std::uint8_t fill = 0;   // painted columns (with a mesh also rows) of a repeat
    std::uint8_t blank = 0;  // empty columns after them
    bool mesh = false;
};

// The pen-and-brush settings that shape a pattern beyond its widths.
struct FillPatternOptions {
    bool transparency = true;  // build the coloured image too
    bool normalMesh = false;   // false swaps painted and empty cells of a mesh
    bool symmetryHorz = false;
    bool symmetryVert = false;
};

// The two images that a drawing tool fills through: an 8-bit image whose
// painted cells hold the colour index (the others 0), which the view paints
// canvases with, and an ARGB image of the same cells in colour, the others
// transparent, which shows the pattern. The pen and the fill copy tools share
// them, so each build replaces what was there; a failed build leaves none.
// Drawing properties only point at the images.
class FillImages {
public:
    // From the custom mask; true without building anything for an empty mask.
    bool CreateFillImage(const CustomFillPattern& pattern, std::uint8_t colour,
                         const QList<QRgb>& palette);
    // From the widths; true without building anything when one is 0. The
    // coloured image is built only with `options.transparency`.
    bool CreateFillImage(const FillPattern& pattern, const FillPatternOptions& options,
                         std::uint8_t colour, const QList<QRgb>& palette);
    // Copies an 8-bit source. With a copy mode other than Normal the coloured
    // image holds the palette colours, transparent where the colour is not in
    // `colours` (OnlyCurrent) or is in them (AllButCurrent). A source that is
    // not 8-bit indexed changes nothing and answers false.
    bool SetFillImage(const QImage& source, const QList<QRgb>& palette, const QList<QRgb>& colours,
                      sketchkit::DrawObjPropTag::CopyColour mode);
    void FreeFillImages();

    const QImage* indexed() const { return m_pFillImage.get(); }
    const QImage* argb() const { return m_pFillImageArgb.get(); }
    // Points the properties' fill images at these, or at none.
    void ApplyTo(sketchkit::DrawObjPropTag& properties) const;

private:
    // The images of `size` in place of none, the coloured one only
    // `withArgb`; false, with none kept and the image's error text logged,
    // when one cannot be made.
    bool Allocate(QSize size, const QList<QRgb>& palette, bool withArgb, const char* indexedError,
                  const char* argbError);

    std::unique_ptr<QImage> m_pFillImage;
    std::unique_ptr<QImage> m_pFillImageArgb;
};

}  // namespace tarvex
