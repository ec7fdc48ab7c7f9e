#pragma once

#include "platform/support/Export.h"

#include <QRect>
#include <QSize>

#include <vector>

// Where a notice pop-up stands in the bottom-right corner of the work area
// as it slides, and where its message lines go.
namespace prefsmith::notice {

// The notice picture's size, which is the sliding notice's full size.
inline constexpr QSize kPictureSize{181, 116};
// The fading notice's size.
inline constexpr QSize kFadingSize{193, 107};

// The notice `full` collapsing toward its centre, `progress` (0 to 1) of
// the way.
VEK_EXPORT QRect collapsedGeometry(const QRect& full, double progress);

// The tops of `count` lines of `textHeight`, centred as a block in a
// client area `clientHeight` high, 3 pixels apart.
VEK_EXPORT std::vector<int> lineTops(int clientHeight, int textHeight, int count);

// The sliding notice's visible height, shared by every sliding notice of
// the process: a notice rises one pixel a tick until it stands higher than
// its picture, and falls one pixel a tick until it is gone below the edge.
class VEK_EXPORT NoticeSlide {
public:
    explicit NoticeSlide(int& height) : m_height(height) {}

    // False once the notice has risen (or fallen) all the way; else the
    // height moved one pixel.
    bool rise();
    bool fall();

    int height() const { return m_height; }
    // On a work area of `work` size: rising shows the whole picture from
    // the current height down, falling only the visible part.
    QRect risingGeometry(QSize work) const;
    QRect fallingGeometry(QSize work) const;

private:
    int& m_height;
};

}  // namespace prefsmith::notice
