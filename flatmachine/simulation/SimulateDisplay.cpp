/*
 * Turns replayed knitting lines into a scrollable picture: a label column beside the two needle
 * beds of each visible line. UpdateScrollRanges derives the visible counts from the frame size,
 * then RedrawPictures fills two rings of row pictures, and Paint copies the shown part of them to
 * the screen. Scrolling changes the first line or needle and draws only what the rings and the
 * caches cannot supply. FillCache, called repeatedly, draws further lines ahead one at a time.
 * Lines count upwards from the bottom of the view while picture rows count downwards from its top,
 * so LineOfRow, HitTest and the painting code must agree on that reversal.
 */
#include "flatmachine/simulation/SimulateDisplay.h"

#include "flatmachine/simulation/SimulateConflicts.h"
#include "language/LanguageHelper.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace velmar {

namespace {

// The action of the loop of `bed`; none when nothing is to be told of it.
std::optional<QString> ActionText(const tagSimulateNeedle& needle, int bed) {
    // Bed 0 is the front bed; other values count as the back bed.
    const bool front = bed == 0;
    const int code = needle.GetLoop(bed);
    const bool moved = front ? needle.TestAnyFlag({FlagTransferSourceFront, FlagTransferToFront})
                             : needle.TestAnyFlag({FlagTransferToBack, FlagTransferSourceBack});
    // A transfer is tested before the old loop and the empty code, so a needle whose loop was
    // moved still gets a text where it would otherwise have none.
    if (moved) {
        return Translated(code == 3 || code == LoopPick ? u"Pick Action" : u"Transfer");
    }
    // An old loop was not made by this line, and codes above LoopKnitNoYarn have no text here.
    // Returning none makes TipText hide the whole tip, not just its action.
    if (needle.HasOldLoop(bed) || code == LoopEmpty || code > LoopKnitNoYarn) {
        return std::nullopt;
    }
    switch (code) {
        case LoopKnit:
            return Translated(front ? u"Foreground Knit" : u"Background Knit");
        case LoopTuck:
            return Translated(front ? u"Front Tuck" : u"Back Tuck");
        case LoopKnitNoYarn:
            return Translated(front ? u"Front Knit(no yarn)" : u"Back Knit(no yarn)");
        default:
            return Translated(u"Pick Action");
    }
}

}  // namespace

// Bit c of the mask stands for carrier c + 1. A mask of 5 has bits 0 and 2 set, so carriers 1 and
// 3 are listed; if their numbers are 4 and 7, the text ends in " 4 7".
QString FormatYarnNumbers(std::uint32_t mask, bool badPin,
                          const std::function<int(int carrier)>& number) {
    QString text;
    for (int c = 0; c < SimulateCarriers; ++c) {
        if ((mask >> c & 1u) == 0) {
            continue;
        }
        // The caption is added with the first carrier found, which leaves the text empty for a
        // mask without carriers; TipText counts on that to drop the part.
        if (text.isEmpty()) {
            text = Translated(badPin ? u"Bad Pin Yarn No:" : u"Yarn No:");
        }
        text += QString::asprintf(" %d", number(c + 1));
    }
    return text;
}

// The lines are held as a span, so their storage must outlive the display and stay in place.
SimulateDisplay::SimulateDisplay(std::span<const tagSimulateKnitLine> lines, int needleCount,
                                 int patWidth, CarrierColour colour, CarrierNumber number)
    : m_lines(lines),
      m_needleCount(needleCount),
      m_patWidth(patWidth),
      m_colour(std::move(colour)),
      m_number(std::move(number)) {
    // This creates the painter, which Metrics, Geometry and LineHeight dereference without a test,
    // so it has to happen before any other method runs.
    LoadOptions();
}

SimulateDisplay::~SimulateDisplay() = default;

// The order matters: the pictures are built from the loaded options and the painter from both, so
// the old painter goes first and the new one comes after them. Nothing that reads the metrics may
// run in between.
void SimulateDisplay::LoadOptions() {
    m_painter.reset();
    m_options.Load(m_colour);
    m_pictures.Build(m_options, m_number);
    m_painter = std::make_unique<SimulateLinePainter>(m_options, m_pictures, m_needleCount);
    DropCache();
    m_labels.Free();
    m_needles.Free();
}

