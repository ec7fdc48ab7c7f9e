#pragma once

#include <QSize>
#include <QString>

namespace tarvex {

// The cell densities by which a cell count becomes centimetres (count x 1000
// / density); 0 where none is set.
struct CellDensity {
    int horizontal = 0;
    int vertical = 0;

    // The Selection settings "Horz" and "Vert".
    static CellDensity FromSettings();
};

// What the cell tip says: its first line and the description under it.
struct CellTipText {
    QString text;
    QString description;

    bool operator==(const CellTipText&) const = default;
};

// The tip for the machine type's cursor text. A text of two lines gives its
// first line as the tip's text and its second as the description; a text of
// one line is the tip's text, described by "code: item name" when the item
// has a name. A range with both sides non-zero follows the text as
// "(w,h)", and with both densities set also in centimetres.
CellTipText ComposeCellTip(const QString& cursorText, QSize range, CellDensity density, int code,
                           const QString& itemName);

}  // namespace tarvex
