#pragma once

#include "machinebase/MainWindowMessages.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>

class QWidget;

namespace velmar {

// What the pattern commands ask of the main window, one call a message: a
// command talks to this and never to a window, so that a test can stand in
// for the main window. Each call returns once the main window has acted.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // 3057: the pattern views stop blinking before a command runs.
    virtual void StopViewBlink() = 0;
    // 3055: the range selected in the view of `viewType` ("VIEW_TYPE_INVALID"
    // for the active view), in cells; `range` stays as it is without one.
    virtual void GetRangeRect(const QString& viewType, platform::Rect& range) = 0;
    // 3065: the view of `viewType` selects `range`, in cells.
    virtual void SelectRange(const QString& viewType, const platform::Rect& range) = 0;
    // 3058: the active pattern view's type, "VIEW_TYPE_INVALID" without one.
    virtual QString GetViewType() = 0;
    // 3066: the colour selected on the colour palette, 0 for none.
    virtual std::uint8_t GetCurrentColor() = 0;
    // 3068: the two middle-line points of the active view, in cells; both
    // stay as they are without one.
    virtual void GetMiddleLine(QPoint& first, QPoint& second) = 0;
    // 3041: pastes a copy of the tag's bitmap; the bitmap stays the caller's.
    virtual void PasteBitmap(const stitchbed::BitmapPasteTag& paste) = 0;
    // 3052: the bitmap goes to the function-line view at `where`, which
    // takes it.
    virtual void PasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                                 const stitchbed::FuncLinePasteTag& where) = 0;
    // 3053: the bitmaps replace the cells of their canvases as one undoable
    // edit; the main window takes every bitmap and leaves the entries
    // without one. With `expanded` the canvases hold an expanded pattern,
    // which the main window may offer to save.
    virtual void ReplaceCanvases(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool expanded) = 0;
    // 3037: selects that entry of the function-line indicator views.
    virtual void SelectFuncIndicator(int entry) = 0;
    // 3040: the active document is modified.
    virtual void SetModified() = 0;
};

// The host that sends each call to the main window as its message.
class MainWindowHost final : public CommandHost {
public:
    explicit MainWindowHost(QWidget* mainWindow) : m_mainWindow(mainWindow) {}

    void StopViewBlink() override;
    void GetRangeRect(const QString& viewType, platform::Rect& range) override;
    void SelectRange(const QString& viewType, const platform::Rect& range) override;
    QString GetViewType() override;
    std::uint8_t GetCurrentColor() override;
    void GetMiddleLine(QPoint& first, QPoint& second) override;
    void PasteBitmap(const stitchbed::BitmapPasteTag& paste) override;
    void PasteFuncBitmap(std::unique_ptr<QImage> bitmap,
                         const stitchbed::FuncLinePasteTag& where) override;
    void ReplaceCanvases(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool expanded) override;
    void SelectFuncIndicator(int entry) override;
    void SetModified() override;

private:
    QWidget* m_mainWindow;
};

}  // namespace velmar