// An index outside the lines gives null rather than an error. Rows above the last line rely on
// this, since a short run of lines does not fill the view.
const tagSimulateKnitLine* SimulateDisplay::Line(int index) const {
    return index >= 0 && index < LineCount() ? &m_lines[static_cast<std::size_t>(index)] : nullptr;
}

// With 100 lines and 30 visible the first line can go up to 70; with fewer lines than fit, the
// maximum is 0.
int SimulateDisplay::LineScrollMaximum() const {
    return std::max(0, LineCount() - m_visibleLines);
}

int SimulateDisplay::NeedleScrollMaximum() const {
    return std::max(0, m_needleCount - m_visibleNeedles);
}

int SimulateDisplay::NeedleAreaWidth() const {
    return std::max(0, m_frame.width() - Metrics().LabelWidth);
}

int SimulateDisplay::ViewLeft() const {
    return m_firstNeedle * Metrics().NeedleWidth + 1;
}

// A frame with no room for needles leaves the counts and the view as they were. Otherwise both
// positions are clamped again, because a larger frame lowers the scroll maxima.
void SimulateDisplay::UpdateScrollRanges(bool reset) {
    const int labelWidth = Metrics().LabelWidth;
    if (m_frame.height() <= 0 || m_frame.width() <= labelWidth) {
        return;
    }
    m_visibleLines = m_frame.height() / LineHeight();
    m_visibleNeedles = (m_frame.width() - labelWidth) / Metrics().NeedleWidth;
    if (reset) {
        m_firstLine = 0;
        // The view starts at needle 16 only if a full view fits from there. With 100 visible
        // needles, a count of 200 gives 116 < 201 and so 16, while a count of 110 gives 0.
        m_firstNeedle = m_visibleNeedles + 16 < m_needleCount + 1 ? 16 : 0;
    }
    m_firstLine = std::clamp(m_firstLine, 0, LineScrollMaximum());
    m_firstNeedle = std::clamp(m_firstNeedle, 0, NeedleScrollMaximum());
}

bool SimulateDisplay::FollowView() {
    const int left = ViewLeft();
    const int right = left + NeedleAreaWidth();
    // One row more than the whole lines that fit, for the line cut off at the top of the frame.
    const int rows = m_visibleLines + 1;
    const bool first = m_needles.IsNull() || m_needles.Rows() != rows;
    // The right edge is limited to the full width because the drawn part ends there too; without
    // the limit, a view reaching past the last needle would be redrawn at every scroll.
    if (!first && left >= m_window.first &&
        std::min(right, m_painter->FullWidth()) <= m_window.end()) {
        return false;
    }
    // A first picture draws the view alone, so that it shows soon; the
    // margins follow on the next tick of the cache timer.
    PlaceWindow(first ? 0 : Margin());
    m_narrow = first;
    DropCache();
    return true;
}

// With 80 visible needles and a Horz of 16, the limit is 80 / 8 = 10 columns, so the margin is 10
// needle widths. At least one column remains however few needles are visible.
int SimulateDisplay::Margin() const {
    // A scroll step's margin on both sides lets a short horizontal scroll
    // reuse the pictures; a small one keeps the cache of lines drawn ahead small.
    return std::clamp(m_options.Horz, 1, std::max(1, m_visibleNeedles / 8)) * Metrics().NeedleWidth;
}

void SimulateDisplay::PlaceWindow(int margin) {
    const int w = Metrics().NeedleWidth;
    const int left = ViewLeft();
    const int right = left + NeedleAreaWidth();
    // The start is rounded down to a whole needle column: with a left edge of 161, a margin of 40
    // and needles 10 wide, 121 becomes 120. The width is never less than one needle, even when the
    // view begins beyond the full width.
    m_window.first = std::max(0, (left - margin) / w * w);
    m_window.width = std::max(w, std::min(m_painter->FullWidth(), right + margin) - m_window.first);
}

bool SimulateDisplay::DrawMargins() {
    if (!m_narrow || m_needles.IsNull()) {
        return false;
    }
    // Cleared before DrawNeedles is called, because DrawNeedles calls this method while the flag
    // is set; the second call then returns at once.
    m_narrow = false;
    PlaceWindow(Margin());
    DropCache();
    DrawNeedles(0);
    return true;
}

