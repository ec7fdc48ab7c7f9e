/*
 * Gives a drawing object its shared behaviour: a rectangle in canvas cells, its look, its images,
 * and the archive format that stores them. Mouse work runs from HitTest, which finds a handle,
 * through MoveHandleTo and movedByHandle, which work out a new rectangle, to MoveTo, which stores
 * it and asks for repaints. Repaints go to one view when the caller names it, otherwise through
 * the document to its views, and without a document they do nothing. The two Serialize methods
 * must keep the same field order. Cloning passes the look through GetLook and SetLook.
 */
#include "drawing/document/DrawObj.h"

#include "drawing/document/ArchiveColour.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/DrawObjProp.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/ObjectBrush.h"
#include "drawing/properties/PropertiesSheet.h"
#include "platform/archive/Archive.h"

#include <QPainter>

#include <cstdlib>

namespace sketchkit {
namespace {

// Half the side of a handle in client pixels. DrawTracker and HitTest share it, so what is drawn
// and what can be grabbed stay in step.
constexpr int kHandleHalf = 6;

// The colours an image read from an archive shows: those of the page canvas.
QList<QRgb> canvasColours(const CDrawDoc* document, int page) {
    // Without a document, a canvas or a colour table, the stored indexes show as greys, index 128
    // as (128, 128, 128), so the image always gets 256 usable colours.
    const QImage* canvas = document != nullptr ? document->GetCanvas(page) : nullptr;
    if (canvas != nullptr && canvas->colorCount() > 0) {
        return canvas->colorTable();
    }
    QList<QRgb> grey(256);
    for (int index = 0; index < 256; ++index) {
        grey[index] = qRgb(index, index, index);
    }
    return grey;
}

// Expects one byte a pixel, which SetImage provides. A null image writes width 0, height 0 and no
// rows.
void writeImage(platform::ArchiveWriter& archive, const QImage& image) {
    archive.writeI32(image.width());
    archive.writeI32(image.height());
    for (int y = 0; y < image.height(); ++y) {
        // Writes the width, not the scan line's full length: QImage pads lines to four bytes, so a
        // row 5 pixels wide takes 8 bytes in memory but 5 in the archive.
        archive.writeBytes(QByteArrayView(image.constScanLine(y), image.width()));
    }
}

platform::Rect readPlace(platform::ArchiveReader& archive) {
    const platform::Rect place = archive.readRect();
    for (const int side : {place.left, place.top, place.right, place.bottom}) {
        // Sides exactly at the limit still pass. The rectangle is not normalized here, so a
        // reversed one is read back as it was stored.
        if (side < -CDrawObj::kFarthestCell || side > CDrawObj::kFarthestCell) {
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                         "drawing object far beyond any canvas");
        }
    }
    return place;
}

QImage readImage(platform::ArchiveReader& archive, const CDrawDoc* document, int page) {
    const std::int32_t width = archive.readI32();
    const std::int32_t height = archive.readI32();
    // Matches what writeImage stores for a null image; no pixel bytes follow, so reading can go on
    // at once.
    if (width == 0 || height == 0) {
        return {};
    }
    // Checked before the image is allocated, so a damaged size cannot ask for more pixels than the
    // archive has bytes. The product is taken in 64 bits: 70000 by 70000 would overflow 32.
    if (width < 0 || height < 0 || std::int64_t{width} * height > archive.remaining()) {
        throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                     "drawing object image larger than its record");
    }
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(canvasColours(document, page));
    for (int y = 0; y < height; ++y) {
        const QByteArrayView row = archive.viewBytes(width);
        std::copy(row.begin(), row.end(), image.scanLine(y));
    }
    return image;
}

}  // namespace

CDrawObj::CDrawObj() = default;

// The anchor starts equal to the position. MoveTo and Offset leave it alone, so growFromAnchor can
// keep measuring from the starting rectangle while the position changes.
CDrawObj::CDrawObj(const platform::Rect& position)
    : m_position(position), m_flags(7), m_anchor(position), m_fillStyle(0), m_lineWidth(1) {}

CDrawObj::~CDrawObj() = default;

