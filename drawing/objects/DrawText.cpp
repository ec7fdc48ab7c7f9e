/*
 * Keeps a string with its font, alignment and frame, draws it in the object's rectangle and keeps
 * that rectangle large enough for it. MakeCellFont supplies the font and textFlags the layout for
 * both drawing and measuring. A handle drag first moves the box and then goes through RecalcSize,
 * which measures the text in the new rectangle. The frame number is kept beside the rectangle kind
 * of the base: drawing checks the frame, while handles and hit tests go by the kind.
 */
#include "drawing/objects/DrawText.h"

#include "drawing/dialogs/ToolOptions.h"
#include "drawing/document/ArchiveColour.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/properties/PropertiesSheet.h"
#include "drawing/properties/TextCharFormat.h"
#include "platform/archive/Archive.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace sketchkit {
namespace {

// The string format flag that lets a text run past its rectangle.
constexpr int kNoClip = 16384;
// The longest face name the font record holds.
constexpr int kFaceLength = 32;
// Text is measured and drawn as on a screen of 96 dots an inch: a point is
// 96 / 72 cells.
constexpr double kCellsPerPoint = 96.0 / 72.0;
// The box of an empty text.
constexpr QSize kEmptyTextSize{4, 9};

enum FontStyleBit { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeout = 8 };

// Moves the far one of the edges `first` and `second` (left and right, or
// top and bottom) so that they lie `size` apart.
void stretchSpan(std::int32_t& first, std::int32_t& second, int size) {
    // The direction of the span is kept: edges 10 and 4 at size 20 become 24 and 4. Equal edges
    // move the first one, so the caller has to normalize the result.
    if (first < second) {
        second = first + size;
    } else {
        first = second + size;
    }
}

// Views of other types are skipped; a null result, also for a null document, makes RecalcSize
// leave the box alone.
EditView* firstEditView(const CDrawDoc* document) {
    if (document == nullptr) {
        return nullptr;
    }
    for (DocumentView* view : document->GetViews()) {
        if (auto* editView = dynamic_cast<EditView*>(view)) {
            return editView;
        }
    }
    return nullptr;
}

}  // namespace