// Expects the first line to have moved already by delta. Until UpdateScrollRanges has found room
// for at least one line, nothing is drawn.
void SimulateDisplay::RedrawPictures(int delta) {
    if (m_visibleLines <= 0) {
        return;
    }
    // Once the drawn part has moved, the rows in the needle ring show other columns and cannot be
    // turned into place, so every row is drawn.
    if (FollowView()) {
        delta = 0;
    }
    DrawLabels(delta);
    DrawNeedles(delta);
}

// Rows that stay in view are turned with the ring; the others are drawn.
template <typename DrawRow>
static int RedrawRing(LineRing& ring, int delta, int rows, DrawRow&& drawRow) {
    // With 31 rows, a delta of 2 turns the ring and draws rows 0 and 1, where later lines come in;
    // a delta of -2 draws rows 29 and 30. A delta of 31 or more leaves no row to reuse.
    if (delta == 0 || std::abs(delta) >= rows) {
        for (int r = 0; r < rows; ++r) {
            drawRow(r);
        }
        return rows;
    }
    ring.Turn(delta);
    const int n = std::abs(delta);
    for (int k = 0; k < n; ++k) {
        drawRow(delta > 0 ? k : rows - n + k);
    }
    return n;
}

void SimulateDisplay::DrawLabels(int delta) {
    const int rows = m_visibleLines + 1;
    if (m_labels.IsNull() || m_labels.Rows() != rows) {
        if (!m_labels.Make(Metrics().LabelWidth, LineHeight(), rows)) {
            return;
        }
        // A newly made ring holds no earlier rows, so there is nothing to turn or to keep.
        delta = 0;
    }
    // Leaving rows are copied out before RedrawRing turns the ring, while they still lie at their
    // old places; afterwards incoming rows are drawn over them.
    if (delta != 0 && std::abs(delta) < rows) {
        ForLeavingRows(delta, rows, [this](int row, int line) {
            if (CachedLabel(line) != nullptr) {
                return;
            }
            QImage picture = m_labels.Picture().copy(m_labels.RowRect(row));
            if (!picture.isNull()) {
                m_labelCache.push_back(
                    {line, m_options.IconSize, line == m_currentLine, std::move(picture)});
            }
        });
    }
    RedrawRing(m_labels, delta, rows, [this](int r) { DrawLabelRow(r); });
}

// The current line's label is kept apart from its ordinary one, so a change of selection never
// shows a stale label. The pointer is valid only until the label cache changes.
const QImage* SimulateDisplay::CachedLabel(int line) const {
    const auto found =
        std::find_if(m_labelCache.begin(), m_labelCache.end(), [&](const auto& entry) {
            return entry.line == line && entry.iconSize == m_options.IconSize &&
                   entry.current == (line == m_currentLine);
        });
    return found != m_labelCache.end() ? &found->picture : nullptr;
}

// Works in a fixed order: save the leaving rows, turn the ring, draw the incoming rows, then draw
// everything again with margins if a row proved to depend on the edge.
void SimulateDisplay::DrawNeedles(int delta) {
    const int rows = m_visibleLines + 1;
    if (m_needles.IsNull() || m_needles.Rows() != rows || m_needles.Width() != m_window.width) {
        if (!m_needles.Make(m_window.width, LineHeight(), rows)) {
            return;
        }
        delta = 0;
    }
    const bool turns = delta != 0 && std::abs(delta) < rows;
    if (turns) {
        ForLeavingRows(delta, rows, [this](int row, int line) {
            // A top row that was never drawn holds no picture of its line, so keeping it would put
            // wrong pixels into the cache.
            if (Cached(line) != nullptr || (row == 0 && m_topUndrawn)) {
                return;
            }
            auto picture =
                std::make_unique<QImage>(m_needles.Picture().copy(m_needles.RowRect(row)));
            if (!picture->isNull()) {
                KeepPicture(line, std::move(picture));
            }
        });
    }
    // Where the top row left undrawn turns to; it comes into view there.
    const int cameIn = turns && delta > 0 && m_topUndrawn ? delta : 0;
    // A top row that the frame does not reach waits, while the view alone
    // is drawn, for the drawing with the margins, which draws every row.
    const bool topHidden = m_narrow && rows * LineHeight() - m_frame.height() >= LineHeight();
    m_topUndrawn = false;
    // The view alone is drawn only while its pixels do not depend on where
    // the drawn part ends: a painter's clipping chooses pixels of its own
    // near the edge, which the margins keep out of sight. Once a row needs
    // a painter, the rest are left to the drawing with the margins.
    bool edgeBound = false;
    const auto drawRow = [&](int r) {
        if (r == 0 && topHidden) {
            m_topUndrawn = true;
        } else if (!m_narrow || !edgeBound) {
            // DrawNeedleRow stands first in the expression so that it runs even when edgeBound is
            // already set, as it can be once the margins are present.
            edgeBound = !DrawNeedleRow(r) || edgeBound;
        }
    };
    m_rowsDrawn = RedrawRing(m_needles, delta, rows, drawRow);
    if (cameIn > 0) {
        drawRow(cameIn);
    }
    if (m_narrow && edgeBound) {
        DrawMargins();
    }
}

