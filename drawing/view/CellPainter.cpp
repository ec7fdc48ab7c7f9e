#include "drawing/view/CellPainter.h"

#include "drawing/document/RgbMasks.h"
#include "drawing/view/FrameBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace sketchkit {
namespace {

// Cells `width` pixels wide, 3 or more, one after another, where a fill
// call per cell would cost more than its stores: four pixels a store from 4
// on, the last four of a cell over the ones before them. A width known when
// compiling (std::integral_constant) leaves a loop of a store or two a cell.
constexpr int kFour = 4;
template <typename Width>
void fillCells(const uchar* indexes, QRgb* pixels, int count, Width width,
               const std::array<QRgb, 256>& colours) {
    const auto fillFour = [](QRgb* at, QRgb colour) {
        for (int pixel = 0; pixel < kFour; ++pixel) {
            at[pixel] = colour;
        }
    };
    for (int cell = 0; cell < count; ++cell, pixels += width) {
        const QRgb colour = colours[indexes[cell]];
        if (width < kFour) {
            std::fill_n(pixels, width, colour);
            continue;
        }
        for (int pixel = 0; pixel + kFour < width; pixel += kFour) {
            fillFour(pixels + pixel, colour);
        }
        fillFour(pixels + width - kFour, colour);
    }
}

// fillCells with the width as a constant when it is one of `Widths`, the
// widths of the small zooms; false for any other width.
template <int... Widths>
bool fillCellsOfKnownWidth(const uchar* indexes, QRgb* pixels, int count, int width,
                           const std::array<QRgb, 256>& colours) {
    return ((width == Widths &&
             (fillCells(indexes, pixels, count, std::integral_constant<int, Widths>(), colours),
              true)) ||
            ...);
}

// Rows of the picture are asked of memory this many rows before they are
// sampled. A row of a wide view spans a dozen cache lines of its own, which
// the processor does not foresee from one row to the next: a scroll meets
// every row cold and, without this, waits for its lines one after another.
constexpr std::size_t kRowsAhead = 4;
constexpr std::size_t kCacheLine = 64;

void prefetchBytes(const uchar* first, std::size_t count) {
    for (std::size_t offset = 0; offset < count; offset += kCacheLine) {
        __builtin_prefetch(first + offset);
    }
    __builtin_prefetch(first + count - 1);
}

}  // namespace

int CellPainter::evenRunWidth(const std::vector<Run>& runs) {
    if (runs.size() < 3) {
        return 0;
    }
    const int width = runs[1].end - runs[1].begin;
    if (width < 2) {
        return 0;
    }
    for (std::size_t index = 1; index + 1 < runs.size(); ++index) {
        const Run& run = runs[index];
        const Run& before = runs[index - 1];
        if (run.end - run.begin != width || run.begin != before.end ||
            run.cell != before.cell + 1) {
            return 0;
        }
    }
    return width;
}

bool CellPainter::oneCellAPixel(const std::vector<Run>& runs) {
    return runs.back().cell - runs.front().cell == runs.back().end - runs.front().begin - 1 &&
           static_cast<std::size_t>(runs.back().end - runs.front().begin) == runs.size();
}

void CellPainter::layOut(std::vector<Run>& runs, const Layout& layout) {
    const auto& [origin, length, firstCell, endCell, mapping] = layout;
    runs.clear();
    // Cell by cell from the one that owns the first pixel: finding a cell's
    // first pixel costs a multiplication, finding a pixel's cell a division.
    std::int64_t cell = std::max<std::int64_t>(firstCell, mapping.toCell(origin));
    std::int64_t begin = mapping.toDevice(cell) - origin;
    for (; cell < endCell && begin < length; ++cell) {
        const std::int64_t end = mapping.toDevice(cell + 1) - origin;
        if (end > begin && end > 0) {
            runs.push_back({static_cast<int>(cell),
                            static_cast<int>(std::max<std::int64_t>(begin, 0)),
                            static_cast<int>(std::min<std::int64_t>(end, length))});
        }
        begin = end;
    }
}

template <typename SampleRow>
void CellPainter::paintRows(QImage& frame, QRgb background, const LineBand& lines,
                            const SourceRows& source, SampleRow sampleRow) {
    const std::size_t firstByte =
        static_cast<std::size_t>(m_columns.front().cell - source.origin.x()) * source.cellBytes;
    const std::size_t rowBytesRead =
        static_cast<std::size_t>(m_columns.back().cell - m_columns.front().cell + 1) *
        source.cellBytes;
    const auto fetchRow = [&](std::size_t index) {
        if (index < m_rows.size()) {
            prefetchBytes(
                source.picture.constScanLine(m_rows[index].cell - source.origin.y()) + firstByte,
                rowBytesRead);
        }
    };
    for (std::size_t index = 0; index < kRowsAhead; ++index) {
        fetchRow(index);
    }
    const FrameRows rows(frame);
    const int width = frame.width();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    const int left = m_columns.front().begin;
    const int right = m_columns.back().end;
    const auto fillOutside = [&](QRgb* line) {
        std::fill(line, line + left, background);
        std::fill(line + right, line + width, background);
    };
    // Rows `begin` to `end` of one base: `writeBase` writes a row's pixels
    // before the lines, the first time with `first` set, and where the lines
    // set over the cells (`covered`) only the background needs them.
    // The lines of the rows from the one last looked up to `linedEnd`, which
    // all cross alike: looked up again only where they change, and not for
    // every row of cells.
    LineLayer::Walk linesDown = lines.walk();
    LineLayer::Row lined;
    bool linedCovers = false;
    int linedEnd = 0;
    const auto paintBlocks = [&](int begin, int end, const auto& writeBase) {
        for (int y = begin; y < end;) {
            if (y >= linedEnd) {
                lined = linesDown.row(y);
                linedCovers = lined.covers(left, right);
                linedEnd = linesDown.nextChange(y);
            }
            const int blockEnd = std::min(end, linedEnd);
            QRgb* first = rows[y];
            writeBase(first, y == begin, blockEnd < end, linedCovers);
            lined.paint(first);
            for (int copy = y + 1; copy < blockEnd; ++copy) {
                std::memcpy(rows[copy], first, rowBytes);
            }
            y = blockEnd;
        }
    };
    const auto backgroundRow = [&](QRgb* line, bool, bool, bool) {
        std::fill_n(line, width, background);
    };
    int y = 0;
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        fetchRow(index + kRowsAhead);
        const Run& row = m_rows[index];
        paintBlocks(y, row.begin, backgroundRow);
        paintBlocks(row.begin, row.end, [&](QRgb* line, bool first, bool reused, bool covered) {
            if (covered) {
                fillOutside(line);
                if (first && reused) {
                    // The rows below show the cells: sampled aside.
                    m_sampled.resize(static_cast<std::size_t>(width));
                    fillOutside(m_sampled.data());
                    sampleRow(row.cell, m_sampled.data());
                }
                return;
            }
            if (!first) {
                std::memcpy(line, m_sampled.data(), rowBytes);
                return;
            }
            fillOutside(line);
            sampleRow(row.cell, line);
            if (reused) {
                m_sampled.assign(line, line + width);
            }
        });
        y = row.end;
    }
    paintBlocks(y, frame.height(), backgroundRow);
}

