#pragma once

namespace tarvex {

// What a pattern view tells the rulers of its window: where it scrolled or
// where the cursor is, with the page and zoom the rulers number by.
struct RulerNotice {
    enum Kind : int { kVerticalScroll = 1, kHorizontalScroll = 2, kCursor = 3 };

    int kind = kHorizontalScroll;
    // Pixels.
    int scrollX = 0;
    int scrollY = 0;
    // Client pixels of the view; read for kCursor only.
    int cursorX = 0;
    int cursorY = 0;
    // Cells of the view's page.
    int canvasWidth = 0;
    int canvasHeight = 0;
    // Pixels a cell.
    float zoom = 1.0f;
    bool originAtTop = true;
};

}  // namespace tarvex
