/*
 * Does the arithmetic for placing notices and their lines without touching a window; NoticeSlide
 * changes a height that its caller owns and must keep alive.
 */
#include "settings/popups/NoticeLayout.h"

#include <algorithm>

namespace prefsmith::notice {
namespace {

constexpr int kLineGap = 3;

}  // namespace

std::vector<int> lineTops(int clientHeight, int textHeight, int count) {
    std::vector<int> tops;
    // Adding textHeight + 8 moves the block below the middle. For a height of 116, text 15 high
    // and two lines: (116 + 15 + 8 - 36) / 2 = 51, and the second line is at 69.
    int top = (clientHeight + textHeight + 8 - (textHeight + kLineGap) * count) / 2;
    for (int line = 0; line < count; ++line) {
        tops.push_back(top);
        top += textHeight + kLineGap;
    }
    return tops;
}

QRect collapsedGeometry(const QRect& full, double progress) {
    const double left = 1.0 - std::clamp(progress, 0.0, 1.0);
    // Fractions are cut off: 193 by 107 at progress 0.5 becomes 96 by 53.
    const QSize size(static_cast<int>(full.width() * left), static_cast<int>(full.height() * left));
    QRect collapsed(QPoint(), size);
    collapsed.moveCenter(full.center());
    return collapsed;
}

bool NoticeSlide::rise() {
    // The test is "higher than", so the height ends at 117, one pixel above the picture's 116.
    if (m_height > kPictureSize.height()) {
        return false;
    }
    ++m_height;
    return true;
}

bool NoticeSlide::fall() {
    if (m_height < 0) {
        return false;
    }
    --m_height;
    return true;
}

QRect NoticeSlide::risingGeometry(QSize work) const {
    return {work.width() - kPictureSize.width(), work.height() - m_height, kPictureSize.width(),
            kPictureSize.height()};
}

QRect NoticeSlide::fallingGeometry(QSize work) const {
    return {work.width() - kPictureSize.width(), work.height() - m_height, kPictureSize.width(),
            m_height};
}

}  // namespace prefsmith::notice
