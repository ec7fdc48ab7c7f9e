#pragma once

#include "drawing/document/DrawObj.h"

#include <QPainter>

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

// An object that paints its cells in one colour, as a filled shape does.
class FilledObject : public sketchkit::CDrawObj {
public:
    FilledObject(const platform::Rect& position, QRgb colour) : CDrawObj(position) {
        SetLineWidth(0);
        SetFillColor(colour);
    }
    void Draw(QPainter& painter, QPoint /*offset*/, bool /*gamma*/, bool /*noTracker*/) override {
        painter.fillRect(GetRect().normalized().toQRect(), QColor::fromRgba(GetFillColor()));
    }
};

}  // namespace drawtest