// A line that scrolls out keeps its pictures, so that scrolling back copies
// them instead of drawing them again.
template <typename Keep>
void SimulateDisplay::ForLeavingRows(int delta, int rows, Keep&& keep) const {
    const int leaving = std::abs(delta);
    const int oldFirst = m_firstLine - delta;
    for (int k = 0; k < leaving; ++k) {
        const int row = delta > 0 ? rows - leaving + k : k;
        if (const int line = oldFirst + m_visibleLines - row; Line(line) != nullptr) {
            keep(row, line);
        }
    }
}

// Stores the icon size and window start that Cached compares later. It does not look for an entry
// of the same line, so callers ask Cached first to avoid duplicates.
void SimulateDisplay::KeepPicture(int line, std::unique_ptr<QImage> picture) {
    tagSimulateRowBitmap entry;
    entry.Line = line;
    entry.IconSize = m_options.IconSize;
    entry.WindowFirst = m_window.first;
    entry.Bitmap = std::move(picture);
    m_cache.push_back(std::move(entry));
}

void SimulateDisplay::DrawLabelRow(int row) {
    const int line = LineOfRow(row);
    if (const QImage* cached = CachedLabel(line)) {
        m_labels.CopyRow(row, *cached);
        return;
    }
    m_painter->DrawLabel(m_labels.Picture(), m_labels.RowRect(row).top(), Line(line),
                         line == m_currentLine);
}

// Tries the cheapest source first: a kept picture of the line, then a row in the ring with an
// equal key, and only then the painter.
bool SimulateDisplay::DrawNeedleRow(int row) {
    const int line = LineOfRow(row);
    if (const tagSimulateRowBitmap* cached = Cached(line)) {
        m_needles.CopyRow(row, *cached->Bitmap);
        return true;
    }
    LinePictureKey key = m_painter->KeyOf(Line(line), m_window, m_patWidth);
    if (m_needles.ShowKey(row, key)) {
        return true;
    }
    m_needles.OwnRow(row);
    // Only a picture drawn without a painter is shown again, so that a row
    // shown from another row's slot answers as its own drawing would.
    if (!m_painter->DrawLine(m_needles.Picture(), m_needles.RowRect(row).top(), Line(line),
                             m_window, m_patWidth)) {
        return false;
    }
    m_needles.HoldKey(row, std::move(key));
    return true;
}

// A picture fits only if line, icon size, window start and width all agree, since CopyRow is given
// no offset to make up for a different window. The pointer is valid only until the cache changes.
const tagSimulateRowBitmap* SimulateDisplay::Cached(int line) const {
    const auto found = std::find_if(m_cache.begin(), m_cache.end(), [&](const auto& entry) {
        return entry.Line == line && entry.IconSize == m_options.IconSize &&
               entry.WindowFirst == m_window.first && entry.Bitmap &&
               entry.Bitmap->width() == m_window.width;
    });
    return found != m_cache.end() ? &*found : nullptr;
}

void SimulateDisplay::DropCache() {
    m_cache.clear();
    m_labelCache.clear();
}

