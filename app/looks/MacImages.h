#pragma once

#include <QImage>

// The state images of the "Mac" look, drawn by the program: each a column
// of equal state images, the first at the top.
namespace tarvex {

// Tool-bar button backgrounds, 22 x 88: normal, highlighted, pressed and
// disabled, 22 x 22 each.
QImage MacToolButtonImage();
// The status bar, 35 x 46: active and inactive, 35 x 23 each.
QImage MacStatusBarImage();
// The border of a status pane, 30 x 20, one state.
QImage MacStatusPaneImage();
// The size grip at the status bar's corner, 12 x 12.
QImage MacSizeGripImage();

}  // namespace tarvex
