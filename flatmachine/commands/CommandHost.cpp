/*
 * Turns what a pattern command asks for into one send each to the main window given at
 * construction. Answers come back either through the caller's references or through a local that
 * is preset before the send and returned after it. No call keeps state between sends.
 */
#include "flatmachine/commands/CommandHost.h"

#include "machinebase/MainWindowSends.h"

#include <QWidget>

#include <utility>

namespace velmar {

void MainWindowHost::StopViewBlink() {
    stitchbed::SendStopViewBlink(m_mainWindow);
}

void MainWindowHost::GetRangeRect(const QString& viewType, platform::Rect& range) {
    stitchbed::SendGetRangeRect(m_mainWindow, viewType, range);
}

void MainWindowHost::SelectRange(const QString& viewType, const platform::Rect& range) {
    stitchbed::SendSelectRange(m_mainWindow, viewType, range);
}

QString MainWindowHost::GetViewType() {
    // Stands as the answer when the send writes nothing, which is how a missing active view reads.
    QString viewType = u"VIEW_TYPE_INVALID"_qs;
    stitchbed::SendGetViewType(m_mainWindow, viewType);
    return viewType;
}

std::uint8_t MainWindowHost::GetCurrentColor() {
    std::uint8_t colour = 0;
    stitchbed::SendGetCurrentColor(m_mainWindow, colour);
    return colour;
}

void MainWindowHost::GetMiddleLine(QPoint& first, QPoint& second) {
    stitchbed::SendGetMiddleLine(m_mainWindow, first, second);
}

void MainWindowHost::PasteBitmap(const stitchbed::BitmapPasteTag& paste) {
    stitchbed::SendPasteBitmap(m_mainWindow, paste);
}

void MainWindowHost::PasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                                     const stitchbed::FuncLinePasteTag& where) {
    // The move hands the bitmap on, so the caller holds none afterwards, unlike PasteBitmap, which
    // passes its tag by const reference.
    stitchbed::SendPasteFuncBitmap(m_mainWindow, std::move(bitmap), where);
}

void MainWindowHost::ReplaceCanvases(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool expanded) {
    stitchbed::SendExpandKnit(m_mainWindow, bitmaps, expanded);
}

void MainWindowHost::SelectFuncIndicator(int entry) {
    stitchbed::SendSelectFuncIndicator(m_mainWindow, entry);
}

void MainWindowHost::SetModified() {
    stitchbed::SendSetModified(m_mainWindow);
}

}  // namespace velmar
