#pragma once

#include "machinebase/MainWindowMessages.h"

#include <cstdint>

namespace platform {
class WindowMessage;
}

namespace tarvex {

class CPicView;
class CTarvexDoc;
class DocumentManager;
class FrameServices;

// The main window's answers to the messages a machine type sends while it
// runs a command: bitmaps pasted into the active document's views as
// undoable steps, the selection and states it asks for. A message whose
// document, machine type or view is missing changes nothing.
class PluginMessages {
public:
    PluginMessages(DocumentManager& documents, FrameServices& frame);

    // Answers `message`; false when it is none of the machine type's.
    bool handle(platform::WindowMessage& message);

    // The custom fill pattern of the last 3061; empty when it had no cell.
    const stitchbed::PenPatternTag& penPattern() const { return m_penPattern; }

    std::intptr_t OnPasteCanvas(const QImage* canvas, const QString& viewType);
    std::intptr_t OnSelectFuncIndicator(int entry);
    std::intptr_t OnSetModified();
    std::intptr_t OnPasteBitmap(const stitchbed::BitmapPasteTag& paste);
    std::intptr_t OnPasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                                    const stitchbed::FuncLinePasteTag& where);
    std::intptr_t OnExpandKnit(std::list<stitchbed::BitmapInfoTag>& bitmaps, std::intptr_t ask);
    // The craft bill: the active view's standard template.
    std::intptr_t OnTemplateStandard();
    std::intptr_t OnGetRangeRect(const QString& viewType, platform::Rect& range);
    std::intptr_t OnStopViewBlink();
    std::intptr_t OnGetViewType(QString& viewType);
    std::intptr_t OnRefreshColorBar();
    std::intptr_t OnSetPenPattern(const stitchbed::PenPatternTag& pattern);
    std::intptr_t OnSelectRange(const stitchbed::RangeSelectTag& select);
    std::intptr_t OnGetCurrentColor(std::uint8_t& colour);
    std::intptr_t OnGetMiddleLine(QPoint& first, QPoint& second);
    // Only the save command is offered to a machine type.
    std::intptr_t OnCommand(std::uintptr_t command, QString* documentPath);

private:
    // The active document when it has a machine type.
    CTarvexDoc* machineDocument() const;
    CPicView* viewOfType(const QString& viewType) const;
    CPicView* activeView() const;

    DocumentManager& m_documents;
    FrameServices& m_frame;
    stitchbed::PenPatternTag m_penPattern;
};

}  // namespace tarvex
