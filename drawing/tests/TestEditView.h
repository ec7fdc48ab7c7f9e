/*
 * Stands in for a window so that tools and edits can run in a test. Requests to show or change
 * something are recorded in public members or ignored, and questions about the view are answered
 * from fields that a test can set beforehand. The view adds itself to the document when built and
 * removes itself when destroyed, so the document has to outlive it.
 */
#pragma once

// A view to edit a test document in: it keeps a selection, counts what the
// edits ask of it, and maps cells to client pixels at a fixed zoom.

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"

#include <QCursor>
#include <QMimeData>

#include <optional>

#include <utility>
#include <vector>

namespace drawtest {

class TestEditView : public sketchkit::EditView {
public:
    using UpdateHint = sketchkit::UpdateHint;

    struct Told {
        UpdateHint hint;
        std::vector<sketchkit::CDrawObj*> objects;  // empty for the selection
    };

    explicit TestEditView(sketchkit::CDrawDoc& document, int page = 0, int attach = -1)
        : m_document(document), m_page(page), m_attach(attach) {
        m_document.AddView(this);
    }
    ~TestEditView() override { m_document.RemoveView(this); }
    // A copy would not be registered with the document, yet its destructor would call RemoveView.
    TestEditView(const TestEditView&) = delete;
    TestEditView& operator=(const TestEditView&) = delete;

    void OnUpdate(DocumentView* /*sender*/, UpdateHint hint, sketchkit::CDrawObj* object) override {
        // Records one entry even when the object is null, unlike the empty list that a null
        // pointer gives in OnUpdateObjects.
        told.push_back({hint, {object}});
    }
    void OnUpdateObjects(DocumentView* /*sender*/, UpdateHint hint,
                         const sketchkit::ObjectRefs* objects) override {
        told.push_back({hint, objects != nullptr ? *objects : sketchkit::ObjectRefs{}});
    }
    QSize PageCells() const override { return m_document.GetPageSize(m_page); }
    void SyncToZoom(float /*zoom*/) override {}
    void SyncToScroll(std::optional<int> /*x*/, std::optional<int> /*y*/) override {}
    void SyncToCross(QPoint /*client*/) override {}
    void Refresh() override {}
    std::vector<QRgb> GetShieldColor() const override { return shieldColours; }

    sketchkit::CDrawDoc* GetDocument() const override { return &m_document; }
    // The document, not the view, so two views of one document name the same target.
    const void* GetActionTarget() const override { return &m_document; }
    int GetPageIndex() const override { return m_page; }
    int GetAttachIndex() const override { return m_attach; }
    // The scroll position is in pixels, so it comes off after the scaling: with a scroll of (15,
    // 0), cell (4, 5) lies at (25, 50).
    QPoint DocToClient(QPoint cell) const override { return cell * kZoom - scroll; }
    QPoint ClientToDoc(QPoint pixel) const override {
        const QPoint scrolled = pixel + scroll;
        // Any pixel of a cell gives that cell: with no scroll, 40 to 49 give 4. The division
        // rounds towards zero.
        return {scrolled.x() / kZoom, scrolled.y() / kZoom};
    }
    float GetZoomRatio() const override { return zoomRatio; }
    void InvalObj(const sketchkit::CDrawObj& object) override { invalidated.push_back(&object); }
    void TakeFocus() override { ++focused; }

    int GetPasteCount() const override { return pasteCount; }
    void SetPasteCount(int count) override { pasteCount = count; }
    std::vector<std::unique_ptr<sketchkit::CDrawObj>> PasteNative(
        const QMimeData& /*data*/) override {
        // Hands the objects over and leaves the list empty, so a second paste gives nothing until
        // the test fills it again.
        return std::exchange(clipboardObjects, {});
    }
    std::unique_ptr<sketchkit::CDrawObj> PasteEmbedded(const QMimeData& /*data*/) override {
        // Only the request is counted; there is never an object to paste.
        ++embeddedPastes;
        return nullptr;
    }

