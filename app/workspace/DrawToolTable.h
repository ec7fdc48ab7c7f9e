#pragma once

#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

namespace tarvex {

// How the main window dresses a tool's strokes with the pen and brush
// settings.
enum class PenBrushKind : std::uint8_t { None = 0, Line = 1, Shape = 2 };

// One button of the drawing-tool page: the shape it selects in the pattern
// view and how.
struct DrawToolRecord {
    QStringView name;    // English; translated for display
    QStringView icon;    // the image's base name among the tool images
    int shape;           // the drawing library's shape number
    bool fill;           // copied into the drawing properties' filled flag
    bool embedOnSelect;  // choosing it embeds the view's floating objects
    bool keepTool;       // false: the view falls back to Move after one use
    bool hideRange;      // the range is hidden while the tool is current
    bool embedObjects;   // new objects are embedded into the canvas at once
    PenBrushKind penBrush;
    bool shield;        // copied into the drawing properties' shield flag
    bool needsDrawing;  // refused while the document does not allow drawing
    std::uint32_t command;
    std::uint32_t altCommand;  // the command that keeps the tool after use
};

inline constexpr int kDrawToolCount = 50;
inline constexpr std::uint32_t kMoveCommand = 40100;

// In button order; every drawing tool latches.
extern const std::array<DrawToolRecord, kDrawToolCount> kDrawTools;

// The shapes whose hide-range flag follows the Draw setting HideRange.
extern const std::array<int, 20> kHideRangeShapes;

// What a view-tool button does to the active pattern view.
enum class ViewToolKind : std::uint8_t {
    ZoomIn,
    ZoomOut,
    ZoomOneOrMax,
    ToOrigin,
    Left,
    LeftUp,
    Up,
    RightUp,
    Right,
    RightDown,
    Down,
    LeftDown,
};

// One button of the view-tool page; view tools spring back.
struct ViewToolRecord {
    QStringView name;
    QStringView icon;
    ViewToolKind kind;
    std::uint32_t command;
    std::uint32_t ctrlCommand;  // the command of the alternative click
};

inline constexpr int kViewToolCount = 12;
extern const std::array<ViewToolRecord, kViewToolCount> kViewTools;

// The index of the first record whose `field` is `command`; 0 when none is.
template <typename Record>
int FindToolIndex(std::span<const Record> records, std::uint32_t Record::*field,
                  std::uint32_t command) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].*field == command) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

}  // namespace tarvex
