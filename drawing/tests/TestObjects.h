#pragma once

#include "drawing/document/DrawObj.h"

namespace drawtest {

enum class ObjectKind { Ordinary, Range, Magic };

// A drawing object of any kind that says when it is animated and destroyed.
class TestObject : public sketchkit::CDrawObj {
public:
    explicit TestObject(const platform::Rect& position, ObjectKind kind = ObjectKind::Ordinary,
                        bool* destroyed = nullptr)
        : CDrawObj(position), m_destroyed(destroyed) {
        m_bIsRange = kind == ObjectKind::Range;
        m_bIsMagic = kind == ObjectKind::Magic;
    }
    ~TestObject() override {
        if (m_destroyed) {
            *m_destroyed = true;
        }
    }
    void Animate(sketchkit::CNetworkView& /*view*/) override { ++animations; }

    int animations = 0;

private:
    bool* m_destroyed;
};

}  // namespace drawtest