    void ModifyCanvasSize(QPoint anchor, QSize change) override {
        canvasSizeChanges.emplace_back(anchor, change);
    }
    QColor GetRGB_Color0() override { return colourZero; }

    void OnNotifyDrawShapeChange(int oldShape, int newShape) override {
        shapeChanges.emplace_back(oldShape, newShape);
    }
    bool IsFuncView() const override { return funcView; }
    bool OriginIsTop() override { return originAtTop; }
    // Mirrors about column `mirrorAxis`, when set.
    bool GetSymmetryPoint(QPoint& cell) const override {
        if (!mirrorAxis) {
            return false;
        }
        // About column 15, column 2 goes to 28 and column 31 to -1. In the second case the answer
        // is false although the cell has already been changed, so the cell is to be used only
        // after true.
        cell.setX(2 * *mirrorAxis - cell.x());
        return cell.x() >= 0;
    }
    // Leaves both arguments as they came, so mirroring changes no colour here.
    void GetSymmetryColor(std::uint8_t& /*index*/, QRgb& /*colour*/) const override {}
    QPoint GetScrollPosition() const override { return scroll; }
    void ScrollToPosition(QPoint position) override { scroll = position; }
    QRect GetClientRect() const override { return clientRect; }
    // Keeps the shape alone; a cursor made from a picture reads as Qt::BitmapCursor.
    void SetToolCursor(const QCursor& cursor) override { cursorShape = cursor.shape(); }
    void ChangePenBrush() override { ++penBrushChanges; }
    void OnZoomIn(float step, bool setCross) override { zooms.emplace_back(step, setCross); }
    void OnZoomOut(float step, bool setCross) override { zooms.emplace_back(-step, setCross); }
    void OnZoomClick(QPoint client) override { zoomClicks.push_back(client); }
    void StartFloatingPaste(const QImage& bitmap, QPoint hotSpot) override {
        floatingPastes.push_back({bitmap, hotSpot});
    }

    static constexpr int kZoom = 10;
    // What the view answers as its zoom; its cells stay kZoom pixels wide.
    float zoomRatio = kZoom;

    // Client pixels of a cell's first pixel: where a test clicks a cell.
    static QPoint at(int x, int y) { return QPoint(x, y) * kZoom + QPoint(kZoom / 2, kZoom / 2); }

    std::vector<Told> told;
    // Addresses only, not owned. An object may be gone by the time a test looks, so compare them
    // and do not follow them.
    std::vector<const sketchkit::CDrawObj*> invalidated;
    std::vector<std::unique_ptr<sketchkit::CDrawObj>> clipboardObjects;
    std::vector<std::pair<QPoint, QSize>> canvasSizeChanges;
    std::vector<QRgb> shieldColours;
    // The same colour as item 0 of the drawing fixture.
    QColor colourZero{0x14, 0x14, 0x14};
    std::vector<std::pair<int, int>> shapeChanges;
    // The zoom steps asked for, negative for zooming out, with their cross
    // flags.
    std::vector<std::pair<float, bool>> zooms;
    std::vector<QPoint> zoomClicks;
    struct FloatingPaste {
        QImage bitmap;
        QPoint hotSpot;
    };
    std::vector<FloatingPaste> floatingPastes;
    int penBrushChanges = 0;
    // While unset, GetSymmetryPoint reports no mirrored cell.
    std::optional<int> mirrorAxis;
    QPoint scroll;
    QRect clientRect{0, 0, 400, 300};
    Qt::CursorShape cursorShape = Qt::ArrowCursor;
    bool funcView = false;
    bool originAtTop = true;
    int focused = 0;
    int pasteCount = 0;
    int embeddedPastes = 0;

private:
    sketchkit::CDrawDoc& m_document;
    int m_page;
    int m_attach;
};

}  // namespace drawtest
