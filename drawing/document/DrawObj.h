#pragma once

#include "platform/geometry/Rect.h"
#include "platform/support/Export.h"

namespace sketchkit {

class CDrawDoc;
class CNetworkView;

// What a drawing tool leaves on a page: an object on one page canvas (and
// optionally one of its attach canvases), in cells. The document owns it once
// it is added. The object classes build on this base.
class VEK_EXPORT CDrawObj {
public:
    explicit CDrawObj(const platform::Rect& position);
    virtual ~CDrawObj();
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    // True when the normalised position and the normalised `cells` share a cell.
    virtual bool Intersects(const platform::Rect& cells) const;
    // Called by every view of the page on its animation timer; the base does
    // nothing.
    virtual void Animate(CNetworkView& view);

    // The position as stored: a line keeps its start in left and top.
    const platform::Rect& GetRect() const { return m_position; }
    bool IsRangeObject() const { return m_bIsRange; }
    bool IsMagicObject() const { return m_bIsMagic; }
    // Neither a range nor a magic-wand object.
    bool IsOrdinaryObject() const { return !m_bIsRange && !m_bIsMagic; }

    // Set when the object is added to a document.
    CDrawDoc* GetDocument() const { return m_pDocument; }
    int GetPageIndex() const { return m_nPage; }
    int GetAttachIndex() const { return m_nAttach; }
    bool IsOn(int page, int attach) const { return m_nPage == page && m_nAttach == attach; }

protected:
    platform::Rect m_position;
    bool m_bIsRange = false;
    bool m_bIsMagic = false;

private:
    friend class CDrawDoc;

    CDrawDoc* m_pDocument = nullptr;
    int m_nPage = 1;
    int m_nAttach = -1;
};

}  // namespace sketchkit
