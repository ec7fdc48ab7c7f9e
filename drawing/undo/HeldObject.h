#pragma once

#include "drawing/document/DrawDoc.h"
#include "drawing/document/DrawObj.h"

#include <cstddef>
#include <memory>

namespace sketchkit {

// A drawing object an edit keeps: the document owns it while it is listed,
// the edit while it is not, so an object taken out by an undo goes with the
// edit that holds it.
class HeldObject {
public:
    // An object of the edit's own, not yet listed.
    explicit HeldObject(std::unique_ptr<CDrawObj> object)
        : m_object(object.get()), m_owned(std::move(object)) {}
    // An object the document lists now.
    explicit HeldObject(CDrawObj* listed) : m_object(listed) {}

    CDrawObj* get() const { return m_object; }
    bool IsListed() const { return m_object != nullptr && !m_owned; }

    // Puts the object on top of the document's list, on the page given.
    void List(CDrawDoc& document, int page, int attach) {
        if (m_owned) {
            document.Add(std::move(m_owned), page, attach);
        }
    }
    // Puts the object back into the list at `index`, on its own page.
    void Insert(CDrawDoc& document, std::size_t index) {
        if (m_owned) {
            document.Insert(std::move(m_owned), index);
        }
    }
    void Unlist(CDrawDoc& document) {
        if (IsListed()) {
            m_owned = document.Remove(m_object);
        }
    }

private:
    CDrawObj* m_object;
    std::unique_ptr<CDrawObj> m_owned;
};

}  // namespace sketchkit