// The order and width of these writes are the file format; a change here needs the same change in
// the reading overload. The back image and the tracker setting are not stored.
void CDrawObj::Serialize(platform::ArchiveWriter& archive) const {
    archive.writeRect(m_position);
    archive.writeRect(m_anchor);
    archive.writeU8(m_flags);
    for (const int style : {m_dashStyle, m_dashCap, m_fillStyle, m_reservedStyle}) {
        writeByte(archive, style);
    }
    archive.writeU8(m_transparency);
    for (const QRgb colour : {m_fillColor, m_secondColor, m_lineColor, m_penEndColor}) {
        writeColour(archive, colour);
    }
    archive.writeU8(m_lineWidth);
    writeByte(archive, m_gradientDirection);
    writeByte(archive, m_hatchStyle);
    archive.writeU8(m_startArrowSize);
    archive.writeU8(m_endArrowSize);
    writeByte(archive, m_startCap);
    writeByte(archive, m_endCap);
    archive.writeString(m_fillPictureName);
    writeByte(archive, m_wrapMode);
    archive.writeU8(m_swapGradientCentre);
    archive.writeU8(m_stretchPicture);
    writeByte(archive, m_penBrushMode);
    writeByte(archive, m_penGradientMode);
    archive.writeU8(m_transparency);
    archive.writeI32(m_nPage);
    archive.writeI32(m_nAttach);
    // The page must stand before the image, because the reader takes the image's colour table from
    // that page's canvas.
    writeImage(archive, m_image);
    archive.writeU8(m_copyMode);
}

// Takes the fields in the order the writing overload puts them. A bad rectangle or image size
// throws, and the fields read up to then keep their new values.
void CDrawObj::Serialize(platform::ArchiveReader& archive, CDrawDoc* document) {
    m_pDocument = document;
    m_position = readPlace(archive);
    m_anchor = readPlace(archive);
    m_flags = archive.readU8();
    for (int* style : {&m_dashStyle, &m_dashCap, &m_fillStyle, &m_reservedStyle}) {
        *style = archive.readU8();
    }
    m_transparency = archive.readU8();
    for (QRgb* colour : {&m_fillColor, &m_secondColor, &m_lineColor, &m_penEndColor}) {
        *colour = readColour(archive);
    }
    m_lineWidth = archive.readU8();
    m_gradientDirection = archive.readU8();
    m_hatchStyle = archive.readU8();
    m_startArrowSize = archive.readU8();
    m_endArrowSize = archive.readU8();
    m_startCap = archive.readU8();
    m_endCap = archive.readU8();
    m_fillPictureName = archive.readString();
    m_wrapMode = archive.readU8();
    m_swapGradientCentre = archive.readU8();
    m_stretchPicture = archive.readU8();
    m_penBrushMode = archive.readU8();
    m_penGradientMode = archive.readU8();
    // The transparency stands twice; the second one counts.
    m_transparency = archive.readU8();
    m_nPage = archive.readI32();
    m_nAttach = archive.readI32();
    m_image = readImage(archive, document, m_nPage);
    m_copyMode = archive.readU8();
}

int CDrawObj::GetHandleCount() const {
    return 8;
}

// Handles run clockwise from 1 at the top left to 8 at the left middle. The edges are used as they
// stand, not normalized, so a handle stays with its edge when a drag pulls it past the opposite
// one. Halves round towards zero: from left 2 to right 7 the middle is 4.
QPoint CDrawObj::GetHandle(int handle) const {
    const platform::Rect& r = m_position;
    const int middleX = r.left + static_cast<int>(r.width() / 2);
    const int middleY = r.top + static_cast<int>(r.height() / 2);
    switch (handle) {
        case 2:
            return {middleX, r.top};
        case 3:
            return {r.right, r.top};
        case 4:
            return {r.right, middleY};
        case 5:
            return {r.right, r.bottom};
        case 6:
            return {middleX, r.bottom};
        case 7:
            return {r.left, r.bottom};
        case 8:
            return {r.left, middleY};
        default:
            return {r.left, r.top};
    }
}

