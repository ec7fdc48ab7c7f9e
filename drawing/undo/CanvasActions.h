#pragma once

#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/undo/Action.h"
#include "drawing/undo/HeldObject.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The edits of canvas cells. Each keeps only the cells it changed, so that
// undoing restores exactly those codes.

namespace sketchkit {

class CDeleteAction;

// Adds an object while it is drawn and, once finished, turns it into cells
// of the page canvas.
class VEK_EXPORT CAddEmbedAction : public CMAction {
public:
    CAddEmbedAction(EditView& view, int type, std::unique_ptr<CDrawObj> object);

    void Do() override;
    void Undo() override;
    void Redo() override;
    void Finish() override;
    CDrawObj* GetObject() const override { return m_object.get(); }
    std::size_t GetMemorySize() const override;

    // The cells the finished object covers on the canvas; empty before.
    const platform::Rect& GetEmbedRect() const { return m_rect; }

private:
    void Embed();
    // Draws or copies the object into the embed rectangle's cells.
    void WriteCells();

    HeldObject m_object;
    QImage m_saved;
    platform::Rect m_rect;
};

// Turns every object of the view's page into cells at once.
class VEK_EXPORT CEmbedAction : public CMAction {
public:
    CEmbedAction(EditView& view, int type);
    ~CEmbedAction() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    std::size_t GetMemorySize() const override;

private:
    struct SavedArea {
        QImage cells;
        platform::Rect rect;
    };

    std::vector<SavedArea> m_saved;
    std::unique_ptr<CDeleteAction> m_delete;
};

// Several embedded objects as one edit: the cells of a row or column
// insertion, a batch copy or a paste.
class VEK_EXPORT CRowColAction : public CMAction {
public:
    CRowColAction(EditView& view, int type);
    ~CRowColAction() override;

    // A part drawn in `view`, which may be another view of the document.
    void Add(EditView& view, std::unique_ptr<CDrawObj> object);

    void Do() override;
    void Undo() override;
    void Redo() override;
    void Finish() override;
    CDrawObj* GetObject() const override;
    std::size_t GetMemorySize() const override;

private:
    std::vector<std::unique_ptr<CAddEmbedAction>> m_parts;
};

// Writes a prepared picture of cells over the page canvas.
class VEK_EXPORT CBitmapAction : public CMAction {
public:
    // 8-bit pictures of the cells at `rect` before and after the edit.
    CBitmapAction(EditView& view, int type, const platform::Rect& rect, QImage before,
                  QImage after);

    void Do() override;
    void Undo() override;
    void Redo() override;
    std::size_t GetMemorySize() const override;

private:
    platform::Rect m_rect;
    QImage m_before;
    QImage m_after;
};

// An edit that saves the cells of its rectangle, clipped to the canvas, when
// it is made and copies them back when undone.
class VEK_EXPORT CSavedAreaAction : public CMAction {
public:
    void Do() override;
    void Undo() override;
    void Redo() override;
    std::size_t GetMemorySize() const override;

protected:
    CSavedAreaAction(EditView& view, int type, const platform::Rect& rect);

    // Changes the cells of the rectangle.
    virtual void Apply() = 0;
    const platform::Rect& GetArea() const { return m_rect; }
    const QImage& GetSaved() const { return m_saved; }

private:
    platform::Rect m_rect;
    QImage m_saved;
};

// Clears a rectangle to the colour of code 0.
class VEK_EXPORT CClearAction : public CSavedAreaAction {
public:
    CClearAction(EditView& view, int type, const platform::Rect& rect);

protected:
    void Apply() override;

private:
    QColor m_clearColour;
};

// Sets code 0 in the cells of a rectangle that lie in a region.
class VEK_EXPORT CClearColorBlockAction : public CSavedAreaAction {
public:
    CClearColorBlockAction(EditView& view, int type, const platform::Rect& rect,
                           const QRegion& region);

protected:
    void Apply() override;

private:
    QRegion m_region;
};

// Recolours the codes of an area by a table that the colour dialog fills.
class VEK_EXPORT CChgClrAction : public CMAction {
public:
    enum class Scope { Inside = 0, OutsideInData = 1, WholeData = 2 };
    struct Replacement {
        std::uint8_t code;
        // Clear: the nearest of the kept replacements' colours stands in.
        bool keep;
    };

    CChgClrAction(EditView& view, const platform::Rect& rect, Scope scope);

    void Do() override;
    void Undo() override;
    void Redo() override;
    std::size_t GetMemorySize() const override;

    // One entry for each code of the scope, at first the code itself, kept.
    std::map<std::uint8_t, Replacement>& GetReplacements() { return m_replacements; }
    // The first cell of the scope with `code`, row by row from the top or
    // from the bottom, in canvas coordinates.
    std::optional<QPoint> FindColorPoint(std::uint8_t code, bool fromTop) const;

private:
    void Recolour();
    bool InScope(int x, int y) const;
    // The saved copy's cell for canvas cell (x, y).
    std::uint8_t SavedCode(int x, int y) const;
    platform::Rect ScopeBounds() const;
    std::uint8_t Recoloured(std::uint8_t code);

    std::map<std::uint8_t, Replacement> m_replacements;
    QImage m_saved;
    platform::Rect m_rect;
    platform::Rect m_data;
    Scope m_scope;
    std::optional<std::map<std::uint8_t, std::uint8_t>> m_nearest;
};

// Mirrors an area left to right (0), passing codes through the colour pairs
// of the mirror settings, or top to bottom (1). Each mirror undoes itself.
class VEK_EXPORT CMirrorAction : public CMAction {
public:
    CMirrorAction(EditView& view, int type, const platform::Rect& rect, int mode);

    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Mirror();
    std::uint8_t Swapped(std::uint8_t code) const;

    platform::Rect m_rect;
    int m_mode;
    bool m_swap;
    std::map<std::uint8_t, std::uint8_t> m_pairs;
};

// Grows or shrinks the page's canvases from an anchor. A shrink keeps every
// canvas as it was, so that undoing it brings back the cells it cut off.
class VEK_EXPORT CModifySizeAction : public CMAction {
public:
    CModifySizeAction(EditView& view, QPoint anchor, QSize change);

    // Whether the canvases of `document` may change by `change`: false,
    // after telling the user why with the size, when the pattern could then
    // no longer be saved as opening it again reads.
    static bool Allows(CDrawDoc& document, QSize change);

    void Do() override;
    void Undo() override;
    void Redo() override;
    std::size_t GetMemorySize() const override;

private:
    void SaveCanvases();
    void RestoreCanvases();

    QPoint m_anchor;
    QSize m_change;
    // The canvases before a shrink, in the document's order.
    std::vector<QImage> m_saved;
};

}  // namespace sketchkit
