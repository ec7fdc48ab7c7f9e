#pragma once

#include "app/workspace/TipIcons.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace tarvex {

class CColorWorkSpace;
class ColorPaletteHost;
class CTarvexDoc;

// The main window's side of the colour palette: fills it with the colour bar
// that the document's machine type gives the view type, with the colour
// icons, and shows the document's own drawing colour there.
class ColorBarService {
public:
    ColorBarService(CColorWorkSpace& palette, ColorPaletteHost& host);

    // False, with the palette as it was, without a document, machine type,
    // colour-bar list, colour items or a bar for `viewType`. Without `force`
    // a palette filled for the same flat machine kind and view type is only
    // told the document's colour.
    bool UpdateColorBar(const QString& viewType, CTarvexDoc* document, bool force);
    // Empties the palette; the next update fills it again.
    void ClearColorBar();
    // Icon n for colour index n, for the pattern views' tool tips: those of
    // `bar` with the document's colour items of `viewType`, built again only
    // for another bar or machine type. Empty without colour items.
    const std::vector<QImage>& LoadTipIcons(CTarvexDoc& document, const QString& viewType,
                                            const stitchbed::ColorBarInfoTag& bar);

private:
    bool FillsAlready(int machineKind, const QString& viewType) const;
    // The bar's own selection when the palette was filled.
    std::optional<int> Fill(const QString& viewType, CTarvexDoc& document);
    // The palette shows the document's drawing colour; a document that never
    // had one, or one the bar lacks, takes colour `fallback`.
    void ShowDocumentColour(CTarvexDoc& document, int fallback);

    CColorWorkSpace& m_palette;
    ColorPaletteHost& m_host;
    TipIcons m_tipIcons;
    QString m_filledViewType;
};

}  // namespace tarvex