// Opposite handles share a cursor, since they pull along the same line: 3 and 7 on one diagonal, 1
// and 5, by way of the default, on the other.
Qt::CursorShape CDrawObj::GetHandleCursor(int handle) const {
    switch (handle) {
        case 2:
        case 6:
            return Qt::SizeVerCursor;
        case 3:
        case 7:
            return Qt::SizeBDiagCursor;
        case 4:
        case 8:
            return Qt::SizeHorCursor;
        default:
            return Qt::SizeFDiagCursor;
    }
}

// Kind 0 sets the width and kind 1 the dash style; any other kind leaves the object, its views and
// the modified flag untouched. Unlike SetLineWidth and SetLineStyle, this also marks the document
// modified.
void CDrawObj::SetLineProperty(int kind, int value) {
    if (kind == 0) {
        m_lineWidth = static_cast<std::uint8_t>(value);
    } else if (kind == 1) {
        m_dashStyle = value;
    } else {
        return;
    }
    Invalidate();
    if (m_pDocument != nullptr) {
        m_pDocument->SetModifiedFlag(true);
    }
}

void CDrawObj::CopyToBitmap(QImage& /*target*/, bool /*protect*/) {}

// The base paints no shape; a plain object shows nothing but its handles, through DrawTracker.
void CDrawObj::Draw(QPainter& /*painter*/, QPoint /*offset*/, bool /*gammaCorrection*/,
                    bool /*noTracker*/) {}

void CDrawObj::DrawTracker(QPainter& painter, TrackerState state, const EditView& view) {
    if (!m_showTracker || (state != TrackerState::Selected && state != TrackerState::Active)) {
        return;
    }
    painter.save();
    // Inverting what lies underneath keeps the handles visible on any colour, and painting them a
    // second time at the same place removes them. The saved painter state brings the caller's
    // composition mode back.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const QPoint centre = view.DocToClient(GetHandle(handle));
        painter.fillRect(centre.x() - kHandleHalf, centre.y() - kHandleHalf, 2 * kHandleHalf,
                         2 * kHandleHalf, Qt::black);
    }
    painter.restore();
}

// Asks for a repaint both before and after the change: the first covers the place being left, the
// second the new one. Without the first, the old picture would stay on screen.
void CDrawObj::MoveTo(const platform::Rect& position, EditView* view) {
    if (position == m_position) {
        return;
    }
    invalidateIn(view);
    m_position = position;
    invalidateIn(view);
}

void CDrawObj::invalidateIn(EditView* view) {
    if (view != nullptr) {
        view->InvalObj(*this);
    } else {
        Invalidate();
    }
}

// The unit of the point depends on the last argument: cells for an unselected object, client
// pixels for a selected one. The answer is 0 for a miss, 1 for a hit on an unselected body, or the
// handle number. An object on another page or attach index is never hit.
int CDrawObj::HitTest(QPoint point, const EditView& view, bool selected) const {
    if (!IsOn(view.GetPageIndex(), view.GetAttachIndex())) {
        return 0;
    }
    if (!selected) {
        const platform::Rect cells = m_position.normalized();
        // Right and bottom are exclusive, so an object with no width or height cannot be hit this
        // way.
        return point.x() >= cells.left && point.x() < cells.right && point.y() >= cells.top &&
                       point.y() < cells.bottom
                   ? 1
                   : 0;
    }
    // On a small object the handle squares overlap; the lowest number wins because the search
    // stops at the first match.
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const QPoint centre = view.DocToClient(GetHandle(handle));
        if (std::abs(point.x() - centre.x()) <= kHandleHalf &&
            std::abs(point.y() - centre.y()) <= kHandleHalf) {
            return handle;
        }
    }
    return 0;
}

bool CDrawObj::Intersects(const platform::Rect& cells) const {
    return !m_position.normalized().intersected(cells.normalized()).isEmpty();
}

bool CDrawObj::IsInside(const platform::Rect& cells) const {
    platform::Rect own = m_position.normalized();
    // A flat object counts as one cell thick. With left and right both 5 it takes up column 5, so
    // it is not inside an area whose exclusive right edge is 5, though its bare edges would fit.
    if (own.width() == 0) {
        ++own.right;
    }
    if (own.height() == 0) {
        ++own.bottom;
    }
    const platform::Rect outer = cells.normalized();
    return own.left >= outer.left && own.top >= outer.top && own.right <= outer.right &&
           own.bottom <= outer.bottom;
}

