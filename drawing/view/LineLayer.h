#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QRgb>

#include <cstddef>
#include <limits>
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

    class Row;
    class Walk;
    // The rows of a frame whose row 0 is row `top` of the layer, from its
    // top down.
    Walk walk(int top = 0) const;
    // Paints every line over a frame whose pixels are written, whose row 0
    // is row `top` of the layer.
    void paintOver(QImage& frame, int top = 0) const;

private:
    // Lines added one after another that cross the same rows alike: the
    // columns of a vertical run share its rows and pen.
    struct Run {
        bool vertical;
        // The rows (columns) its lines cross.
        int begin;
        int end;
        Pen pen;
        // A vertical run's columns in m_columns and the columns' span; a
        // horizontal line's row and colour.
        std::size_t first = 0;
        std::size_t count = 0;
        int leftmost = 0;
        int rightmost = 0;
        int row = 0;
        QRgb colour = 0;
    };
    struct Column {
        int x;
        QRgb colour;
    };
    // A horizontal run in m_runs, by its row.
    struct RowRun {
        int row;
        std::size_t run;
    };
    using RowRuns = std::vector<RowRun>::const_iterator;

    void noteChange(int row);
    // Whether run `index` lies wholly under `cover`, a later run's row.
    bool hiddenBy(std::size_t index, const RowRun* cover) const;
    void paintRun(const Run& run, QRgb* row) const;

    std::vector<Run> m_runs;
    std::vector<Column> m_columns;
    // The vertical runs in order, and the horizontal ones by row and order:
    // a row of a tall layer meets only its own horizontal lines.
    std::vector<std::size_t> m_verticalRuns;
    std::vector<RowRun> m_rowRuns;
    // The rows at which the lines start or stop crossing rows alike, in
    // order.
    std::vector<int> m_changes;
};

// The lines of one row of a layer, found once for what a painter asks of
// them; none when made empty. They are the lines of every row down to the
// next change as well.
class VEK_EXPORT LineLayer::Row {
public:
    Row() = default;

    // Whether the lines set every pixel from `left` to `right`: what lies
    // there before them does not show.
    bool covers(int left, int right) const;
    // Paints the lines into the row's pixels. Lines that a later line of the
    // row sets over are left out: a grid row hides the grid columns it
    // crosses.
    void paint(QRgb* pixels) const;

private:
    friend class LineLayer::Walk;
    // The runs of row `y` from `first` on, the first run of a later row
    // ending them.
    Row(const LineLayer& layer, int y, RowRuns first);

    const LineLayer* m_layer = nullptr;
    int m_y = 0;
    // The row's horizontal runs, in the order they were added.
    RowRuns m_first;
    RowRuns m_last;
    // The last of them that sets its pixels, or null.
    const RowRun* m_cover = nullptr;
};

// The rows of a frame over a layer, asked for from the top down: each is
// found from where the one before was, in place of a search of the whole
// layer's lines.
class VEK_EXPORT LineLayer::Walk {
public:
    // No lines.
    Walk() = default;

    // The lines that cross frame row `y`, at or below the row asked before.
    Row row(int y);
    // The first frame row after `y` that the lines cross otherwise than row
    // `y`, at or below the row asked before.
    int nextChange(int y);

private:
    friend class LineLayer;
    Walk(const LineLayer& layer, int top) : m_layer(&layer), m_top(top) {}

    const LineLayer* m_layer = nullptr;
    int m_top = 0;
    // The first change and horizontal run not above the row asked last.
    std::size_t m_change = 0;
    std::size_t m_rowRun = 0;
};

// The rows of a layer that one frame shows: its row 0 is row `top` of the
// layer. The bands of one paint share the layer of the whole paint.
class LineBand {
public:
    // No lines.
    LineBand() = default;
    LineBand(const LineLayer& layer, int top) : m_layer(&layer), m_top(top) {}

    LineLayer::Walk walk() const {
        return m_layer != nullptr ? m_layer->walk(m_top) : LineLayer::Walk();
    }
    void paintOver(QImage& frame) const {
        if (m_layer != nullptr) {
            m_layer->paintOver(frame, m_top);
        }
    }

private:
    const LineLayer* m_layer = nullptr;
    int m_top = 0;
};

}  // namespace sketchkit
