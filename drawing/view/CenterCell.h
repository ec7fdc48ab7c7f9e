#pragma once

namespace sketchkit {

// The pattern view's centre message: wParam points to a CenterCellTag, lParam
// is 0; the view scrolls so that the cell is centred.
inline constexpr int kCenterCellMessage = 3047;

// A cell in canvas coordinates, and whether the mouse pointer moves onto it
// too.
struct CenterCellTag {
    int x = 0;
    int y = 0;
    bool movePointer = false;
};

}  // namespace sketchkit