void CDrawObj::MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) {
    MoveTo(movedByHandle(handle, cell, square), view);
}

// Works out the rectangle without storing it. Edges may cross during a drag, so the result can
// have a negative width or height.
platform::Rect CDrawObj::movedByHandle(int handle, QPoint cell, bool square) const {
    // These handles are not on the frame; their rectangle comes from the anchor instead of the
    // current position.
    if (handle == 0 || handle > 8) {
        return growFromAnchor(handle, cell, square);
    }
    platform::Rect r = m_position;
    const int x = cell.x();
    const int y = cell.y();
    switch (handle) {
        case 1:
            r.left = x;
            r.top = y;
            break;
        case 2:
            r.top = y;
            break;
        case 3:
            r.right = x;
            r.top = y;
            break;
        case 4:
            r.right = x;
            break;
        case 5:
            r.right = x;
            r.bottom = y;
            break;
        case 6:
            r.bottom = y;
            break;
        case 7:
            r.left = x;
            r.bottom = y;
            break;
        default:
            r.left = x;
            break;
    }
    // A corner shrinks the longer side to the shorter one, while an edge handle fits the other
    // dimension to the side being dragged. The sizes are signed, so the direction of each
    // correction depends on whether the edges have crossed.
    if (square) {
        const auto w = static_cast<int>(r.width());
        const auto h = static_cast<int>(r.height());
        const int d = std::abs(w) - std::abs(h);
        const bool leftCorner = handle == 1 || handle == 7;
        const bool topCorner = handle == 1 || handle == 3;
        switch (handle) {
            case 1:
            case 3:
            case 5:
            case 7:
                if (d > 0) {
                    // The x edge of the corner moves inwards by d.
                    int& edge = leftCorner ? r.left : r.right;
                    // With handle 5 on a 10 by 6 rectangle d is 4, and the right edge moves back
                    // by 4 to give 6 by 6. With handle 1 dragged past the right edge, left 20 and
                    // right 10, the left edge moves to 16 instead.
                    edge += (leftCorner == (w > 0)) ? d : -d;
                } else {
                    // The y edge of the corner moves so the height matches.
                    int& edge = topCorner ? r.top : r.bottom;
                    edge += (topCorner == (h > 0)) ? -d : d;
                }
                break;
            case 2:
            case 6:
                // The height was dragged, so the width follows: 10 by 6 becomes 6 by 6 by moving
                // the right edge, and the left edge stays.
                r.right += w > 0 ? -d : d;
                break;
            case 4:
                // The width was dragged, so the height follows: 10 by 6 becomes 10 by 10 by moving
                // the bottom edge.
                r.bottom += h > 0 ? d : -d;
                break;
            default:
                r.bottom += h > 0 ? d : -d;
                break;
        }
    }
    return r;
}

platform::Rect CDrawObj::growFromAnchor(int handle, QPoint cell, bool square) const {
    const platform::Rect& a = m_anchor;
    const int x = cell.x();
    const int y = cell.y();
    platform::Rect r;
    if (handle == 9) {
        // Stretches from the far side of the anchor to the cell. For an anchor from 3 to 8, value
        // 10 gives 3 to 10, value 1 gives 8 to 1, reversed, and value 5 gives the whole 3 to 8.
        const auto span = [](int value, int low, int high, int& first, int& second) {
            if (value < low) {
                first = high;
                second = value;
            } else if (value > high) {
                first = low;
                second = value;
            } else {
                first = low;
                second = high;
            }
        };
        span(x, a.left, a.right, r.left, r.right);
        span(y, a.top, a.bottom, r.top, r.bottom);
    } else {
        // Covers the anchor and the cell together. The 1 is added because right and bottom are
        // exclusive and the cell itself must be included.
        r = {std::min(a.left, x), std::min(a.top, y), std::max(a.right, x + 1),
             std::max(a.bottom, y + 1)};
    }
    if (square) {
        // Trims the longer side at the end away from the anchor. Anchor (4, 4, 5, 5) with cell (7,
        // 5) gives (4, 4, 8, 6), so d is 2 and the right edge returns to 6; with cell (1, 5) the
        // left edge moves from 1 to 3.
        const auto d = static_cast<int>(r.width() - r.height());
        if (d > 0) {
            (r.left == a.left ? r.right : r.left) += r.left == a.left ? -d : d;
        } else {
            (r.top == a.top ? r.bottom : r.top) += r.top == a.top ? d : -d;
        }
    }
    return r;
}

