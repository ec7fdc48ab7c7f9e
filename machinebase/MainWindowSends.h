#pragma once

#include "machinebase/MainWindowMessages.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <list>
#include <memory>

class QObject;

// The messages of MainWindowMessages.h as a machine type sends them: each
// function packs its arguments into the message's parameters, so no sender
// casts a pointer.
namespace stitchbed {

// Tells `window` that the pattern compiled to `path`.
VEK_EXPORT void SendPatternCompiled(QObject* window, const QString& path, int flag = 0);
VEK_EXPORT void SendPasteCanvas(QObject* mainWindow, const QImage* canvas, const QString& viewType);
VEK_EXPORT void SendSelectFuncIndicator(QObject* mainWindow, int entry);
VEK_EXPORT void SendPasteBitmap(QObject* mainWindow, const BitmapPasteTag& paste);
// The main window takes `bitmap`, whatever it does with it.
VEK_EXPORT void SendPasteFuncBitmap(QObject* mainWindow, std::unique_ptr<QImage> bitmap,
                                    const FuncLinePasteTag& where);
VEK_EXPORT void SendExpandKnit(QObject* mainWindow, std::list<BitmapInfoTag>& bitmaps,
                               bool askToSave);
VEK_EXPORT void SendStopViewBlink(QObject* mainWindow);
VEK_EXPORT void SendTemplateStandard(QObject* mainWindow);
// `range` keeps its value when the view has no range.
VEK_EXPORT void SendGetRangeRect(QObject* mainWindow, const QString& viewType,
                                 platform::Rect& range);
// The view of `viewType` selects `range`, in cells.
VEK_EXPORT void SendSelectRange(QObject* mainWindow, const QString& viewType,
                                const platform::Rect& range);
// `viewType` takes the active pattern view's type; it keeps its value
// without one.
VEK_EXPORT void SendGetViewType(QObject* mainWindow, QString& viewType);
// `colour` takes the colour selected on the colour palette.
VEK_EXPORT void SendGetCurrentColor(QObject* mainWindow, std::uint8_t& colour);
// `first` and `second` take the active view's two middle-line points; they
// keep their values without an active view.
VEK_EXPORT void SendGetMiddleLine(QObject* mainWindow, QPoint& first, QPoint& second);
VEK_EXPORT void SendSetFrameState(QObject* mainWindow, std::uint32_t reminderBits);
VEK_EXPORT void SendSetModified(QObject* mainWindow);
// Runs the main window's `command`; `path` takes the active document's path
// afterwards. True when the command was carried out.
VEK_EXPORT bool SendCommand(QObject* mainWindow, std::uintptr_t command, QString& path);

}  // namespace stitchbed
