#pragma once

#include "machinebase/MachineRecords.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

// The messages that a machine type sends to the main window while it runs a
// command (platform::sendWindowMessage to the window ExecMachineMenu was
// given). Each is answered before the send returns and answers 0 unless
// said otherwise. What a message points to stays the sender's, and the
// receiver copies what it keeps, except where a message hands something
// over. Out-parameters keep the sender's value when the receiver cannot
// answer, so senders preset them. Message 3040 (platform::WM_SET_MODIFIED)
// marks the active document modified.
namespace stitchbed {

// wParam: const QString* path of the compiled pattern; lParam: flag.
inline constexpr int WM_PATTERN_COMPILED = 3035;
// wParam: const QImage* canvas, null when the machine has no such canvas;
// lParam: const QString* view type. The canvas is pasted whole at cell (0, 0)
// of the view of that type.
inline constexpr int WM_PASTE_CANVAS = 3036;
// wParam: the function-line indicator entry to select.
inline constexpr int WM_SELECT_FUNC_INDICATOR = 3037;
// wParam: const BitmapPasteTag*.
inline constexpr int WM_PASTE_BITMAP = 3041;
// The active pattern view applies the machine's standard template; no
// parameters.
inline constexpr int WM_TEMPLATE_STANDARD = 3050;
// wParam: std::unique_ptr<QImage>*, handed over: the receiver takes the
// bitmap whatever it does with it. lParam: const FuncLinePasteTag*.
inline constexpr int WM_PASTE_FUNC_BITMAP = 3052;
// wParam: std::list<BitmapInfoTag>*. The receiver takes every bitmap (the
// entries are left without one) and applies them as one undoable step; the
// entries stay the sender's.
inline constexpr int WM_EXPAND_KNIT = 3053;
// lParam of WM_EXPAND_KNIT after Expand Knit: the canvases hold the expanded
// pattern, which the receiver may offer to save; 0 after other edits.
inline constexpr std::intptr_t kAskToSaveExpanded = 1;
// wParam: const QString* view type, "VIEW_TYPE_INVALID" for the active
// view; lParam: platform::Rect* out, the range's cells.
inline constexpr int WM_GET_RANGE_RECT = 3055;
// The pattern views stop blinking; sent before every machine command.
inline constexpr int WM_STOP_VIEW_BLINK = 3057;
// wParam: QString* out, the active pattern view's view type.
inline constexpr int WM_GET_VIEW_TYPE = 3058;
// Rebuilds the colour bar; answers -1 without an active view.
inline constexpr int WM_REFRESH_COLOR_BAR = 3060;
// wParam: const PenPatternTag*.
inline constexpr int WM_SET_PEN_PATTERN = 3061;
// wParam: const RangeSelectTag*.
inline constexpr int WM_SELECT_RANGE = 3065;
// wParam: 1 sets, 2 clears the bits lParam of the main window's reminder mask.
inline constexpr int WM_SET_FRAME_STATE = 3059;
// The main window runs its command wParam; lParam: QString* out or null, the
// active document's path after the command, empty when there is none.
// Answers 1 when the command was carried out: for ID_FILE_SAVE, when the
// active document was saved.
inline constexpr int WM_COMMAND = 0x0111;
inline constexpr std::uintptr_t ID_FILE_SAVE = 0xE103;
// wParam: std::uint8_t* out, the selected colour.
inline constexpr int WM_GET_CURRENT_COLOR = 3066;
// wParam, lParam: QPoint* out, the first and the second middle-line point.
inline constexpr int WM_GET_MIDDLE_LINE = 3068;

// A bitmap to paste into the view of `viewType` with its top-left cell at
// `point`: at once with `embed`, else for the user to place.
struct BitmapPasteTag {
    QImage bitmap;
    QString viewType;
    int embed = 1;
    int pasteMode = 0;
    QPoint point;
};

// Where a function-line bitmap goes: the column of the function-line item of
// that type id and sub index, from `row` on.
struct FuncLinePasteTag {
    int typeId = 0;
    int subIndex = 0;
    int row = 0;
};

// The custom fill pattern: `rows` x `columns` cells, row after row; a
// non-zero cell is painted.
struct PenPatternTag {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> cells;
};

// Cells to select in the view of `viewType`.
struct RangeSelectTag {
    QString viewType;
    platform::Rect range;
};

}  // namespace stitchbed
