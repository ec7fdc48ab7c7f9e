/*
 * Draws one simulated line into a picture, and the label that stands beside it. DrawLine copies a
 * ready ground for the line's kind and pixel window, then lays the racking fill, loops, transfers,
 * links and marks over it in that order, reading only the needles that can reach the window. KeyOf
 * gathers the same inputs so that a finished picture can be recognised. Grounds, fitted font sizes
 * and shaped texts are kept in memos shared across the process, while icon stamps are kept by each
 * painter. DrawLabel writes the system, racking and row numbers in two rows with a direction
 * arrow.
 */
#include "flatmachine/simulation/SimulateLinePainter.h"

#include "flatmachine/simulation/LinePixels.h"
#include "flatmachine/simulation/ProcessMemo.h"
#include "flatmachine/simulation/TextStamp.h"
#include "language/LanguageHelper.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <optional>

namespace velmar {

namespace {

// A racked bed stands at most this many positions off the fixed bed.
constexpr int kRackReach = 34;

// The index (0 to 7) of the lowest carrier of `mask`; -1 for none.
int FirstCarrier(std::uint32_t mask) {
    // Bits from SimulateCarriers up are ignored; mask 0b0110 gives 1.
    for (int c = 0; c < SimulateCarriers; ++c) {
        if ((mask >> c & 1u) != 0) {
            return c;
        }
    }
    return -1;
}

// The point size of the labels: the tools' font's, made smaller where a
// label's upper row (system, racking, back PAT row) would not fit the column
// or "Line:" would run into the direction arrow.
qreal FittingPointSize(QFont font, const SimulateMetrics& metrics, const QString& systemText,
                       const QString& lineText, const QString& backPatText,
                       const QString& frontPatText) {
    const int width = metrics.LabelWidth;
    // Room for a blank and four digits, whatever the line's real number is.
    const QString number = u" 9999"_qs;
    // Repeats the columns of DrawLabel: a margin of 2 and gaps of 4 in the upper row, the line
    // number in the left half short of the arrow, the front PAT row in the right half. "L31*" has
    // the largest rack distance. A change to the label's columns has to be made here too.
    const auto fits = [&](const QFont& candidate) {
        const QFontMetrics measure(candidate);
        const auto w = [&measure](const QString& text) { return measure.horizontalAdvance(text); };
        const int upper = 2 + w(systemText) + 4 + w(u"L31*"_qs) + 4 + w(backPatText + number);
        return upper <= width && 2 + w(lineText + number) + 4 <= width / 2 - metrics.YarnIconSize &&
               width / 2 + 2 + w(frontPatText + number) <= width;
    };
    constexpr double kSmallest = 4;
    // Goes down by half a point and stops at 4 even if the texts still do not fit. A font sized in
    // pixels reports a point size of -1, so the loop does not start.
    while (!fits(font) && font.pointSizeF() > kSmallest) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font.pointSizeF();
}

// The fitting measures several texts at every size it tries, and its answer
// depends on nothing else: it is worked out once a process.
QFont FittedLabelFont(QFont font, const SimulateMetrics& metrics, const QString& lineText,
                      const QString& backPatText, const QString& frontPatText) {
    static ProcessMemo<QString, qreal> fitted;
    // One name is measured for all systems, so the size does not change from line to line.
    const QString systemText = Translated(u"System Three");
    // Every input of the fitting is in the key, the translated texts included, so another language
    // or icon size gets a fitting of its own.
    const QString key = QStringList{font.key(),
                                    QString::number(metrics.LabelWidth),
                                    QString::number(metrics.YarnIconSize),
                                    systemText,
                                    lineText,
                                    backPatText,
                                    frontPatText}
                            .join(u'\n');
    const qreal size = fitted.Get(key, [&] {
        return FittingPointSize(font, metrics, systemText, lineText, backPatText, frontPatText);
    });
    // A pixel-sized font comes back with the same -1 and is left alone; -1 is no size that could
    // be set.
    if (size != font.pointSizeF()) {
        font.setPointSizeF(size);
    }
    return font;
}

// What a pen draws a ground's rules and ticks with.
struct PenDrawing {
    QRgb colour = 0;
    qreal width = 0;
    int style = 0;
    int cap = 0;
    int brush = 0;

