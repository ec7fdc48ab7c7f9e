#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QRgb>

#include <vector>

namespace sketchkit {

// Lines one pixel wide over the pixels of a frame: the grid, the data edges,
// the middle lines and the cross. Each line sets the pixels it crosses to its
// colour or inverts their colour bits, in the order the lines were added. The
// cell painter paints them as it writes the frame's rows, and copies a row so
// painted down while the lines cross the rows below alike, so that the lines
// cost no pass of their own over the frame.
class VEK_EXPORT LineLayer {
public:
    enum class Pen {
        Set,     // the pixel takes the colour
        Invert,  // the pixel's colour bits are inverted by the colour's
    };

    // A line down frame column `x`, over the rows from `top` to `bottom`.
    void addColumn(int x, int top, int bottom, QRgb colour, Pen pen = Pen::Set);
    // A line along frame row `y`, over the columns from `left` to `right`.
    void addRow(int y, int left, int right, QRgb colour, Pen pen = Pen::Set);

    // Paints the lines that cross frame row `y` into its pixels.
    void paintRow(int y, QRgb* row) const;
    // The first row after `y` that the lines cross otherwise than row `y`.
    int nextChange(int y) const;
    // Paints every line over a frame whose pixels are written.
    void paintOver(QImage& frame) const;

private:
    struct Line {
        bool vertical;
        // The column of a vertical line, the row of a horizontal one.
        int at;
        // The rows (columns) it crosses.
        int begin;
        int end;
        QRgb colour;
        Pen pen;
    };

    std::vector<Line> m_lines;
};

}  // namespace sketchkit
