#pragma once

#include <cstdint>

class QToolBar;
class QWidget;

namespace stitchbed {
struct ColorItemDefineTag;
}

namespace tarvex {

class CPicView;

// What the colour palette needs of the main window: the pattern view it
// paints in, the colour items of the active document, the pen and brush
// update after a colour change, and the window and machine tool bar that a
// machine's palette command works in.
class ColorPaletteHost {
public:
    virtual ~ColorPaletteHost() = default;

    virtual CPicView* GetActivePicView() = 0;
    // The item of colour `index` of the active document; null without one.
    virtual const stitchbed::ColorItemDefineTag* LookupActiveColorItem(std::uint8_t index) = 0;
    virtual void ChangePenBrush() = 0;
    virtual QWidget& MainWindow() = 0;
    virtual QToolBar& MachineToolBar() = 0;
};

}  // namespace tarvex
