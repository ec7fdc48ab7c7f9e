#pragma once

#include "drawing/document/ObjectLook.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <Qt>

#include <cstdint>
#include <memory>

class QPainter;

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

namespace sketchkit {

class CDrawDoc;
class CNetworkView;
class EditView;
struct DrawObjPropTag;
struct FillStyle;

// The character format of text objects: face and size.
struct CharFormat {
    QString face = QStringLiteral("Arial");
    int heightTwips = 240;

    bool operator==(const CharFormat&) const = default;
};

// What a drawing tool leaves on a page: geometry and style in cells on one
// page canvas (and optionally one of its attach canvases). The document owns
// it once it is added; embedding turns it into cells. Every object class
// builds on this base.
class VEK_EXPORT CDrawObj {
public:
    // No canvas side exceeds 65535 cells: an object read from a file that
    // reaches farther than this in any direction is damaged, and its sides
    // would not fit the painter's integers.
    static constexpr int kFarthestCell = 1 << 24;

    // The flags bits.
    static constexpr std::uint8_t kOutline = 1;
    static constexpr std::uint8_t kFill = 2;
    // The line caps, and the ends that SetArrow and GetArrow name.
    static constexpr int kNoCap = 16;
    static constexpr int kStartArrow = 61465;
    static constexpr int kEndArrow = 61466;
    // How DrawTracker draws: the handles, or a range's outline.
    enum class TrackerState { Normal = 0, Selected = 1, Active = 2, Outline = 3 };

    // An object read from an archive starts from this one.
    CDrawObj();
    explicit CDrawObj(const platform::Rect& position);
    virtual ~CDrawObj();
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    // Fields in the byte layout every object shares, then the class's own.
    virtual void Serialize(platform::ArchiveWriter& archive) const;
    // Reads what Serialize wrote; `document` lends the canvas colours.
    virtual void Serialize(platform::ArchiveReader& archive, CDrawDoc* document);

