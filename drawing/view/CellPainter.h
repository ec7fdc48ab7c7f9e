#pragma once

#include "drawing/view/LineLayer.h"
#include "drawing/view/PaletteLookup.h"
#include "drawing/zoom/ZoomState.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>

#include <optional>
#include <vector>

namespace sketchkit {

// Paints the cells of a picture into a frame of device pixels, each pixel
// showing the cell that owns it: straight from the picture's rows and, for an
// 8-bit picture, its colour table, touching only the cells the frame shows.
class VEK_EXPORT CellPainter {
public:
    // `frame` (32-bit RGB) shows the device pixels from `origin` on. The
    // picture's first pixel shows cell `pictureOrigin`. Pixels whose cell
    // lies outside `cells` or outside the picture get `background`; the
    // lines of `lines` lie over them all.
    void paint(QImage& frame, QPoint origin, const CellMapping& mapping, const QImage& picture,
               const platform::Rect& cells, QRgb background, QPoint pictureOrigin = {},
               const LineBand& lines = {});

private:
    // The frame pixels from `begin` to `end` that show one cell.
    struct Run {
        int cell;
        int begin;
        int end;
    };

    // Each run one pixel of the next cell: the mapping of zoom 1.
    static bool oneCellAPixel(const std::vector<Run>& runs);
    // The width of every run but the first and the last when it is 2
    // pixels or more and the runs follow each other cell by cell, which are
    // then filled without a call per cell; 0 otherwise.
    static int evenRunWidth(const std::vector<Run>& runs);
    // What a layout of runs depends on.
    struct Layout {
        std::int64_t origin;
        int length;
        int firstCell;
        int endCell;
        CellMapping mapping;

        bool operator==(const Layout&) const = default;
    };

    static void layOut(std::vector<Run>& runs, const Layout& layout);
    // The rows a paint samples: `picture`, whose first pixel shows cell
    // `origin`, `cellBytes` bytes a cell.
    struct SourceRows {
        const QImage& picture;
        QPoint origin;
        std::size_t cellBytes;
    };
    // Each row sampled once, the lines painted over it, and copied down
    // while the rows below show the same cells and the lines cross them
    // alike. A row whose cells the lines set over wholly gets only its
    // background and lines.
    template <typename SampleRow>
    void paintRows(QImage& frame, QRgb background, const LineBand& lines, const SourceRows& source,
                   SampleRow sampleRow);

    // The lookup of an 8-bit picture's colour table, made again only when
    // the table changes: every frame of a view paints with the same one.
    const PaletteLookup& paletteOf(const QImage& picture);

    // The columns are laid out again only when they change: the bands of one
    // paint share them.
    std::vector<Run> m_columns;
    std::optional<Layout> m_columnLayout;
    // evenRunWidth of the columns.
    int m_evenColumnWidth = 0;
    std::vector<Run> m_rows;
    // A sampled row without its lines, for the rows of its cells that the
    // lines cross otherwise.
    std::vector<QRgb> m_sampled;
    std::optional<PaletteLookup> m_palette;
    QList<QRgb> m_paletteTable;
};

}  // namespace sketchkit