bool SimulateDisplay::ScrollLinesTo(int position) {
    if (m_lines.empty()) {
        return false;
    }
    const int old = LineScrollPosition();
    position = std::clamp(position, 0, LineScrollMaximum());
    if (position == old) {
        return false;
    }
    // The bar runs against the line numbers. With a maximum of 70, moving from position 10 to 7
    // takes the first line from 60 to 63, and old - position gives the matching delta of 3.
    m_firstLine = LineScrollMaximum() - position;
    RedrawPictures(old - position);
    return true;
}

bool SimulateDisplay::ScrollNeedlesTo(int position) {
    if (m_needleCount == 0) {
        return false;
    }
    position = std::clamp(position, 0, NeedleScrollMaximum());
    if (position == m_firstNeedle) {
        return false;
    }
    // Within the drawn margins this assignment is the whole scroll: Paint reads the new left edge
    // and copies another part of the same rows. The result is still true, as the window must be
    // painted again.
    m_firstNeedle = position;
    // Only when the view leaves the drawn part of the lines is anything drawn.
    if (FollowView()) {
        DrawNeedles(0);
    }
    return true;
}

bool SimulateDisplay::SelectLine(int index) {
    if (Line(index) == nullptr || index == m_currentLine) {
        return false;
    }
    const int old = m_currentLine;
    m_currentLine = index;
    // Only the labels of the old and the new current line differ, so at most two rows are redrawn
    // and the needle pictures stay as they are.
    for (int r = 0; r <= m_visibleLines && !m_labels.IsNull(); ++r) {
        if (const int line = LineOfRow(r); line == old || line == index) {
            DrawLabelRow(r);
        }
    }
    return true;
}

// A point in the label column, or beside the needles, selects the line but leaves the selected
// stitch unchanged. The result tells that a line was hit, not that the selection changed.
bool SimulateDisplay::SelectAt(QPoint point) {
    const std::optional<SimulateHit> hit = HitTest(point);
    if (!hit) {
        return false;
    }
    SelectLine(hit->line);
    if (hit->position) {
        const std::vector<tagSimulateNeedle> needles = Line(hit->line)->Needles();
        m_selectedStitch =
            needles[static_cast<std::size_t>(*hit->position)].GetStitchNo(hit->half != 0 ? 1 : 0);
    }
    return true;
}

bool SimulateDisplay::FindNextProblem(bool conflicts) {
    for (int index = m_currentLine + 1; index < LineCount(); ++index) {
        const std::vector<tagSimulateNeedle> needles = Line(index)->Needles();
        if (std::none_of(needles.begin(), needles.end(),
                         [&](const auto& needle) { return HasProblem(needle, conflicts); })) {
            continue;
        }
        // A line already in view needs only its labels changed; the view does not move.
        const int shown = index - m_firstLine;
        if (shown >= 0 && shown < m_visibleLines + 1) {
            return SelectLine(index);
        }
        m_firstLine = std::clamp(m_firstLine + index - m_currentLine, 0, LineScrollMaximum());
        m_currentLine = index;
        RedrawPictures(0);
        return true;
    }
    // With no further problem, a current line lying well above the view is brought back to it.
    // True therefore does not prove that a problem was found.
    if (m_currentLine - m_firstLine > m_visibleLines + 1) {
        m_firstLine = std::min(m_currentLine, LineScrollMaximum());
        RedrawPictures(0);
        return true;
    }
    return false;
}

bool SimulateDisplay::GoToRow(int row) {
    const auto found = std::find_if(m_lines.begin(), m_lines.end(),
                                    [&](const auto& line) { return line.Row == row; });
    if (found == m_lines.end()) {
        return false;
    }
    const int index = static_cast<int>(found - m_lines.begin());
    m_firstLine = std::clamp(m_firstLine + index - m_currentLine, 0, LineScrollMaximum());
    m_currentLine = index;
    // A full redraw, because the current line changes along with the view and both affected labels
    // must follow.
    RedrawPictures(0);
    return true;
}

