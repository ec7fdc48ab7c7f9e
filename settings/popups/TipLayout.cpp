/*
 * Works out the size of a tip window and where it goes. cutTip splits the text into a title and
 * body lines with CSplit and adds up the sizes that the caller's measure function returns, so it
 * needs no font of its own. tipWindowPoint then moves the window sideways if it would stick out of
 * the main window.
 */
#include "settings/popups/TipLayout.h"

#include "settings/popups/Split.h"

#include <algorithm>
#include <vector>

namespace prefsmith::tip {
namespace {

const QString kSeparator = u"|"_qs;
constexpr int kMaxParts = 4;
constexpr int kSeparatorRoom = 10;

}  // namespace

TipParts cutTip(const QString& text, const std::function<QSize(const QString&, Font)>& measure) {
    TipParts parts;
    // A separator at the very start counts as none.
    if (text.indexOf(kSeparator) <= 0) {
        // The whole text is one line, measured in the title font; parts.title is not set here.
        parts.lines[0] = text;
        const QSize size = measure(text, Font::Title);
        parts.titleHeight = size.height();
        parts.window = {size.width(), size.height() + kSeparatorRoom};
        return parts;
    }
    parts.multi = true;
    std::vector<QString> pieces;
    prefsmith::CSplit split(text);
    split.SetToken(kSeparator);
    // Only four pieces are taken: "a|b|c|d|e" loses its "e".
    while (split.MoreTokens() && static_cast<int>(pieces.size()) < kMaxParts) {
        pieces.push_back(split.GetNextToken());
    }
    parts.title = pieces.front();
    const QSize title = measure(parts.title, Font::Title);
    int width = title.width();
    int height = title.height();
    parts.titleHeight = title.height();
    // A text such as "Title|" has only empty pieces after the title and gets no gap below it.
    bool hasBody = false;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        hasBody = hasBody || !pieces[k].isEmpty();
    }
    if (hasBody) {
        height += kSeparatorRoom;
    }
    for (std::size_t k = 0; k < parts.lines.size(); ++k) {
        parts.lines[k] = k + 1 < pieces.size() ? pieces[k + 1] : QString();
        const QSize line = measure(parts.lines[k], Font::Body);
        parts.lineHeights[k] = line.height();
        if (line.width() > kMaxLineWidth) {
            width = kMaxLineWidth;
            // A line too wide is counted as wrapped: at two and a half times kMaxLineWidth, the
            // division gives 2 and the line takes three line heights.
            height += line.height() * (line.width() / kMaxLineWidth + 1);
        } else {
            height += line.height();
            width = std::max(width, line.width());
        }
    }
    parts.window = {width, height};
    return parts;
}

QPoint tipWindowPoint(const QRect& mainWindow, QPoint pt, QSize size) {
    QPoint place = pt;
    // QRect's right is the last pixel inside; the edge is one further.
    if (pt.x() + size.width() - 16 > mainWindow.right() + 1) {
        // Up to 16 pixels may stick out. With the edge at 1000, x = 900 and width 200, 1084 is too
        // far, so the tip moves to 900 - 200 - 125 = 575. The height on screen is not changed.
        place.setX(pt.x() < 8 ? 8 : pt.x() - size.width() - 125);
    }
    return place;
}

}  // namespace prefsmith::tip
