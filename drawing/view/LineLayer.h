#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QRgb>

#include <cstddef>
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
    // Lines added one after another that cross the same rows alike: the
    // columns of a vertical run share its rows and pen.
    struct Run {
        bool vertical;
        // The rows (columns) its lines cross.
        int begin;
        int end;
        Pen pen;
        // A vertical run's columns in m_columns; a horizontal line's row and
        // colour.
        std::size_t first = 0;
        std::size_t count = 0;
        int row = 0;
        QRgb colour = 0;
    };
    struct Column {
        int x;
        QRgb colour;
    };

    void noteChange(int row);

    std::vector<Run> m_runs;
    std::vector<Column> m_columns;
    // The rows at which the lines start or stop crossing rows alike, in
    // order.
    std::vector<int> m_changes;
};

}  // namespace sketchkit
