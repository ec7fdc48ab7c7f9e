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

void MainWindowHost::GetActiveViewType(QString& viewType) {
    stitchbed::SendGetViewType(m_mainWindow, viewType);
}

void MainWindowHost::GetMiddleLine(QPoint& first, QPoint& second) {
    stitchbed::SendGetMiddleLine(m_mainWindow, first, second);
}

void MainWindowHost::PasteBitmap(const stitchbed::BitmapPasteTag& paste) {
    stitchbed::SendPasteBitmap(m_mainWindow, paste);
}

void MainWindowHost::PasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                                     const stitchbed::FuncLinePasteTag& where) {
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
