#pragma once

#include "platform/support/Rect.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

// A filter of "Name (*.A;*.B)|*.A;*.B|" pairs, ended by "||", in Qt's form
// of one filter a line. Each pattern also matches its lower-case name.
QString QtFileFilter(const QString& filter);

// The picture of a BMP file; a 24-bit file stays 24-bit. Null for a file
// that is no BMP or cannot be read.
QImage ReadBmpPicture(const QString& path);

// Asks for a file to import with `filter`, previewing files of the machine's
// own formats through `machine`. The dialog starts in the folder of the last
// import (Main string ImportPath), which a chosen file then becomes. Empty
// when cancelled.
QString AskImportFile(const QString& filter, stitchbed::CStitchbedType& machine);

// Asks for the BMP file to export to; empty when cancelled.
QString AskExportFile();

// Where an imported bitmap of `size` lands on a canvas whose data rectangle
// is `dataHeight` rows high: kind 0 against the top, every other kind
// against the bottom of the data rectangle.
platform::Rect ImportRect(int kind, QSize size, int dataHeight);

}  // namespace tarvex