    // Handles 1 to 8 run clockwise from the top-left corner.
    virtual int GetHandleCount() const;
    virtual QPoint GetHandle(int handle) const;
    virtual Qt::CursorShape GetHandleCursor(int handle) const;
    // Kind 0 sets the line width, kind 1 the dash style.
    virtual void SetLineProperty(int kind, int value);
    // Copies the object's cells into `target`; only cell-carrying objects do.
    virtual void CopyToBitmap(QImage& target, bool protect);
    // Paints the object in cell coordinates.
    virtual void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
                      bool noTracker = false);
    virtual void DrawTracker(QPainter& painter, TrackerState state, const EditView& view);
    virtual void MoveTo(const platform::Rect& position, EditView* view);
    // `point` is in client pixels when `selected` asks for a handle, else in
    // cells; 0 for no hit.
    virtual int HitTest(QPoint point, const EditView& view, bool selected) const;
    virtual bool Intersects(const platform::Rect& cells) const;
    // Inside `cells`, counting a line as one cell wide or high.
    virtual bool IsInside(const platform::Rect& cells) const;
    virtual void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view);
    // Opening an object edits its properties.
    virtual void OnOpen(EditView& view) { OnEditProperties(view); }
    // The "Properties" sheet of the object's line and text; after OK the
    // object takes what the pages show.
    virtual void OnEditProperties(EditView& view);
    // A plain object of the same position, style and 8-bit image, on this
    // object's page; classes that must keep their own kind override it.
    virtual std::unique_ptr<CDrawObj> Clone() const;
    virtual void Offset(int dx, int dy);
    virtual platform::Rect GetRect() const { return m_position; }
    // Called by every view of the page on its animation timer.
    virtual void Animate(CNetworkView& view);
    virtual void SetTextColor(QRgb colour);
    virtual QRgb GetTextColor() const { return 0; }
    virtual void SetCharFormat(const CharFormat& format, EditView* view);
    virtual CharFormat GetCharFormat() const { return {}; }
    // Row and column objects write their cells into the canvas themselves
    // (CopyToBitmap) instead of being drawn.
    virtual bool CopiesItsCells() const { return false; }
    virtual void SetArrow(int end, int cap);
    virtual int GetArrow(int end) const;
    virtual void CopyProperties(const CDrawObj* other);
    virtual bool HasResult() const { return false; }
    virtual void EndMove();
    virtual void CancelMove();
    // An 8-bit copy of `image`; a null image clears it.
    virtual void SetImage(const QImage& image);
    // An ARGB copy of `image`; a null image clears it.
    virtual void SetBackImage(const QImage& image);
    // Whether the object is a line whose two ends may carry arrow heads.
    virtual bool HasArrowEnds() const { return false; }

    // A clone added to `document` on this object's page and attach canvas.
    CDrawObj* CloneInto(CDrawDoc& document) const;
    // The line, fill and line ends, as the property pages edit them.
    ObjectLook GetLook() const;
    void SetLook(const ObjectLook& look);
    // The drawing properties a tool gives a new object.
    void InitObject(const DrawObjPropTag& properties);
    // Asks every view to redraw the object's area.
    void Invalidate();
    void SetLineWidth(int width);
    void SetLineStyle(int style);
    void SetFillColor(QRgb colour);
    void SetLineColor(QRgb colour);
    // The normalised position counted inclusively.
    QSize GetCellSize() const;
    QRgb GetLineColor() const { return m_lineColor; }
    QRgb GetFillColor() const { return m_fillColor; }
    int GetLineWidth() const { return m_lineWidth; }
    // The sizes of both arrow caps together.
    int GetArrowSizes() const { return m_startArrowSize + m_endArrowSize; }
    int GetLineStyle() const { return m_dashStyle; }
    std::uint8_t GetFlags() const { return m_flags; }
    int GetFillStyle() const { return m_fillStyle; }
    const QImage& GetImage() const { return m_image; }
    const platform::Rect& GetAnchorRect() const { return m_anchor; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    void SetShowTracker(bool show) { m_showTracker = show; }

    bool IsRangeObject() const { return m_bIsRange; }
    bool IsMagicObject() const { return m_bIsMagic; }
    // Neither a range nor a magic-wand object.
    bool IsOrdinaryObject() const { return !m_bIsRange && !m_bIsMagic; }

    // Set when the object is added to a document.
    CDrawDoc* GetDocument() const { return m_pDocument; }
    int GetPageIndex() const { return m_nPage; }
    int GetAttachIndex() const { return m_nAttach; }
    bool IsOn(int page, int attach) const { return m_nPage == page && m_nAttach == attach; }
    // For an object that is never added to a document.
    void SetPlace(int page, int attach);

protected:
    // Redraws the old area and the new one.
    void invalidateIn(EditView* view);
    // The position after dragging `handle` to `cell`, as MoveHandleTo of the
    // base moves it.
    platform::Rect movedByHandle(int handle, QPoint cell, bool square) const;
    // The anchor-relative rectangle of handle 9 and of handles 0 and above 9.
    platform::Rect growFromAnchor(int handle, QPoint cell, bool square) const;
    // The brush the object's fill style asks for, the back image before the
    // image as its picture.
    FillStyle fillStyle() const;
    // What every clone takes over: the style, an 8-bit copy of the image and
    // the copy mode.
    void copyCloneState(CDrawObj& clone) const;

    platform::Rect m_position;
    bool m_shown = true;
    bool m_bIsRange = false;
    bool m_bIsMagic = false;
    std::uint8_t m_flags = 0;
    platform::Rect m_anchor;
    int m_dashStyle = 0;
    int m_dashCap = 2;
    int m_fillStyle = 4;
    int m_penBrushMode = 0;
    int m_reservedStyle = 0;
    std::uint8_t m_transparency = 0;
    QRgb m_fillColor = qRgba(192, 255, 255, 255);
    QRgb m_secondColor = qRgba(255, 255, 100, 255);
    QRgb m_lineColor = qRgba(0, 0, 0, 255);
    QRgb m_penEndColor = qRgba(0, 0, 0, 255);
    std::uint8_t m_lineWidth = 2;
    int m_gradientDirection = 2;
    int m_penGradientMode = 0;
    int m_hatchStyle = 0;
    std::uint8_t m_startArrowSize = 2;
    std::uint8_t m_endArrowSize = 4;
    int m_startCap = 241;
    int m_endCap = 19;
    QString m_fillPictureName;
    QImage m_image;
    QImage m_backImage;
    int m_wrapMode = 0;
    std::uint8_t m_swapGradientCentre = 0;
    std::uint8_t m_stretchPicture = 0;
    bool m_showTracker = true;
    std::uint8_t m_copyMode = 0;

private:
    friend class CDrawDoc;

    CDrawDoc* m_pDocument = nullptr;
    int m_nPage = 1;
    int m_nAttach = -1;
};

}  // namespace sketchkit