// The clone's anchor is the current position, not this object's anchor. It is not listed in a
// document until it is added, as CloneInto does.
std::unique_ptr<CDrawObj> CDrawObj::Clone() const {
    auto clone = std::make_unique<CDrawObj>(m_position);
    copyCloneState(*clone);
    return clone;
}

void CDrawObj::copyCloneState(CDrawObj& clone) const {
    clone.CopyProperties(this);
    if (!m_image.isNull()) {
        clone.m_image = m_image.copy();
    }
    // Copied here because neither the look nor CopyProperties carries it.
    clone.m_copyMode = m_copyMode;
}

CDrawObj* CDrawObj::CloneInto(CDrawDoc& document) const {
    return document.Add(Clone(), m_nPage, m_nAttach);
}

// Asks for no repaint, unlike MoveTo; a caller that needs one must invalidate the old and new
// places itself.
void CDrawObj::Offset(int dx, int dy) {
    m_position.left += dx;
    m_position.right += dx;
    m_position.top += dy;
    m_position.bottom += dy;
}

void CDrawObj::Animate(CNetworkView& /*view*/) {}

void CDrawObj::OnEditProperties(EditView& view) {
    EditObjectProperties(*this, view.GetDialogParent());
}

void CDrawObj::SetTextColor(QRgb /*colour*/) {}

void CDrawObj::SetCharFormat(const CharFormat& /*format*/, EditView* /*view*/) {}

void CDrawObj::SetArrow(int end, int cap) {
    if (end == kStartArrow) {
        m_startCap = cap;
    } else if (end == kEndArrow) {
        m_endCap = cap;
    }
    Invalidate();
}

// Answers kNoCap for an end that is neither start nor arrow end, matching SetArrow, which changes
// no cap for such a value.
int CDrawObj::GetArrow(int end) const {
    if (end == kStartArrow) {
        return m_startCap;
    }
    return end == kEndArrow ? m_endCap : kNoCap;
}

// Copies the look, the reserved style and the page and attach index, but not the rectangle or
// images. Null changes nothing, and no repaint is asked for.
void CDrawObj::CopyProperties(const CDrawObj* other) {
    if (other == nullptr) {
        return;
    }
    SetLook(other->GetLook());
    m_reservedStyle = other->m_reservedStyle;
    m_nPage = other->m_nPage;
    m_nAttach = other->m_nAttach;
}

// Must list the same fields as SetLook: one missing from either is lost when properties are copied
// or an object is cloned.
ObjectLook CDrawObj::GetLook() const {
    return {.dashStyle = m_dashStyle,
            .dashCap = m_dashCap,
            .fillStyle = m_fillStyle,
            .penBrushMode = m_penBrushMode,
            .transparency = m_transparency,
            .fillColor = m_fillColor,
            .secondColor = m_secondColor,
            .lineColor = m_lineColor,
            .penEndColor = m_penEndColor,
            .lineWidth = m_lineWidth,
            .gradientDirection = m_gradientDirection,
            .penGradientMode = m_penGradientMode,
            .hatchStyle = m_hatchStyle,
            .startArrowSize = m_startArrowSize,
            .endArrowSize = m_endArrowSize,
            .startCap = m_startCap,
            .endCap = m_endCap,
            .fillPictureName = m_fillPictureName,
            .wrapMode = m_wrapMode,
            .swapGradientCentre = m_swapGradientCentre,
            .stretchPicture = m_stretchPicture,
            .flags = m_flags};
}

