// The grid view's painting: the cells of the shown picture in bands of
// device rows, the page's objects and icons over them, and the grid, the
// middle lines and the cross as one layer of lines.
#include "drawing/view/NetworkView.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/view/GridLines.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/MainSettings.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

constexpr QRgb kOutsideCanvas = 0xFF808080;
constexpr QRgb kDataEdgeColor = 0xFF00FFFF;
// Rows of device pixels painted at a time: a band of a wide view stays in
// the processor's second-level cache, and each band pays a painter, a
// layout of its rows and a blit call.
constexpr int kBandHeight = 64;

}  // namespace

void CNetworkView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    CDrawDoc* document = GetDocument();
    const bool shows = document != nullptr && document->GetStitchbed() != nullptr;
    // Band by band, so that the frame of a band is still in the processor's
    // cache when it goes to the window; the lines are laid out once for all
    // bands of a rectangle.
    for (const QRect& exposed : event->region()) {
        const LineLayer lines =
            shows ? linesOver(*document, shownCells(*document), exposed) : LineLayer();
        for (int top = exposed.top(); top <= exposed.bottom(); top += kBandHeight) {
            OnDraw(painter,
                   QRect(exposed.left(), top, exposed.width(),
                         std::min(kBandHeight, exposed.bottom() + 1 - top)),
                   LineBand(lines, top - exposed.top()));
        }
    }
    // Over every band at once: a painter for each band would cost more than
    // the trackers.
    if (shows) {
        document->DrawTracker(painter, *this, m_nPage, true);
    }
    drawDropFocus(painter);
}

bool CNetworkView::showsAttachImage() const {
    return m_nAttach >= 0 || m_nLayer >= 0 || m_nAttachImageFlag != 0;
}

CNetworkView::ShownCells CNetworkView::shownCells(const CDrawDoc& document) const {
    const stitchbed::CanvasInfoTag* page = document.GetCanvasInfo(m_nPage);
    if (!page) {
        return {};
    }
    const QImage* picture = showsAttachImage() ? m_pAttachImage : page->pBitmap.get();
    const QSize size = page->szCanvas;
    return {picture,
            m_nAttach >= 0 ? page->rcData : platform::Rect{0, 0, size.width(), size.height()}};
}

bool CNetworkView::drawsIcons(const QImage& picture) {
    return m_nLayer == -1 && m_nHintScale > 0 &&
           GetZoomRatio() >= static_cast<float>(m_nHintScale) &&
           picture.format() == QImage::Format_Indexed8 && LoadTipIconList();
}

bool CNetworkView::drawsGrid() const {
    return m_bGrid && GetHintParameters(HintGrid) != 0 &&
           GetZoomRatio() >= static_cast<float>(GetMainParameters(MainGridSize));
}

void CNetworkView::OnDraw(QPainter& painter, const QRect& client, const LineBand& lines) {
    CDrawDoc* document = GetDocument();
    Frame target = m_frames.frame(painter, client);
    QImage& frame = target.pixels;
    if (!document || !document->GetStitchbed() || frame.isNull()) {
        painter.fillRect(client, viewport()->palette().color(viewport()->backgroundRole()));
        return;
    }
    const QPoint origin = client.topLeft() + GetScrollPosition();
    const CellMapping mapping = GetZoomState().mapping();
    const ShownCells shown = shownCells(*document);
    if (!shown.picture) {
        frame.fill(kOutsideCanvas);
        lines.paintOver(frame);
        FrameBuffer::show(painter, client, target);
        return;
    }
    const platform::Rect visible = shown.cells.intersected(ClientToDoc(client));
    const QPoint visibleOrigin(visible.left, visible.top);
    const std::optional<QImage> drawn = withObjects(*document, *shown.picture, visible);
    // The lines lie over the icons too: then they come after them.
    const bool icons = drawsIcons(*shown.picture);
    const LineBand overCells = icons ? LineBand() : lines;
    m_cellPainter.paint(frame, origin, mapping, drawn ? *drawn : *shown.picture, shown.cells,
                        kOutsideCanvas, drawn ? visibleOrigin : QPoint(), overCells);
    if (icons) {
        const std::optional<QImage> composed =
            drawn ? drawnIndexes(*document, *shown.picture, *drawn, visible) : std::nullopt;
        m_iconPainter.paint(frame, origin, mapping, composed ? *composed : *shown.picture,
                            shown.cells, document->GetCanvasRect(m_nPage), m_tipIcons,
                            GetRGB_Color0(), composed ? visibleOrigin : QPoint());
        lines.paintOver(frame);
    }
    FrameBuffer::show(painter, client, target);
}

