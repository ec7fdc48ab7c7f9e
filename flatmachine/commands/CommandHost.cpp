#include "flatmachine/commands/CommandHost.h"

#include "platform/messages/WindowMessage.h"

#include <QWidget>

#include <cstdint>

namespace velmar {
namespace {

template <typename T>
std::uintptr_t AsWParam(T* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

template <typename T>
std::intptr_t AsLParam(T* pointer) {
    return reinterpret_cast<std::intptr_t>(pointer);
}

}  // namespace

void MainWindowHost::StopViewBlink() {
    platform::sendWindowMessage(m_mainWindow, stitchbed::WM_STOP_VIEW_BLINK, 0, 0, nullptr);
}

void MainWindowHost::GetRangeRect(const QString& viewType, platform::Rect& range) {
    platform::sendWindowMessage(m_mainWindow, stitchbed::WM_GET_RANGE_RECT, AsWParam(&viewType),
                                AsLParam(&range), nullptr);
}

void MainWindowHost::PasteBitmap(const stitchbed::BitmapPasteTag& paste) {
    platform::sendWindowMessage(m_mainWindow, stitchbed::WM_PASTE_BITMAP, AsWParam(&paste), 0,
                                nullptr);
}

void MainWindowHost::PasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                                     const stitchbed::FuncLinePasteTag& where) {
    platform::sendWindowMessage(m_mainWindow, stitchbed::WM_PASTE_FUNC_BITMAP, AsWParam(&bitmap),
                                AsLParam(&where), nullptr);
}

void MainWindowHost::ReplaceCanvases(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool expanded) {
    platform::sendWindowMessage(m_mainWindow, stitchbed::WM_EXPAND_KNIT, AsWParam(&bitmaps),
                                expanded ? stitchbed::kAskToSaveExpanded : 0, nullptr);
}

void MainWindowHost::SelectFuncIndicator(int entry) {
    platform::sendWindowMessage(m_mainWindow, stitchbed::WM_SELECT_FUNC_INDICATOR,
                                static_cast<std::uintptr_t>(entry), 0, nullptr);
}

void MainWindowHost::SetModified() {
    platform::sendWindowMessage(m_mainWindow, platform::WM_SET_MODIFIED, 0, 0, nullptr);
}

}  // namespace velmar