QFont MakeCellFont(const QString& face, int points, int style) {
    QFont font(face);
    // 12 points become 16 cells and 10 points 13 (13.33 rounded). The floor of 1 is needed because
    // Qt refuses a pixel size of 0 or less.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kCellsPerPoint))));
    font.setBold((style & kBold) != 0);
    font.setItalic((style & kItalic) != 0);
    font.setUnderline((style & kUnderline) != 0);
    font.setStrikeOut((style & kStrikeout) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

CDrawText::CDrawText() = default;

CDrawText::CDrawText(const platform::Rect& position)
    : CDrawRect(position, kFrameNone), m_text(QStringLiteral("Text")) {}

CDrawText::~CDrawText() = default;

void CDrawText::Serialize(platform::ArchiveWriter& archive) const {
    CDrawRect::Serialize(archive);
    archive.writeI32(m_frame);
    archive.writeString(m_text);
    writeColour(archive, m_textColor);
    archive.writeString(m_fontName);
    for (const int value : {m_fontSize, m_fontStyle, m_trimming, m_formatFlags, m_textAlignment}) {
        writeByte(archive, value);
    }
}

void CDrawText::Serialize(platform::ArchiveReader& archive, CDrawDoc* document) {
    // Values are read strictly in the order the writer puts them out; a field added or moved here
    // needs the same change there.
    CDrawRect::Serialize(archive, document);
    m_frame = archive.readI32();
    m_text = archive.readString();
    m_textColor = readColour(archive);
    m_fontName = archive.readString();
    for (int* value : {&m_fontSize, &m_fontStyle, &m_trimming, &m_formatFlags, &m_textAlignment}) {
        *value = archive.readU8();
    }
}

int CDrawText::GetHandleCount() const {
    // The corner handle's own number serves as the count, as it is the last handle.
    return GetKind() == kRoundRectangle ? kCornerHandle : 8;
}

QPoint CDrawText::GetHandle(int handle) const {
    if (GetKind() == kRoundRectangle && handle == kCornerHandle) {
        return CornerHandle();
    }
    return CDrawObj::GetHandle(handle);
}

Qt::CursorShape CDrawText::GetHandleCursor(int handle) const {
    if (GetKind() == kRoundRectangle && handle == kCornerHandle) {
        return Qt::SizeAllCursor;
    }
    return CDrawObj::GetHandleCursor(handle);
}

int CDrawText::textFlags() const {
    int flags = 0;
    // One number sets both directions: 1 centres, 2 goes to the bottom right, and 0 or any unknown
    // value to the top left.
    switch (m_textAlignment) {
        case 1:
            flags = Qt::AlignHCenter | Qt::AlignVCenter;
            break;
        case 2:
            flags = Qt::AlignRight | Qt::AlignBottom;
            break;
        default:
            flags = Qt::AlignLeft | Qt::AlignTop;
            break;
    }
    if ((m_formatFlags & kNoWrap) == 0) {
        flags |= Qt::TextWordWrap;
    }
    if ((m_formatFlags & kNoClip) != 0) {
        flags |= Qt::TextDontClip;
    }
    return flags;
}

void CDrawText::Draw(QPainter& painter, QPoint /*offset*/, bool gammaCorrection,
                     bool /*noTracker*/) {
    painter.save();
    // Leaves out kFrameNone and also any number outside the enum, which an archive can deliver
    // because the frame is read unchecked.
    if (m_frame >= kFrameRectangle && m_frame <= kFrameEllipse) {
        DrawBox(painter, gammaCorrection);
    }
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(MakeCellFont(m_fontName, m_fontSize, GetTextFontStyle()));
    painter.setPen(QColor::fromRgba(m_fillColor));
    const QRectF layout(m_position.left, m_position.top, static_cast<qreal>(m_position.width()),
                        static_cast<qreal>(m_position.height()));
    painter.drawText(layout, textFlags(), m_text);
    painter.restore();
}

QSize CDrawText::MeasureText() const {
    // The layout rectangle matters when the text wraps, since its width then decides the number of
    // lines and so the height.
    const QRectF layout(m_position.left, m_position.top, static_cast<qreal>(m_position.width()),
                        static_cast<qreal>(m_position.height()));
    const QRectF bounds = QFontMetricsF(MakeCellFont(m_fontName, m_fontSize, m_fontStyle))
                              .boundingRect(layout, textFlags(), m_text);
    return {static_cast<int>(bounds.width()), static_cast<int>(bounds.height())};
}

// Only ever enlarges the box. With a text of 50 by 16 and a line width of 1, the framed size is 56
// by 22; a width below 58 becomes 66 and a height below 23 becomes 26. The new sizes lie above the
// limits, so a second call with the same measured text changes nothing.
void CDrawText::RecalcSize(EditView* view) {
    EditView* target = view != nullptr ? view : firstEditView(GetDocument());
    if (target == nullptr) {
        return;
    }
    QSize text = MeasureText();
    if (text.width() == 0) {
        text = kEmptyTextSize;
    }
    const int lw = m_lineWidth;
    const int framedWidth = text.width() + 2 * lw + 4;
    const int framedHeight = text.height() + 2 * lw + 4;
    platform::Rect box = m_position;
    if (std::abs(box.width()) < framedWidth + 2 * lw) {
        stretchSpan(box.left, box.right, framedWidth + 2 * lw + 8);
    }
    if (std::abs(box.height()) < framedHeight + lw) {
        stretchSpan(box.top, box.bottom, framedHeight + 2 * lw + 2);
    }
    // stretchSpan keeps swapped edges swapped, so they are put in order before the move.
    MoveTo(box.normalized(), target);
}

bool CDrawText::Intersects(const platform::Rect& cells) const {
    // The cheap test on the box comes first; only frames that leave the box's corners empty need
    // the exact area test after it.
    if (!CDrawObj::Intersects(cells)) {
        return false;
    }
    switch (GetKind()) {
        case kRectangle:
        case kLine:
        case kArrowLine:
            return true;
        case kRoundRectangle:
        case kEllipse:
            return BoxAreaTouches(cells);
        default:
            return false;
    }
}

void CDrawText::MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) {
    if (GetKind() == kRoundRectangle && handle == kCornerHandle) {
        DragCorner(cell);
        return;
    }
    // The move has to come before the refit, because RecalcSize measures and stretches m_position.
    MoveTo(movedByHandle(handle, cell, square), view);
    RecalcSize(view);
}

void CDrawText::OnEditProperties(EditView& view) {
    EditTextObject(*this, view.GetDialogParent());
}

std::unique_ptr<CDrawObj> CDrawText::Clone() const {
    auto clone = std::make_unique<CDrawText>(m_position);
    copyCloneState(*clone);
    // copyTextFields leaves out the font record, so it is copied here for the clone's
    // GetCharFormat to report the same font.
    clone->m_recordFace = m_recordFace;
    clone->m_recordHeight = m_recordHeight;
    return clone;
}

void CDrawText::CopyProperties(const CDrawObj* other) {
    CDrawRect::CopyProperties(other);
    // An object of another type passes on no more than the rectangle's properties.
    if (const auto* text = dynamic_cast<const CDrawText*>(other)) {
        copyTextFields(*text);
    }
}

void CDrawText::copyTextFields(const CDrawText& other) {
    m_alignment = other.m_alignment;
    m_reserved = other.m_reserved;
    m_textAlignment = other.m_textAlignment;
    m_textColor = other.m_textColor;
    m_fontName = other.m_fontName;
    m_fontSize = other.m_fontSize;
    m_fontStyle = other.m_fontStyle;
    m_formatFlags = other.m_formatFlags;
    m_frame = other.m_frame;
    // The string goes along with the format, so CopyProperties replaces the text as well.
    m_text = other.m_text;
    m_trimming = other.m_trimming;
}

void CDrawText::SetTextColor(QRgb colour) {
    m_textColor = colour | 0xFF000000U;
    Invalidate();
}

void CDrawText::SetFrame(int frame) {
    // The number is handed on unchanged as the kind, so the Frame values must agree with the kind
    // numbers of the base.
    m_frame = frame;
    SetKind(frame);
}

void CDrawText::SetCharFormat(const CharFormat& format, EditView* /*view*/) {
    m_recordFace = format.face.left(kFaceLength);
    m_fontName = m_recordFace;
    // A twip is a twentieth of a point, and part points are dropped: 250 twips give 12 points,
    // which GetCharFormat reports as 240.
    const auto points = static_cast<int>(std::trunc(format.heightTwips / double{kTwipsPerPoint}));
    m_recordHeight = points;
    m_fontSize = points;
}

CharFormat CDrawText::GetCharFormat() const {
    // A negative height counts pixels of 15 twips, a 96th of an inch: -16 gives 16 × 15 = 240
    // twips, or 12 points. A positive height counts points.
    const int twips = m_recordHeight < 0 ? static_cast<int>(std::trunc(-m_recordHeight + 0.5)) * 15
                                         : m_recordHeight * kTwipsPerPoint;
    return {.face = m_recordFace, .heightTwips = twips};
}

}  // namespace sketchkit