std::optional<SimulateHit> SimulateDisplay::HitTest(QPoint point) const {
    if (m_visibleLines <= 0 || point.x() < 0 || point.y() < 0 || point.x() >= m_frame.width() ||
        point.y() >= m_frame.height()) {
        return std::nullopt;
    }
    // Counted from the bottom because the pictures are anchored there. With lines of 20 and beds
    // of 10, a point 14 pixels up is in the first line, and 14 / 10 % 2 = 1 gives the back bed.
    // This needs a line to be exactly two beds high.
    const int fromBottom = m_frame.height() - 1 - point.y();
    SimulateHit hit{.line = m_firstLine + fromBottom / LineHeight(),
                    .half = fromBottom / Geometry().BedHeight % 2,
                    .position = std::nullopt};
    const tagSimulateKnitLine* line = Line(hit.line);
    if (line == nullptr) {
        return std::nullopt;
    }
    const int x = point.x() - Metrics().LabelWidth;
    if (x >= 0) {
        // The columns are looked up for the given line and bed, the same way PaintSelectedStitch
        // places its outline, so a click and the outline agree. The limits below keep the position
        // usable as an index.
        const int position =
            Geometry().NeedleAt(*line, x + ViewLeft(), hit.half == 0 ? SideFront : SideBack);
        if (position >= 0 && position < m_needleCount && position < line->NeedleCount) {
            hit.position = position;
        }
    }
    return hit;
}

std::optional<QString> SimulateDisplay::TipText(QPoint point) const {
    const std::optional<SimulateHit> hit = HitTest(point);
    if (!hit || !hit->position) {
        return std::nullopt;
    }
    const tagSimulateKnitLine& line = *Line(hit->line);
    const int position = *hit->position;
    const tagSimulateNeedle needle = line.Needles()[static_cast<std::size_t>(position)];
    const std::optional<QString> action = ActionText(needle, hit->half != 0 ? 1 : 0);
    if (!action) {
        return std::nullopt;
    }
    QStringList parts{
        Translated(u"Needle: %d").replace(u"%d"_qs, QString::number(ShownNeedle(position))),
        ConflictText(needle), FormatYarnNumbers(needle.Yarns, false, m_number),
        FormatYarnNumbers(needle.StopYarns, true, m_number)};
    if (line.IsQuarterOne() || line.GetRackDistance() != 0) {
        parts << Translated(u"Rocking Board") + u": "_qs + line.GetRackingText();
    }
    parts << Translated(u"Action") + u": "_qs + *action;
    // Parts with nothing to tell are empty; removing them keeps blank lines out of the tip.
    parts.removeAll(QString());
    return parts.join(u'\n');
}

void SimulateDisplay::FillCache() {
    if (DrawMargins()) {
        return;
    }
    const int t = m_firstLine;
    const int v = m_visibleLines;
    std::erase_if(m_cache, [&](const tagSimulateRowBitmap& entry) {
        return entry.Line < t - CacheBelow || entry.Line > t + v + CacheAbove ||
               entry.IconSize != m_options.IconSize || entry.WindowFirst != m_window.first ||
               !entry.Bitmap || entry.Bitmap->width() != m_window.width;
    });
    std::erase_if(m_labelCache, [&](const LabelPicture& entry) {
        return entry.line < t - CacheBelow || entry.line > t + v + CacheAbove ||
               entry.iconSize != m_options.IconSize;
    });
    if (m_window.width <= 0) {
        return;
    }
    // Lines are tried outwards from the view, the one above before the one below, and the step
    // ends with the first missing one, so each call stays short.
    for (int i = 0; i < CacheTries; ++i) {
        if (const int ahead = t + v + 1 + i; ahead < LineCount() && CacheLine(ahead)) {
            return;
        }
        if (const int behind = t - 1 - i; behind >= 0 && CacheLine(behind)) {
            return;
        }
    }
}

// True when the line was missing: a try that could not make its picture counts too.
bool SimulateDisplay::CacheLine(int line) {
    if (Cached(line) != nullptr) {
        return false;
    }
    auto picture = std::make_unique<QImage>(m_window.width, LineHeight(), QImage::Format_RGB32);
    if (picture->isNull()) {
        // Counting the failure as a try makes FillCache stop for this step instead of asking for
        // memory again for every other line.
        return true;
    }
    static_cast<void>(m_painter->DrawLine(*picture, 0, Line(line), m_window, m_patWidth));
    KeepPicture(line, std::move(picture));
    return true;
}