void CellPainter::paint(QImage& frame, QPoint origin, const CellMapping& mapping,
                        const QImage& picture, const platform::Rect& cells, QRgb background,
                        QPoint pictureOrigin, const LineBand& lines) {
    const int ox = pictureOrigin.x();
    const int oy = pictureOrigin.y();
    const platform::Rect inside =
        cells.intersected({ox, oy, ox + picture.width(), oy + picture.height()});
    const Layout columns{origin.x(), frame.width(), inside.left, inside.right, mapping};
    if (m_columnLayout != columns) {
        layOut(m_columns, columns);
        m_columnLayout = columns;
        m_evenColumnWidth = evenRunWidth(m_columns);
    }
    layOut(m_rows, {origin.y(), frame.height(), inside.top, inside.bottom, mapping});
    if (m_columns.empty() || m_rows.empty()) {
        frame.fill(background);
        lines.paintOver(frame);
        return;
    }
    if (picture.format() == QImage::Format_Indexed8) {
        const PaletteLookup& palette = paletteOf(picture);
        const std::array<QRgb, 256>& colours = palette.colours();
        const SourceRows indexRows{picture, pictureOrigin, 1};
        if (oneCellAPixel(m_columns)) {
            const int first = m_columns.front().cell;
            const int left = m_columns.front().begin;
            const auto count = static_cast<int>(m_columns.size());
            paintRows(frame, background, lines, indexRows, [&](int row, QRgb* line) {
                palette.lookUp(picture.constScanLine(row - oy) + (first - ox), line + left, count);
            });
            return;
        }
        const int even = m_evenColumnWidth;
        paintRows(frame, background, lines, indexRows, [&](int row, QRgb* line) {
            const uchar* indexes = picture.constScanLine(row - oy);
            const auto fillRun = [&](const Run& column) {
                std::fill(line + column.begin, line + column.end,
                          colours[indexes[column.cell - ox]]);
            };
            if (even == 0) {
                std::for_each(m_columns.begin(), m_columns.end(), fillRun);
                return;
            }
            // The first and the last cell may be cut by the frame's edges.
            fillRun(m_columns.front());
            const Run& second = m_columns[1];
            const uchar* inner = indexes + (second.cell - ox);
            QRgb* pixels = line + second.begin;
            const auto count = static_cast<int>(m_columns.size() - 2);
            if (even == 2) {
                palette.lookUpTwice(inner, pixels, count);
            } else if (!fillCellsOfKnownWidth<3, 4, 5, 6, 7, 8>(inner, pixels, count, even,
                                                                colours)) {
                fillCells(inner, pixels, count, even, colours);
            }
            fillRun(m_columns.back());
        });
        return;
    }
    // Pictures of other formats are read through a 32-bit copy of the cells
    // the frame shows.
    const int firstColumn = m_columns.front().cell;
    const int firstRow = m_rows.front().cell;
    const QImage shown =
        holdsQRgbPixels(picture.format())
            ? picture
            : picture
                  .copy(firstColumn - ox, firstRow - oy, m_columns.back().cell - firstColumn + 1,
                        m_rows.back().cell - firstRow + 1)
                  .convertToFormat(QImage::Format_RGB32);
    const QPoint offset =
        holdsQRgbPixels(picture.format()) ? pictureOrigin : QPoint(firstColumn, firstRow);
    paintRows(frame, background, lines, {shown, offset, sizeof(QRgb)}, [&](int row, QRgb* line) {
        const uchar* pixels = shown.constScanLine(row - offset.y());
        for (const Run& column : m_columns) {
            QRgb colour = 0;
            std::memcpy(&colour,
                        pixels + sizeof(QRgb) * static_cast<std::size_t>(column.cell - offset.x()),
                        sizeof colour);
            std::fill(line + column.begin, line + column.end, colour | kOpaque);
        }
    });
}

const PaletteLookup& CellPainter::paletteOf(const QImage& picture) {
    QList<QRgb> table = picture.colorTable();
    if (!m_palette || table != m_paletteTable) {
        m_palette.emplace(picture);
        m_paletteTable = std::move(table);
    }
    return *m_palette;
}

}  // namespace sketchkit
