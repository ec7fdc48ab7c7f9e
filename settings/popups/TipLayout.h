#pragma once

#include "platform/support/Export.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

// How a combo box's tip is cut and measured, and where its window goes.
// A tip is one text, or, when it holds "|" past its first character, a title
// and up to three body lines.
namespace prefsmith::tip {

// Lines wider than this wrap into pieces of this width.
inline constexpr int kMaxLineWidth = 800;

enum class Font { Title, Body };

struct TipParts {
    bool multi = false;
    QString title;                 // multi-part: the first part
    std::array<QString, 3> lines;  // single: lines[0] is the whole text
    int titleHeight = 0;           // or of the single text
    std::array<int, 3> lineHeights{};
    QSize window;
};

// `measure` gives a text's size in a font, margins included.
VEK_EXPORT TipParts cutTip(const QString& text,
                           const std::function<QSize(const QString&, Font)>& measure);

// The tip window's top-left corner for a tip of `size` wanted at `pt`: moved
// left of the list when it would pass the main window's right edge.
VEK_EXPORT QPoint tipWindowPoint(const QRect& mainWindow, QPoint pt, QSize size);

}  // namespace prefsmith::tip
