#pragma once

#include "flatmachine/simulation/PixelWindow.h"

#include <QImage>

#include <cstddef>
#include <functional>
#include <vector>

namespace velmar {

class LinePixels;

// What a line starts from: an empty row, a line, or a line whose beds face
// each other (quarter racking), whose ticks differ.
enum class GroundKind { Empty, Plain, Facing };

// The pixels that every line of one kind starts from in one window (its
// ground, its rules and its ticks), drawn once and copied into the rows of
// each line: drawing the ticks down every line touched each of its rows
// again. The rows repeat down the line, so only those that differ from the
// row above are kept.
class LineGround {
public:
    // Draws the ground with `draw` into `height` rows showing `window`.
    LineGround(GroundKind kind, PixelWindow window, int height,
               const std::function<void(LinePixels&)>& draw);

    GroundKind Kind() const { return m_kind; }
    PixelWindow Window() const { return m_window; }
    // True when a painter drew part of the ground.
    bool UsedPainter() const { return m_usedPainter; }
    std::size_t Bytes() const { return static_cast<std::size_t>(m_rows.sizeInBytes()); }

    // Writes the ground into the rows of `picture` (opaque 32-bit, the
    // window's width) from `top`.
    void CopyInto(QImage& picture, int top) const;

private:
    GroundKind m_kind;
    PixelWindow m_window;
    QImage m_rows;             // the rows that differ from the one above
    std::vector<int> m_rowOf;  // for each row of a line, its row in m_rows
    bool m_usedPainter = false;
};

}  // namespace velmar
