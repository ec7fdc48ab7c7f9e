#pragma once

#include "flatmachine/simulation/LineRing.h"
#include "flatmachine/simulation/SimulateLinePainter.h"
#include "flatmachine/simulation/SimulateRecords.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace velmar {

// What lies under a point of the drawing area.
struct SimulateHit {
    int line = 0;                 // index into the lines
    int half = 0;                 // 0 the front bed's half of the line, 1 the back bed's
    std::optional<int> position;  // the needle position there, when it is one
};

// "Yarn No:" (or "Bad Pin Yarn No:") and the yarn colour number of every
// carrier of `mask`; empty for no carrier.
QString FormatYarnNumbers(std::uint32_t mask, bool badPin,
                          const std::function<int(int carrier)>& number);

// What the simulation window shows of the replayed lines, without the
// window: the label column and the two needle beds of every visible line,
// the latest line at the top, how they scroll, what a point hits, and the
// line pictures prepared ahead. Only the needles around the view are drawn,
// so a wide machine costs no more than a narrow one.
class SimulateDisplay {
public:
    // The colour of carrier n (1 to 8), and its yarn colour number.
    using CarrierColour = std::function<QRgb(int carrier)>;
    using CarrierNumber = std::function<int(int carrier)>;

    // Lines prepared ahead are kept this far below and above the view.
    static constexpr int CacheBelow = 20;
    static constexpr int CacheAbove = 21;
    static constexpr int CacheTries = 20;

    SimulateDisplay(std::span<const tagSimulateKnitLine> lines, int needleCount, int patWidth,
                    CarrierColour colour, CarrierNumber number);
    ~SimulateDisplay();

    // Reads the options anew and remakes the pictures drawn with them;
    // every picture prepared ahead is dropped. The caller redraws.
    void LoadOptions();
    const tagSimulateOptions& Options() const { return m_options; }
    const SimulatePictureSets& Pictures() const { return m_pictures; }
    const SimulateMetrics& Metrics() const { return m_painter->Metrics(); }
    const SimulateGeometry& Geometry() const { return m_painter->Geometry(); }
    std::span<const tagSimulateKnitLine> Lines() const { return m_lines; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }

    // The size of the drawing area.
    void SetFrameSize(QSize size) { m_frame = size; }
    QSize FrameSize() const { return m_frame; }
    // Counts the lines and needles that fit; with `reset` the view goes to
    // the first line and pattern column 0. Nothing for a frame too small.
    void UpdateScrollRanges(bool reset);
    int VisibleLines() const { return m_visibleLines; }
    int VisibleNeedles() const { return m_visibleNeedles; }
    // The vertical bar runs from the latest lines (0) to the first ones.
    int LineScrollMaximum() const;
    int LineScrollPosition() const { return LineScrollMaximum() - m_firstLine; }
    int NeedleScrollMaximum() const;

    int FirstLine() const { return m_firstLine; }
    int FirstNeedle() const { return m_firstNeedle; }
    int CurrentLine() const { return m_currentLine; }
    std::uint32_t SelectedStitch() const { return m_selectedStitch; }
    const tagSimulateKnitLine* Line(int index) const;

    // Draws the pictures anew: all of them for `delta` 0, else only the
    // rows that came into view when the first line moved by `delta`.
    void RedrawPictures(int delta);
    // Moves the view to vertical bar position `position` or to needle
    // `position`; false when nothing moved.
    bool ScrollLinesTo(int position);
    bool ScrollNeedlesTo(int position);
    // Makes line `index` current; false when it already was or is none.
    bool SelectLine(int index);
    // Selects the line and the stitch under `point`; false when it hits nothing.
    bool SelectAt(QPoint point);
    // The next line after the current one with a conflict (`conflicts`) or
    // a suspicious knit becomes current and is brought into view; false
    // when the view did not change.
    bool FindNextProblem(bool conflicts);
    // The first line of row `row` becomes current, keeping its place on
    // screen; false when no line has that row.
    bool GoToRow(int row);

    std::optional<SimulateHit> HitTest(QPoint point) const;
    // The tool tip over `point`; none when the tip is to be hidden.
    std::optional<QString> TipText(QPoint point) const;

    // One step of preparing pictures ahead: draws the margins beside the
    // view that a first picture left out, or else drops the pictures far
    // from the view or drawn at another size and draws at most one missing line.
    void FillCache();
    const std::vector<tagSimulateRowBitmap>& Cache() const { return m_cache; }
    // Rows the last redraw drew or took from the cache.
    int RowsDrawn() const { return m_rowsDrawn; }
    // The bytes of every picture the display holds.
    std::size_t PictureBytes() const;

    // Paints the drawing area: labels, needles and the selected stitch's outline.
    void Paint(QPainter& painter) const;

private:
    int LineHeight() const { return m_painter->LineHeight(); }
    // The line shown in picture row `row` (0 at the top).
    int LineOfRow(int row) const { return m_firstLine + m_visibleLines - row; }
    int NeedleAreaWidth() const;
    // The full-width pixel column shown at the needle area's left edge.
    int ViewLeft() const;
    // Moves the drawn part of the lines when the view left it; true when it
    // moved. For a first picture the drawn part is the view alone.
    bool FollowView();
    // The needle columns drawn beside the view on each side.
    int Margin() const;
    // The drawn part: the view and `margin` columns on each side.
    void PlaceWindow(int margin);
    // Draws the lines again with the margins a first picture left out;
    // false when there was nothing to do.
    bool DrawMargins();
    void DrawLabels(int delta);
    void DrawNeedles(int delta);
    // Calls `keep` (row, line) for each row that a scroll by `delta` takes
    // out of view; the first line has already moved.
    template <typename Keep>
    void ForLeavingRows(int delta, int rows, Keep&& keep) const;
    void KeepPicture(int line, std::unique_ptr<QImage> picture);
    const QImage* CachedLabel(int line) const;
    void DrawLabelRow(int row);
    // False when the row's pixels depend on where the drawn part ends.
    bool DrawNeedleRow(int row);
    void DropCache();
    bool CacheLine(int line);
    const tagSimulateRowBitmap* Cached(int line) const;
    void PaintSelectedStitch(QPainter& painter) const;
    // The picture row shown at the frame's top: pictures are anchored at
    // the frame's bottom.
    int PictureOffset() const;

    std::span<const tagSimulateKnitLine> m_lines;
    int m_needleCount;
    int m_patWidth;
    CarrierColour m_colour;
    CarrierNumber m_number;
    tagSimulateOptions m_options;
    SimulatePictureSets m_pictures;
    std::unique_ptr<SimulateLinePainter> m_painter;
    QSize m_frame;
    int m_firstLine = 0;
    int m_firstNeedle = 0;
    int m_currentLine = 0;
    int m_visibleLines = 0;
    int m_visibleNeedles = 0;
    std::uint32_t m_selectedStitch = 0;
    PixelWindow m_window;
    bool m_narrow = false;  // the drawn part is the view alone, without its margins
    bool m_topUndrawn = false;  // the needles' top row, out of the frame, is not drawn yet
    LineRing m_labels;
    LineRing m_needles;
    std::vector<tagSimulateRowBitmap> m_cache;
    // The label of a line as drawn, current or not, while it is near the view.
    struct LabelPicture {
        int line = 0;
        int iconSize = 0;
        bool current = false;
        QImage picture;
    };
    std::vector<LabelPicture> m_labelCache;
    int m_rowsDrawn = 0;
};

}  // namespace velmar