    explicit PenDrawing(const QPen& pen)
        : colour(pen.color().rgba()),
          width(pen.widthF()),
          style(pen.style()),
          cap(pen.capStyle()),
          brush(pen.brush().style()) {}
    // The memo compares grounds through this; the defaulted form takes in every field, including
    // one added later.
    auto operator<=>(const PenDrawing&) const = default;
};

// Everything a line's ground is drawn from.
struct GroundDrawing {
    GroundKind kind = GroundKind::Empty;
    int first = 0;
    int width = 0;
    int height = 0;
    QRgb background = 0;
    PenDrawing grey;
    PenDrawing sienna;
    int needleWidth = 0;
    int bedHeight = 0;
    int frontRocking = 0;
    int needleCount = 0;

    auto operator<=>(const GroundDrawing&) const = default;
};

}  // namespace

// The members build on one another: the metrics feed the geometry and the link, the captions feed
// the fitted font, and the font feeds the text height and the number texts. The class has to
// declare them in that order, since C++ initialises by declaration. options.Tools is dereferenced
// here and must be set.
SimulateLinePainter::SimulateLinePainter(const tagSimulateOptions& options,
                                         const SimulatePictureSets& pictures, int needleCount)
    : m_options(options),
      m_tools(*options.Tools),
      m_pictures(pictures),
      m_metrics(MetricsOf(options.IconSize)),
      m_geometry{.NeedleWidth = m_metrics.NeedleWidth,
                 .BedHeight = m_metrics.BedHeight,
                 .FrontRocking = options.FrontRocking},
      m_link{.LoopInset = m_metrics.LoopInset, .BedGap = m_metrics.BedGap},
      m_needleCount(needleCount),
      m_lineText(Translated(u"Line:")),
      m_backPatText(Translated(u"Back Pat")),
      m_frontPatText(Translated(u"Front Pat")),
      m_labelFont(
          FittedLabelFont(m_tools.TextFont, m_metrics, m_lineText, m_backPatText, m_frontPatText)),
      m_labelFontKey(m_labelFont.key()),
      m_textHeight(QFontMetrics(m_labelFont).height()),
      m_lineNumbers(m_labelFont, m_lineText),
      m_backPatNumbers(m_labelFont, m_backPatText),
      m_frontPatNumbers(m_labelFont, m_frontPatText) {}

// The cache goes by the icon's address, so the icons must stay in place and unchanged while the
// painter is in use. DrawMarks holds one stamp while others may be added, so m_stamps needs
// references that survive an insertion.
const IconStamp& SimulateLinePainter::StampOf(const QImage& icon) const {
    auto found = m_stamps.find(&icon);
    if (found == m_stamps.end()) {
        found = m_stamps.emplace(&icon, IconStamp(icon)).first;
    }
    return found->second;
}

QString SimulateLinePainter::GetSystemName(int system) {
    switch (system) {
        case 2:
            return Translated(u"System Two");
        case 3:
            return Translated(u"System Three");
        case 4:
            return Translated(u"System Four");
        // Any number outside 2 to 4, 0 included, is shown as the first system.
        default:
            return Translated(u"System One");
    }
}

// Returns true when neither the ground nor the line's own drawing reported using a painter. A null
// line gets the empty ground and nothing else. The order of the steps is the stacking order: marks
// end up over links, and links over loops.
bool SimulateLinePainter::DrawLine(QImage& picture, int top, const tagSimulateKnitLine* line,
                                   PixelWindow window, int patWidth) const {
    const LineGround& ground = GroundOf(line == nullptr        ? GroundKind::Empty
                                        : line->IsQuarterOne() ? GroundKind::Facing
                                                               : GroundKind::Plain,
                                        window);
    ground.CopyInto(picture, top);
    if (line == nullptr) {
        return !ground.UsedPainter();
    }
    LinePixels pixels(picture, top, LineHeight(), window);
    DrawRackingFill(pixels, *line, patWidth);
    const Positions drawn = PositionsIn(window);
    const int reach = line->LinkReach();
    ShownLine shown{.line = *line,
                    .cells = m_geometry.CellsOf(*line),
                    .needles = NeedlesRead(*line, drawn),
                    .from = drawn.from,
                    .to = 0};
    // PositionsIn does not know the line's needle count, so its end is cut here before At is used
    // on it.
    shown.to = std::min(drawn.to, shown.needles.count);
    DrawLoops(pixels, shown);
    DrawTransfers(pixels, shown);
    // A link can cross the window from a position outside the drawn range, so the links start up
    // to one reach further out on both sides.
    DrawLinks(pixels, shown, std::max(0, drawn.from - reach),
              std::min(drawn.to + reach, shown.needles.count), window);
    DrawMarks(pixels, shown);
    return !ground.UsedPainter() && !pixels.UsedPainter();
}

SimulateLinePainter::Positions SimulateLinePainter::PositionsIn(PixelWindow window) const {
    // With needles 16 wide, a window from pixel 800 to 1120 gives positions from 50 - 34 = 16 to
    // 70 + 34 = 104. The start is kept at 0 or above; the end may lie past the last needle.
    const int w = m_geometry.NeedleWidth;
    return {.from = std::max(0, window.first / w - kRackReach),
            .to = window.end() / w + kRackReach};
}

// Only positions within a racking's reach of the window draw into it, and
// only links from within a link's reach of those can cross it; the needles
// read are those and the ones their links name.
LineNeedles SimulateLinePainter::NeedlesRead(const tagSimulateKnitLine& line,
                                             Positions drawn) const {
    // With positions 16 to 104 and a reach of 3, links are drawn from 13 to 107 and may name
    // needles from 10 to 110, hence twice the reach. Without the second part, GetLinkSegment would
    // ask for a needle that is not held.
    const int reach = line.LinkReach();
    return line.Needles(drawn.from - 2 * reach, drawn.to + 2 * reach);
}

// Equal keys have to mean equal pictures, so whatever DrawLine comes to read from a line must be
// added here. The row enters only as odd or even, because the stop marks use nothing more of it;
// two lines with different row numbers can then share a picture. The label's values are left out,
// as DrawLine does not draw them.
LinePictureKey SimulateLinePainter::KeyOf(const tagSimulateKnitLine* line, PixelWindow window,
                                          int patWidth) const {
    if (line == nullptr) {
        return {window, patWidth, {}, {}};
    }
    const LinePictureKey::Line shown{.shown = true,
                                     .racking = line->Racking,
                                     .flags = line->LineFlags,
                                     .odd = line->Row % 2 == 1,
                                     .endStop = line->EndStop,
                                     .linkReach = line->LinkReach()};
    return {window, patWidth, shown, NeedlesRead(*line, PositionsIn(window))};
}

// Looks first among this painter's grounds, then in the process memo, and draws only when both
// have none. The reference points into m_grounds, so it is to be used before the next call, which
// may add or erase grounds.
const LineGround& SimulateLinePainter::GroundOf(GroundKind kind, PixelWindow window) const {
    const auto found = std::find_if(m_grounds.begin(), m_grounds.end(), [&](const auto& ground) {
        return ground.Kind() == kind && ground.Window() == window;
    });
    if (found != m_grounds.end()) {
        return *found;
    }
    // A line is drawn with one window at a time: the grounds of another go.
    std::erase_if(m_grounds, [&](const auto& ground) { return ground.Window() != window; });
    // Every first picture of a window of one size draws the same grounds:
    // they are drawn once a process and shared.
    static ProcessMemo<GroundDrawing, LineGround> drawn;
    // The key of the shared memo. A setting that DrawGround or DrawTicks reads but that is missing
    // here would let one painter get a ground drawn with another's settings.
    const GroundDrawing drawing{.kind = kind,
                                .first = window.first,
                                .width = window.width,
                                .height = LineHeight(),
                                .background = m_options.BackgroundColor,
                                .grey = PenDrawing(m_tools.GreyPen),
                                .sienna = PenDrawing(m_tools.SiennaPen),
                                .needleWidth = m_geometry.NeedleWidth,
                                .bedHeight = m_geometry.BedHeight,
                                .frontRocking = m_geometry.FrontRocking,
                                .needleCount = m_needleCount};
    return m_grounds.emplace_back(drawn.Get(drawing, [&] {
        return LineGround(kind, window, LineHeight(),
                          [&](LinePixels& pixels) { DrawGround(pixels, kind, window); });
    }));
}

void SimulateLinePainter::DrawGround(LinePixels& pixels, GroundKind kind,
                                     PixelWindow window) const {
    const int height = LineHeight();
    pixels.Fill(QRect(window.first, 0, window.width, height),
                QBrush(QColor(m_options.BackgroundColor)));
    // The last pixel row of the line; the rule between the beds lies on the last row of the upper
    // bed. With a bed height of 30 they are rows 59 and 29.
    pixels.Line(QLine(window.first, height - 1, window.end(), height - 1), m_tools.GreyPen);
    if (kind == GroundKind::Empty) {
        return;
    }
    pixels.Line(
        QLine(window.first, m_geometry.BedHeight - 1, window.end(), m_geometry.BedHeight - 1),
        m_tools.SiennaPen);
    DrawTicks(pixels, kind == GroundKind::Facing, window);
}

void SimulateLinePainter::DrawTicks(LinePixels& pixels, bool facing, PixelWindow window) const {
    const int w = m_geometry.NeedleWidth;
    const int bed = m_geometry.BedHeight;
    // Stops one pixel short of the grey rule so that the ticks do not cross it.
    const int bottom = LineHeight() - 2;
    // One position more on each side, so that ticks at the window's edges are not lost through the
    // rounding of the division.
    const int from = std::max(0, window.first / w - 1);
    const int to = std::min(m_needleCount, window.end() / w + 1);
    if (facing) {
        // Facing beds share their cell borders, so one tick runs through both. It starts at 1
        // because position 0 would put a tick on the picture's left edge.
        for (int p = std::max(from, 1); p <= to; ++p) {
            pixels.Line(QLine(p * w, 0, p * w, bottom), m_tools.SiennaPen);
        }
        return;
    }
    // Each position's first tick half a needle in, its second a whole one.
    const bool backFirst = m_geometry.FrontRocking == 0;
    for (int p = from; p <= to; ++p) {
        // At width 16, position 3 has its ticks at 56 and 64.
        const int first = p * w + w / 2;
        const int second = (p + 1) * w;
        pixels.Line(QLine(first, backFirst ? 0 : bed, first, backFirst ? bed - 1 : bottom),
                    m_tools.SiennaPen);
        pixels.Line(QLine(second, backFirst ? bed : 0, second, backFirst ? bottom : bed - 1),
                    m_tools.SiennaPen);
    }
}

std::size_t SimulateLinePainter::Bytes() const {
    // Counts the grounds only, not the icon stamps.
    std::size_t bytes = 0;
    for (const LineGround& ground : m_grounds) {
        bytes += ground.Bytes();
    }
    return bytes;
}

// Fills the cells that the moving bed has left at one end of the pattern, one block for each
// position of rack distance. A front bed racked right leaves its first columns, racked left its
// last ones; for a moving back bed the sides are swapped.
void SimulateLinePainter::DrawRackingFill(LinePixels& pixels, const tagSimulateKnitLine& line,
                                          int patWidth) const {
    const int d = line.GetRackDistance();
    if (d == 0) {
        return;
    }
    const int w = m_geometry.NeedleWidth;
    const bool left = line.IsRackLeft() == 1;
    const bool facing = line.IsQuarterOne();
    const bool frontMoves = m_geometry.FrontRocking != 0;
    // From the cell of pattern column 0.
    int x = 17 * w + 1;
    if (!facing) {
        x += frontMoves ? -w / 2 : w / 2;
    }
    if (!frontMoves) {
        x += !left ? (patWidth - d) * w : facing ? w : 0;
    } else if (left) {
        // With width 16, a pattern of 100 columns, the beds not facing and the front bed racked
        // left by 2, x goes from 265 to 265 + 98 * 16 = 1833, and the blocks start at 1833 and
        // 1849. Racked right, they start at 265 and 281.
        x += (patWidth - d) * w - (facing ? w : 0);
    }
    const int y = frontMoves ? m_geometry.BedHeight : 0;
    for (int k = 0; k < d; ++k) {
        // One pixel less each way leaves the ticks and the bed's rule visible.
        pixels.Fill(QRect(x + k * w, y, w - 1, m_geometry.BedHeight - 1), m_tools.RackingBrush);
    }
}

// The first match wins: an added loop, an overlap, a tuck without yarn, a received loop, then an
// old loop, the carrier's colour and at last the plain icon. An empty bed skips the first four
// whatever its flags say. The code indexes the icon sets, so the caller has to keep it within
// them.
const QImage& SimulateLinePainter::LoopIcon(const tagSimulateNeedle& needle, int bed,
                                            int code) const {
    const bool back = bed != 0;
    const auto k = static_cast<std::size_t>(code);
    const SimulatePictureSets& p = m_pictures;
    const std::size_t half = back ? 1 : 0;
    if (code != LoopEmpty) {
        if (needle.TestFlag(back ? FlagAddedBack : FlagAddedFront)) {
            return p.AddedIcons[half];
        }
        if (needle.TestFlag(back ? FlagOverlapBack : FlagOverlapFront)) {
            return p.OverlapIcons[half];
        }
        if (needle.TestFlag(back ? FlagTuckNoYarnBack : FlagTuckNoYarnFront)) {
            return p.PressureIcons[half];
        }
        // The back bed receives in a transfer from the front, and the front bed in one from the
        // back, so each side tests the flags of the opposite source.
        if (back ? needle.TestAnyFlag({FlagTransferSourceFront, FlagTransferToBack})
                 : needle.TestAnyFlag({FlagTransferToFront, FlagTransferSourceBack})) {
            return p.ReceivedIcons[half];
        }
    }
    if (needle.HasOldLoop(bed)) {
        // With old loops hidden, each of them shows the icon at index 0 instead of the one for its
        // code.
        const std::size_t old = m_options.DisplayOld != 0 ? k : 0;
        return back ? p.BackOldLoopIcons[old] : p.FrontOldLoopIcons[old];
    }
    // A needle with several yarns takes the colour of the lowest carrier; one without yarn goes on
    // to the plain icons.
    if (const int carrier = FirstCarrier(needle.Yarns); m_options.YarnColor != 0 && carrier >= 0) {
        const auto c = static_cast<std::size_t>(carrier);
        return back ? p.BackCarrierLoopIcons[c][k] : p.FrontCarrierLoopIcons[c][k];
    }
    return back ? p.BackLoopIcons[k] : p.FrontLoopIcons[k];
}

// Loop icons fill their own cells and never overlap a neighbour's, so one
// pass draws them in any order.
void SimulateLinePainter::DrawLoops(LinePixels& pixels, const ShownLine& shown) const {
    for (int p = shown.from; p < shown.to; ++p) {
        const tagSimulateNeedle& needle = shown.needles.At(p);
        for (const int bed : {1, 0}) {
            const int code = needle.GetLoop(bed);
            // A code above this has no icon, and LoopIcon would use it as an index.
            if (code > LoopKnitNoYarn) {
                continue;
            }
            const bool back = bed != 0;
            pixels.Stamp(QPoint(shown.cells.X(p, back ? SideBack : SideFront),
                                back ? 1 : m_geometry.BedHeight + 1),
                         StampOf(LoopIcon(needle, bed, code)));
        }
    }
}

void SimulateLinePainter::DrawTransfers(LinePixels& pixels, const ShownLine& shown) const {
    // The icon index below goes up to 3, so a shorter set draws no transfers at all.
    if (!shown.line.TestLineFlag(LineTransferred) || m_pictures.TransferIcons.size() < 4) {
        return;
    }
    const bool facing = shown.line.IsQuarterOne();
    for (int p = shown.from; p < shown.to; ++p) {
        const tagSimulateNeedle& needle = shown.needles.At(p);
        if (!needle.TestAnyFlag({FlagTransferSourceFront, FlagTransferToFront})) {
            continue;
        }
        const bool toFront = needle.TestFlag(FlagTransferToFront);
        // Index 0 is to the back and 1 to the front for facing beds; 2 and 3 are the same for beds
        // half a needle apart. A transfer to the front on such beds takes 1 + 2 = 3.
        const std::size_t icon = (toFront ? 1u : 0u) + (facing ? 0u : 2u);
        pixels.Stamp(QPoint(shown.cells.X(p, SideFront), m_geometry.BedHeight / 2),
                     StampOf(m_pictures.TransferIcons[icon]));
    }
}

void SimulateLinePainter::DrawLinks(LinePixels& pixels, const ShownLine& shown, int from, int to,
                                    PixelWindow window) const {
    const bool displayOld = m_options.DisplayOld != 0;
    // Draws the links of either the old or the new loops. The old ones go first, so the new ones
    // cover them where they cross.
    const auto drawPass = [&](bool old) {
        for (int p = from; p < to; ++p) {
            const tagSimulateNeedle& needle = shown.needles.At(p);
            // Carrier colours are for new loops only; an old one keeps its own pen whatever yarn
            // the needle holds.
            const int carrier = !old && m_options.YarnColor != 0 ? FirstCarrier(needle.Yarns) : -1;
            const QPen& pen = old ? m_tools.OldLoopPen
                              : carrier >= 0
                                  ? m_tools.CarrierPens[static_cast<std::size_t>(carrier)]
                                  : m_tools.NewLoopPen;
            for (const int bed : {1, 0}) {
                // Each bed's loop belongs to exactly one pass. When old loops are not displayed
                // the first pass is left out, and with it the links that start on them.
                if (needle.HasOldLoop(bed) != old) {
                    continue;
                }
                const std::optional<QLine> segment = GetLinkSegment(
                    m_geometry, m_link, shown.cells, shown.needles, bed, p, displayOld);
                // A link may run either way, so its ends are sorted before they are held against
                // the window.
                if (segment && window.Overlaps(std::min(segment->x1(), segment->x2()),
                                               std::max(segment->x1(), segment->x2()))) {
                    pixels.Line(*segment, pen);
                }
            }
        }
    };
    if (displayOld) {
        drawPass(true);
    }
    drawPass(false);
}

void SimulateLinePainter::DrawMarks(LinePixels& pixels, const ShownLine& shown) const {
    const int w = m_geometry.NeedleWidth;
    const int bed = m_geometry.BedHeight;
    const int gap = m_metrics.BedGap;
    const int mark = m_metrics.MarkSize;
    // Without a conflict picture the pointer stays null, and the loop still draws the kicks and
    // stop marks.
    const IconStamp* conflict =
        m_pictures.ConflictMarks.empty() ? nullptr : &StampOf(m_pictures.ConflictMarks.front());
    for (int p = shown.from; p < shown.to; ++p) {
        const tagSimulateNeedle& needle = shown.needles.At(p);
        const int front = shown.cells.X(p, SideFront);
        const int back = shown.cells.X(p, SideBack);
        if (needle.TestFlag(FlagKickFront)) {
            // The kicks lie one pixel row above the height where links end on that bed: with a bed
            // height of 30 and a gap of 8, row 37 for the front and row 21 for the back.
            pixels.Outline(QRect(front - 1, bed + gap - 1, w, 1), m_tools.KickPen);
        }
        if (needle.TestFlag(FlagKickBack)) {
            pixels.Outline(QRect(back - 1, bed - gap - 1, w, 1), m_tools.KickPen);
        }
        DrawStopMarks(pixels, shown, needle, p);
        if (conflict == nullptr) {
            continue;
        }
        // Centres the mark in the needle; the 1 is taken off because cells start one pixel in. For
        // a needle of 16 and a mark of 8 this is 3.
        const int markX = (w - mark) / 2 - 1;
        if (needle.TestAnyFlag({FlagSuspiciousFront, FlagYarnConflictFront, FlagBadPin,
                                FlagTransferConflictFront, FlagAllKnitConflictFront, FlagFall})) {
            // The marks of both beds sit across the border between the beds, each at its own bed's
            // x.
            pixels.Stamp(QPoint(front + markX, bed - mark / 2), *conflict);
        }
        if (needle.TestAnyFlag({FlagSuspiciousBack, FlagYarnConflictBack, FlagBadPinOnOldLoop,
                                FlagTransferConflictBack, FlagAllKnitConflictBack})) {
            pixels.Stamp(QPoint(back + markX, bed - mark / 2), *conflict);
        }
    }
}

void SimulateLinePainter::DrawStopMarks(LinePixels& pixels, const ShownLine& shown,
                                        const tagSimulateNeedle& needle, int position) const {
    const tagSimulateKnitLine& line = shown.line;
    const int w = m_geometry.NeedleWidth;
    const int size = m_metrics.StopIconSize;
    // Centred in the front cell's needle width, which starts one pixel before the cell.
    const int x = shown.cells.X(position, SideFront) - 1 + (w - size) / 2;
    const bool odd = line.Row % 2 == 1;
    const bool start = needle.TestFlag(FlagYarnStart);
    const bool end = needle.TestFlag(FlagYarnEnd);
    if (start || end) {
        // Past the run's end: to the right of a start point on a downward
        // pass, and of an end point on an upward one.
        const int step = start != odd ? w : -w;
        int markX = x + step;
        // Further carriers are set side by side away from the needle, with one pixel between the
        // icons.
        const int markStep = step > 0 ? size + 1 : -(size + 1);
        for (int c = 0; c < SimulateCarriers; ++c) {
            if ((needle.Yarns >> c & 1u) != 0) {
                pixels.Stamp(
                    QPoint(markX, m_geometry.BedHeight - m_metrics.MarkSize / 2),
                    StampOf(m_pictures.StopMarks.At(static_cast<std::size_t>((end ? 8 : 0) + c))));
                markX += markStep;
            }
        }
    }
    if (m_options.DisplayYarnStop == 0) {
        return;
    }
    int markX = x;
    for (int c = 0; c < SimulateCarriers; ++c) {
        // A carrier that rests here is marked only if this needle does not hold its yarn. A
        // carrier without a position has NoPosition, -100, which no drawn position can equal.
        if (line.EndStop[static_cast<std::size_t>(c)] == position &&
            (needle.Yarns >> c & 1u) == 0) {
            pixels.Stamp(QPoint(markX, m_geometry.BedHeight - size / 2),
                         StampOf(m_pictures.StopMarks.At(static_cast<std::size_t>(16 + c))));
            // Several carriers resting at one needle spread to the right on odd rows and to the
            // left on even ones.
            markX += odd ? size + 1 : -(size + 1);
        }
    }
}

// Shapes a text once for each font and keeps the result for the whole process, with the font's key
// in the memo key because painters can differ in size. DrawLabel holds two results at a time, so a
// reference has to survive the next Get.
const SimulateLinePainter::ShapedText& SimulateLinePainter::Shaped(const QString& text) const {
    static ProcessMemo<std::pair<QString, QString>, ShapedText> shaped;
    return shaped.Get({m_labelFontKey, text}, [&] {
        QTextLayout layout(text, m_labelFont);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return ShapedText{QFontMetrics(m_labelFont).horizontalAdvance(text), layout.glyphRuns()};
    });
}

void SimulateLinePainter::DrawLabel(QImage& picture, int top, const tagSimulateKnitLine* line,
                                    bool current) const {
    const int width = m_metrics.LabelWidth;
    const int height = LineHeight();
    {
        // The inner block ends this LinePixels before a painter can be opened on the picture, as
        // Qt allows a device only one active painter at a time.
        LinePixels pixels(picture, top, height, PixelWindow{.first = 0, .width = width});
        pixels.Fill(QRect(0, 0, width, height),
                    current ? m_tools.WhiteBrush : QBrush(QColor(m_options.GridColor)));
        pixels.Line(QLine(0, height - 1, width, height - 1), m_tools.BlackPen);
    }
    // An empty row keeps the fill and the bottom rule but has no texts.
    if (line == nullptr) {
        return;
    }
    // The texts are not clipped to the row: a font too tall for a small
    // row draws into its neighbours, as it always has.
    std::optional<QPainter> painter;
    // The painter is opened at the first use that needs it and then kept. It is moved down to the
    // row, so what it draws uses coordinates inside the row.
    const auto opened = [&]() -> QPainter& {
        if (!painter) {
            painter.emplace(&picture);
            painter->translate(0, top);
        }
        return *painter;
    };
    // The texts are stamped where they fall on the row's fill alone.
    const QRgb fill = reinterpret_cast<const QRgb*>(picture.constScanLine(top))[0];
    StampedText text(picture, {0, top}, fill, opened);
    const auto draw = [&](QPointF at, const QList<QGlyphRun>& runs, const QPen& pen) {
        for (const QGlyphRun& run : runs) {
            text.DrawRun(at, run, pen);
        }
    };
    const int t = m_textHeight;
    // Equal gaps above, between and below the two text rows: height 60 and text height 15 give a
    // gap of 10 and rows at 10 and 35. Texts too tall for the row make the gap negative, and the
    // upper one starts above the row.
    const int gap = (height - 2 * t) / 3;
    const int upper = gap;
    const int lower = 2 * gap + t;
    const qreal ascent = QFontMetricsF(m_labelFont).ascent();
    // A line's numbers are its own, but their digits are those of every number.
    const auto number = [&](int x, int y, const NumberText& numbers, unsigned n) {
        // The number texts are placed by their baseline, hence the ascent; the shaped texts above
        // them are placed by their top.
        const QPointF at(x, y + ascent);
        draw(at, numbers.PrefixRuns(), m_tools.BlackPen);
        for (const QGlyphRun& run : numbers.NumberRuns(n)) {
            text.DrawGlyphs(at, run, m_tools.BlackPen);
        }
    };
    // Each text of the upper row starts at its column, or past the text before it.
    const ShapedText& system = Shaped(GetSystemName(line->System));
    const ShapedText& racking = Shaped(line->GetRackingText());
    // With a width of 200, a system name of 70 pushes the racking from 60 to 76, and a racking
    // text of 25 then pushes the back PAT row from 102 to 105.
    const int rackingX = std::max(width * 3 / 10, 2 + system.width + 4);
    const int patX = std::max(width / 2 + 2, rackingX + racking.width + 4);
    draw(QPointF(2, upper), system.runs, m_tools.BlackPen);
    draw(QPointF(rackingX, upper), racking.runs,
         QPen(line->TestLineFlag(LineTransferred) ? m_tools.RedBrush : m_tools.BlackBrush, 1));
    number(2, lower, m_lineNumbers, line->Row);
    // A PAT row of 0 counts as none and is not written.
    if (line->BackPatRow != 0) {
        number(patX, upper, m_backPatNumbers, line->BackPatRow);
    }
    if (line->FrontPatRow != 0) {
        number(width / 2 + 2, lower, m_frontPatNumbers, line->FrontPatRow);
    }
    // Both arrows are needed, as odd rows take the second and even rows the first.
    if (m_pictures.DirectionArrows.size() == 2) {
        // Centred, but below the upper row's texts where the row is low.
        const int size = m_metrics.YarnIconSize;
        // With height 60, size 16 and upper texts ending at 25, the centre of 22 moves down to 25;
        // the outer limit of 43 comes last and keeps the arrow above the bottom rule.
        const int y = std::min(std::max((height - size) / 2, upper + t), height - size - 1);
        const QPoint at(width / 2 - size, std::max(0, y));
        const IconStamp& arrow = StampOf(m_pictures.DirectionArrows[line->Row % 2 == 1 ? 1 : 0]);
        if (arrow.IsPlain()) {
            // This writes to the picture itself and so adds the row's top; the painter in the
            // other branch is already moved there.
            arrow.Draw(picture.bits(), picture.bytesPerLine(), at + QPoint(0, top), picture.rect());
        } else {
            opened().drawImage(at, arrow.Image());
        }
    }
}

}  // namespace velmar
