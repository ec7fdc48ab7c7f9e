/*
 * Turns typed calls into numbered window messages. Each function passes its arguments as integers,
 * mostly addresses of the caller's objects, through one shared helper that sends to the given
 * window. The send is synchronous, so references, locals and by-value parameters stay alive for as
 * long as the receiver uses them. Answers come back through the caller's own objects, and only the
 * command send reads the message's result.
 */
#include "machinebase/MainWindowSends.h"

#include "platform/messages/WindowMessage.h"

namespace stitchbed {
namespace {

// Senders here can only set reminder bits; the clearing value of the same message has no function.
constexpr std::uintptr_t kSetFrameBits = 1;

// The integer carries neither type nor constness, so the message number alone tells the receiver
// what to cast back to. A null pointer becomes 0 on the supported platforms.
template <typename T>
std::uintptr_t Address(T* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Parameters a message does not use go out as 0.
std::intptr_t Send(QObject* window, int message, std::uintptr_t wParam = 0,
                   std::intptr_t lParam = 0) {
    return platform::sendWindowMessage(window, message, wParam, lParam, nullptr);
}

}  // namespace

void SendPatternCompiled(QObject* window, const QString& path, int flag) {
    Send(window, WM_PATTERN_COMPILED, Address(&path), flag);
}

void SendPasteCanvas(QObject* mainWindow, const QImage* canvas, const QString& viewType) {
    // A null `canvas` goes through as 0, which the message defines as a machine without such a
    // canvas; the view type must still be a real string.
    Send(mainWindow, WM_PASTE_CANVAS, Address(canvas),
         static_cast<std::intptr_t>(Address(&viewType)));
}

void SendSelectFuncIndicator(QObject* mainWindow, int entry) {
    // The cast sign-extends, so an entry of -1 arrives with all bits set and the receiver gets it
    // back by casting to int.
    Send(mainWindow, WM_SELECT_FUNC_INDICATOR, static_cast<std::uintptr_t>(entry));
}

void SendPasteBitmap(QObject* mainWindow, const BitmapPasteTag& paste) {
    Send(mainWindow, WM_PASTE_BITMAP, Address(&paste));
}

void SendPasteFuncBitmap(QObject* mainWindow, std::unique_ptr<QImage> bitmap,
                         const FuncLinePasteTag& where) {
    // The address is that of the unique_ptr parameter, not of the image, so the receiver can move
    // the bitmap out. If it does not, the parameter frees the bitmap when the call ends.
    Send(mainWindow, WM_PASTE_FUNC_BITMAP, Address(&bitmap),
         static_cast<std::intptr_t>(Address(&where)));
}

void SendExpandKnit(QObject* mainWindow, std::list<BitmapInfoTag>& bitmaps, bool askToSave) {
    Send(mainWindow, WM_EXPAND_KNIT, Address(&bitmaps), askToSave ? kAskToSaveExpanded : 0);
}

void SendStopViewBlink(QObject* mainWindow) {
    Send(mainWindow, WM_STOP_VIEW_BLINK);
}

void SendTemplateStandard(QObject* mainWindow) {
    Send(mainWindow, WM_TEMPLATE_STANDARD);
}

void SendGetRangeRect(QObject* mainWindow, const QString& viewType, platform::Rect& range) {
    Send(mainWindow, WM_GET_RANGE_RECT, Address(&viewType),
         static_cast<std::intptr_t>(Address(&range)));
}

void SendSelectRange(QObject* mainWindow, const QString& viewType, const platform::Rect& range) {
    // Lives on the stack only until the send returns, so the receiver has to copy the view type
    // and range it wants to keep.
    const RangeSelectTag select{.viewType = viewType, .range = range};
    Send(mainWindow, WM_SELECT_RANGE, Address(&select));
}

void SendGetViewType(QObject* mainWindow, QString& viewType) {
    Send(mainWindow, WM_GET_VIEW_TYPE, Address(&viewType));
}

void SendGetCurrentColor(QObject* mainWindow, std::uint8_t& colour) {
    Send(mainWindow, WM_GET_CURRENT_COLOR, Address(&colour));
}

void SendGetMiddleLine(QObject* mainWindow, QPoint& first, QPoint& second) {
    Send(mainWindow, WM_GET_MIDDLE_LINE, Address(&first),
         static_cast<std::intptr_t>(Address(&second)));
}

void SendSetFrameState(QObject* mainWindow, std::uint32_t reminderBits) {
    Send(mainWindow, WM_SET_FRAME_STATE, kSetFrameBits, reminderBits);
}

void SendSetModified(QObject* mainWindow) {
    Send(mainWindow, platform::WM_SET_MODIFIED);
}

bool SendCommand(QObject* mainWindow, std::uintptr_t command, QString& path) {
    // Only zero against non-zero counts; `path` is filled by the receiver before the send returns.
    return Send(mainWindow, WM_COMMAND, command, static_cast<std::intptr_t>(Address(&path))) != 0;
}

}  // namespace stitchbed
