#pragma once

#include "flatmachine/simulation/IconStamp.h"
#include "flatmachine/simulation/LineGround.h"
#include "flatmachine/simulation/LinePictureKey.h"
#include "flatmachine/simulation/NumberText.h"
#include "flatmachine/simulation/PixelWindow.h"
#include "flatmachine/simulation/SimulateGeometry.h"
#include "flatmachine/simulation/SimulateOptions.h"
#include "flatmachine/simulation/SimulatePictures.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <unordered_map>
#include <vector>

class QPainter;

namespace velmar {

class LinePixels;

// Draws what one line shows: the two beds with their loops, transfers, yarn
// links and marks, and the line's label. Everything it draws with comes from
// the options, their drawing tools and the picture sets it is given, which
// must outlive it.
class SimulateLinePainter {
public:
    SimulateLinePainter(const tagSimulateOptions& options, const SimulatePictureSets& pictures,
                        int needleCount);

    const SimulateGeometry& Geometry() const { return m_geometry; }
    const SimulateMetrics& Metrics() const { return m_metrics; }
    int LineHeight() const { return m_geometry.LineHeight(); }
    // The width of a full line picture.
    int FullWidth() const { return (m_needleCount + 1) * m_geometry.NeedleWidth; }

    // Draws `window` of the line picture of `line` (null: an empty row)
    // into the rows of `picture` (opaque, `window.width` wide) from `top`,
    // one line height of them. False when a painter drew part of it: its
    // pixels near the window's edges may then differ from a wider window's.
    bool DrawLine(QImage& picture, int top, const tagSimulateKnitLine* line, PixelWindow window,
                  int patWidth) const;

    // What DrawLine draws `line` (null: an empty row) from in `window`:
    // lines with equal keys draw the same pixels.
    LinePictureKey KeyOf(const tagSimulateKnitLine* line, PixelWindow window, int patWidth) const;

    // Draws the label of `line` (null: an empty row) into the rows of
    // `picture` (opaque, `LabelWidth` wide) from `top`, on white when it is
    // the current line.
    void DrawLabel(QImage& picture, int top, const tagSimulateKnitLine* line, bool current) const;

    // "System One" to "System Four"; any other number reads "System One".
    static QString GetSystemName(int system);

    // The bytes of the pictures the painter keeps.
    std::size_t Bytes() const;

private:
    // The ground of lines of `kind` in `window`, drawn the first time it is asked for.
    const LineGround& GroundOf(GroundKind kind, PixelWindow window) const;
    void DrawGround(LinePixels& pixels, GroundKind kind, PixelWindow window) const;
    void DrawTicks(LinePixels& pixels, bool facing, PixelWindow window) const;
    void DrawRackingFill(LinePixels& pixels, const tagSimulateKnitLine& line, int patWidth) const;
    // The positions [from, to) that can draw into a window.
    struct Positions {
        int from = 0;
        int to = 0;
    };
    Positions PositionsIn(PixelWindow window) const;
    // The needles a drawing of the positions reads.
    LineNeedles NeedlesRead(const tagSimulateKnitLine& line, Positions drawn) const;
    // A line as one drawing reads it: where its cells lie, and its
    // positions [from, to) that can draw into the window, among the needles
    // read for it.
    struct ShownLine {
        const tagSimulateKnitLine& line;
        LineCells cells;
        LineNeedles needles;
        int from = 0;
        int to = 0;
    };
    void DrawLoops(LinePixels& pixels, const ShownLine& shown) const;
    const QImage& LoopIcon(const tagSimulateNeedle& needle, int bed, int code) const;
    void DrawTransfers(LinePixels& pixels, const ShownLine& shown) const;
    // The links of positions [from, to) that cross the window.
    void DrawLinks(LinePixels& pixels, const ShownLine& shown, int from, int to,
                   PixelWindow window) const;
    void DrawMarks(LinePixels& pixels, const ShownLine& shown) const;
    void DrawStopMarks(LinePixels& pixels, const ShownLine& shown, const tagSimulateNeedle& needle,
                       int position) const;
    // The stamp of a picture of the sets, made the first time it is asked for.
    const IconStamp& StampOf(const QImage& icon) const;
    // A text of a label's upper row in the label font: its advance, and its
    // glyphs placed for a line whose top left is the origin.
    struct ShapedText {
        int width = 0;
        QList<QGlyphRun> runs;
    };
    // The few system names and rackings are each shaped once a process:
    // every label shows them, and shaping a text costs more than drawing it.
    const ShapedText& Shaped(const QString& text) const;

    const tagSimulateOptions& m_options;
    const SimulateTools& m_tools;
    const SimulatePictureSets& m_pictures;
    const SimulateMetrics& m_metrics;
    SimulateGeometry m_geometry;
    SimulateLinkMetrics m_link;
    int m_needleCount;
    // The label texts, translated once.
    QString m_lineText, m_backPatText, m_frontPatText;
    QFont m_labelFont;
    QString m_labelFontKey;
    int m_textHeight = 0;
    NumberText m_lineNumbers, m_backPatNumbers, m_frontPatNumbers;
    // The stamps of the pictures drawn so far: a line draws with a few of
    // the sets' many pictures.
    mutable std::unordered_map<const QImage*, IconStamp> m_stamps;
    mutable std::vector<LineGround> m_grounds;
};

}  // namespace velmar