std::size_t SimulateDisplay::PictureBytes() const {
    std::size_t bytes =
        m_labels.Bytes() + m_needles.Bytes() + m_pictures.Bytes() + m_painter->Bytes();
    for (const tagSimulateRowBitmap& entry : m_cache) {
        bytes += entry.Bitmap ? static_cast<std::size_t>(entry.Bitmap->sizeInBytes()) : 0;
    }
    for (const LabelPicture& entry : m_labelCache) {
        bytes += static_cast<std::size_t>(entry.picture.sizeInBytes());
    }
    return bytes;
}

// The part of the top row cut off by the frame: 31 rows of 20 are 620 pixels, so a frame 605 high
// hides the upper 15.
int SimulateDisplay::PictureOffset() const {
    return m_labels.Height() - m_frame.height();
}

void SimulateDisplay::Paint(QPainter& painter) const {
    const int height = m_frame.height();
    const int labelWidth = Metrics().LabelWidth;
    const int needleWidth = NeedleAreaWidth();
    if (m_labels.IsNull() || m_needles.IsNull()) {
        painter.fillRect(QRect(QPoint(0, 0), m_frame), QColor(m_options.GridColor));
        return;
    }
    const int offset = PictureOffset();
    m_labels.Blit(painter, {0, 0}, offset, height, 0, labelWidth);
    // With the view's left edge at 161 and the drawn part starting at 120, copying begins 41
    // pixels into the rows.
    const int source = ViewLeft() - m_window.first;
    const int shown = std::clamp(m_window.width - source, 0, needleWidth);
    m_needles.Blit(painter, {labelWidth, 0}, offset, height, source, shown);
    // The drawn part ends at the last needle, so a frame wider than that needs its rest filled.
    if (shown < needleWidth) {
        painter.fillRect(labelWidth + shown, 0, needleWidth - shown, height,
                         QColor(m_options.BackgroundColor));
    }
    PaintSelectedStitch(painter);
}

// Drawn over the pictures, so that selecting another stitch redraws none of them.
void SimulateDisplay::PaintSelectedStitch(QPainter& painter) const {
    // Stitch number 0 means that none is selected; without this test, needles with the number 0
    // would be outlined.
    if (m_selectedStitch == 0) {
        return;
    }
    const int labelWidth = Metrics().LabelWidth;
    const int w = Metrics().NeedleWidth;
    const int bed = Geometry().BedHeight;
    const int offset = PictureOffset();
    const int left = ViewLeft();
    painter.save();
    painter.setClipRect(labelWidth, 0, NeedleAreaWidth(), m_frame.height());
    painter.setPen(m_options.Tools->SelectedPen);
    painter.setBrush(Qt::NoBrush);
    // Positions beyond both edges are searched too, because NeedleX places a needle by line and
    // bed and may bring it into view from outside. The clip cuts off what stays outside and
    // protects the labels.
    const int firstPosition = std::max(0, left / w - 34);
    const int lastPosition = std::min(m_needleCount, (left + NeedleAreaWidth()) / w + 34);
    for (int r = 0; r <= m_visibleLines; ++r) {
        const tagSimulateKnitLine* line = Line(LineOfRow(r));
        if (line == nullptr) {
            continue;
        }
        const std::vector<tagSimulateNeedle> needles = line->Needles();
        const int top = r * LineHeight() - offset;
        const int end = std::min(lastPosition, static_cast<int>(needles.size()));
        for (int p = firstPosition; p < end; ++p) {
            const tagSimulateNeedle& needle = needles[static_cast<std::size_t>(p)];
            for (const int side : {SideBack, SideFront}) {
                // The search does not stop at a match, so a stitch number found on several lines
                // or on both beds is outlined at each place.
                if (needle.GetStitchNo(side == SideBack ? 1 : 0) != m_selectedStitch) {
                    continue;
                }
                const int x = Geometry().NeedleX(*line, p, side) - left + labelWidth;
                // The back bed is the upper half of a line and the front bed the lower, matching
                // the halves that HitTest counts from the bottom.
                const int y = top + (side == SideFront ? bed : 0) + 1;
                painter.drawRect(x, y, w - 2, bed - 2);
            }
        }
    }
    painter.restore();
}

}  // namespace velmar
