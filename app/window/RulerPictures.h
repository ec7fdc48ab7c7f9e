#pragma once

#include "app/window/RulerScale.h"

#include <QImage>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace tarvex {

// The pictures of a ruler's ticks for the last two axes it showed: a zoom in
// and out again, or a scroll there and back, copies the ticks it drew
// before instead of drawing them and their labels again.
class RulerPictures {
public:
    // What a picture shows: the ticks of `axis` in a ruler of `size`
    // (logical pixels) at device pixel ratio `ratio`.
    struct Key {
        RulerAxis axis;
        QSize size;
        qreal ratio = 1;

        bool operator==(const Key&) const = default;
    };
    using Paint = std::function<void(QPainter&)>;

    // The picture of `key`, painted by `paint` over white when none is kept.
    const QImage& PictureOf(const Key& key, const Paint& paint);
    // Forgets every picture: what they show has changed.
    void Clear() { m_kept = {}; }

private:
    struct Kept {
        Key key;
        QImage picture;
    };
    // The one shown last first.
    std::array<std::optional<Kept>, 2> m_kept;
};

}  // namespace tarvex