// Stores the values without a repaint, so the caller invalidates once after the whole set.
void CDrawObj::SetLook(const ObjectLook& look) {
    m_dashStyle = look.dashStyle;
    m_dashCap = look.dashCap;
    m_fillStyle = look.fillStyle;
    m_penBrushMode = look.penBrushMode;
    m_transparency = look.transparency;
    m_fillColor = look.fillColor;
    m_secondColor = look.secondColor;
    m_lineColor = look.lineColor;
    m_penEndColor = look.penEndColor;
    m_lineWidth = look.lineWidth;
    m_gradientDirection = look.gradientDirection;
    m_penGradientMode = look.penGradientMode;
    m_hatchStyle = look.hatchStyle;
    m_startArrowSize = look.startArrowSize;
    m_endArrowSize = look.endArrowSize;
    m_startCap = look.startCap;
    m_endCap = look.endCap;
    m_fillPictureName = look.fillPictureName;
    m_wrapMode = look.wrapMode;
    m_swapGradientCentre = look.swapGradientCentre;
    m_stretchPicture = look.stretchPicture;
    m_flags = look.flags;
}

void CDrawObj::EndMove() {}

void CDrawObj::CancelMove() {}

// Indexed pixels are what writeImage stores, one byte each. A null image clears the current one.
void CDrawObj::SetImage(const QImage& image) {
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_Indexed8);
}

void CDrawObj::SetBackImage(const QImage& image) {
    m_backImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

// One colour serves both line and fill, and the flags are replaced as a whole. A missing image
// clears the one held before.
void CDrawObj::InitObject(const DrawObjPropTag& properties) {
    m_lineWidth = properties.lineWidth;
    m_lineColor = properties.colour;
    m_fillColor = properties.colour;
    m_flags = properties.filled ? kFill : kOutline;
    SetImage(properties.firstImage != nullptr ? *properties.firstImage : QImage());
    SetBackImage(properties.secondImage != nullptr ? *properties.secondImage : QImage());
    // The fill style changes only when there is an image; otherwise the style set earlier stays.
    if (!m_image.isNull()) {
        m_fillStyle = 2;
    }
    m_copyMode = static_cast<std::uint8_t>(properties.copyColour);
}

// Gathers the fill settings for painting. The 32-bit back image takes precedence over the indexed
// one, which is used when no back image is set.
FillStyle CDrawObj::fillStyle() const {
    return {.style = m_fillStyle,
            .fillColor = m_fillColor,
            .secondColor = m_secondColor,
            .transparency = m_transparency,
            .hatchStyle = m_hatchStyle,
            .gradientDirection = m_gradientDirection,
            .swapGradientCentre = m_swapGradientCentre != 0,
            .stretchPicture = m_stretchPicture != 0,
            .wrapMode = m_wrapMode,
            .picture = m_backImage.isNull() ? m_image : m_backImage};
}

// The null sender means that no view is left out of the update.
void CDrawObj::Invalidate() {
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(nullptr, UpdateHint::Object, this);
    }
}

void CDrawObj::SetLineWidth(int width) {
    // The field is one byte, so it holds 0 to 255; a larger width keeps its low eight bits, 256
    // becoming 0.
    m_lineWidth = static_cast<std::uint8_t>(width);
    Invalidate();
}

void CDrawObj::SetLineStyle(int style) {
    m_dashStyle = style;
    Invalidate();
}

void CDrawObj::SetFillColor(QRgb colour) {
    m_fillColor = colour;
    Invalidate();
}

void CDrawObj::SetLineColor(QRgb colour) {
    m_lineColor = colour;
    Invalidate();
}

// Counts both edge cells: from left 3 to right 7 the width is 5, one more than the rectangle's
// own, and a flat object still measures 1.
QSize CDrawObj::GetCellSize() const {
    const platform::Rect cells = m_position.normalized();
    return {static_cast<int>(cells.width()) + 1, static_cast<int>(cells.height()) + 1};
}

// Decides where HitTest can find the object and which page's colours its image gets when read
// back. It neither moves the object in a document's list nor repaints.
void CDrawObj::SetPlace(int page, int attach) {
    m_nPage = page;
    m_nAttach = attach;
}

}  // namespace sketchkit
