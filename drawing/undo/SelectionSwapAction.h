#pragma once

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/undo/Action.h"

#include <utility>
#include <vector>

namespace sketchkit {

// An edit of one property of every object of a selection. It keeps the
// property's other value; undo and redo both swap it with the objects' own.
template <typename Value>
class CSelectionSwapAction : public CMAction {
public:
    void Undo() override {
        CMAction::Undo();
        Apply();
    }
    void Redo() override {
        CMAction::Redo();
        Apply();
    }

protected:
    // The derived constructor keeps the values (KeepValues), which are read
    // through its own overrides.
    CSelectionSwapAction(EditView& view, int type, const ObjectRefs& selection)
        : CMAction(view, type), m_objects(selection) {}

    virtual Value Read(const CDrawObj& object) const = 0;
    virtual void Write(CDrawObj& object, const Value& value) = 0;

    void KeepValues() {
        m_kept.clear();
        for (const CDrawObj* object : m_objects) {
            m_kept.push_back(object != nullptr ? Read(*object) : Value{});
        }
    }
    void Apply() {
        GetDocument().UpdateAllViews(nullptr, UpdateHint::Objects, m_objects);
        for (std::size_t index = 0; index < m_objects.size(); ++index) {
            if (CDrawObj* object = m_objects[index]) {
                Value current = Read(*object);
                Write(*object, m_kept[index]);
                m_kept[index] = std::move(current);
            }
        }
        GetDocument().UpdateAllViews(nullptr, UpdateHint::Objects, m_objects);
    }
    const ObjectRefs& Objects() const { return m_objects; }

private:
    ObjectRefs m_objects;
    std::vector<Value> m_kept;
};

}  // namespace sketchkit