std::optional<QImage> CNetworkView::withObjects(const CDrawDoc& document, const QImage& picture,
                                                const platform::Rect& visible) const {
    const auto& objects = document.GetObjects();
    const bool any = std::any_of(objects.begin(), objects.end(), [&](const auto& object) {
        if (object->GetPageIndex() != m_nPage) {
            return false;
        }
        const int reach = paintReach(*object);
        platform::Rect painted = object->GetRect().normalized();
        painted = {painted.left - reach, painted.top - reach, painted.right + reach,
                   painted.bottom + reach};
        return !painted.intersected(visible).isEmpty();
    });
    if (!any || visible.isEmpty()) {
        return std::nullopt;
    }
    QImage cells = picture.copy(visible.toQRect()).convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&cells);
    painter.translate(-visible.left, -visible.top);
    document.DrawObject(painter, this, m_nPage);
    painter.end();
    return cells;
}

// Objects show as the icons of their colours, like the cells they become.
// A cell that no object changed keeps its own index, so that items of one
// colour keep their own icons.
std::optional<QImage> CNetworkView::drawnIndexes(CDrawDoc& document, const QImage& picture,
                                                 const QImage& drawn,
                                                 const platform::Rect& visible) const {
    QImage nearest;
    if (!document.CopyBitmapColor(document.GetPageType(m_nPage, m_nAttach), drawn, nearest)) {
        return std::nullopt;
    }
    QImage indexes = picture.copy(visible.toQRect());
    const QImage undrawn = indexes.convertToFormat(QImage::Format_ARGB32);
    const int width = indexes.width();
    for (int y = 0; y < indexes.height(); ++y) {
        const auto* before = reinterpret_cast<const QRgb*>(undrawn.constScanLine(y));
        const auto* after = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const uchar* drawnIndex = nearest.constScanLine(y);
        uchar* row = indexes.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (after[x] != before[x]) {
                row[x] = drawnIndex[x];
            }
        }
    }
    return indexes;
}

LineLayer CNetworkView::linesOver(const CDrawDoc& document, const ShownCells& shown,
                                  const QRect& client) {
    LineLayer lines;
    const platform::Rect cells = shown.cells.intersected(ClientToDoc(client));
    if (shown.picture && drawsGrid() && !cells.isEmpty()) {
        addGridLines(lines,
                     gridLines(cells, document.GetCanvasRect(m_nPage), m_szBigGrid, OriginIsTop()),
                     cells, client.topLeft() + GetScrollPosition(), client.size(),
                     GetZoomState().mapping(), {m_smallGridColor, m_bigGridColor, kDataEdgeColor});
    }
    addMiddleLine(lines, client, m_ptMiddle1);
    addMiddleLine(lines, client, m_ptMiddle2);
    addCross(lines, client);
    return lines;
}

void CNetworkView::addMiddleLine(LineLayer& lines, const QRect& client, QPoint cell) const {
    if (cell.x() < 0 || cell.y() < 0 || GetHintParameters(HintMiddle) == 0) {
        return;
    }
    const int x = DocToClient(cell).x();
    if (x < 0 || x >= viewport()->width() || x < client.left() || x > client.right()) {
        return;
    }
    const QRgb colour =
        prefsmith::toQColor(static_cast<std::uint32_t>(GetMainParameters(MainMiddleColor))).rgb();
    lines.addColumn(x - client.left(), 0, client.height(), colour);
}

void CNetworkView::addCross(LineLayer& lines, const QRect& client) const {
    if (GetMainParameters(MainDisplayCross) == 0) {
        return;
    }
    // The lines invert the colour bits they cross, so that they show on any
    // cell; where they cross, the pixel is inverted twice.
    const QRgb bits =
        prefsmith::toQColor(static_cast<std::uint32_t>(GetMainParameters(MainCrossColor))).rgb() &
        0xFFFFFF;
    if ((m_crossLines & kCrossHorizontal) != 0 && m_ptCross.y() >= client.top() &&
        m_ptCross.y() <= client.bottom()) {
        lines.addRow(m_ptCross.y() - client.top(), 0, client.width(), bits, LineLayer::Pen::Invert);
    }
    if ((m_crossLines & kCrossVertical) != 0 && m_ptCross.x() >= client.left() &&
        m_ptCross.x() <= client.right()) {
        lines.addColumn(m_ptCross.x() - client.left(), 0, client.height(), bits,
                        LineLayer::Pen::Invert);
    }
}

}  // namespace sketchkit
