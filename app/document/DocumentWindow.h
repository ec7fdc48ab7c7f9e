#pragma once

#include "app/views/RulerNotice.h"

#include <QSize>
#include <QString>

#include <map>

class QWidget;
struct QMetaObject;

namespace tarvex {

class CFuncIndView;
class CFuncView;
class CMirrorView;
class CPicView;

// The window of a pattern document as the document sees it: the tabs of its
// pattern views and the views of its other columns. The child frame is one;
// tests use their own. A window that goes before its document tells it with
// CTarvexDoc::SetWindow(nullptr).
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // The tab view, which also owns the machine's work pages.
    virtual QWidget* TabView() = 0;
    virtual CMirrorView* MirrorView() = 0;
    virtual CFuncView* FuncView() = 0;
    virtual CFuncIndView* FuncIndView() = 0;

    // A pattern view of canvas `page` (`attach` -1 for the page itself) as
    // the last tab; null when it cannot be made.
    virtual CPicView* AddPatternTab(const QString& caption, int page, int attach, QSize bigGrid,
                                    const QString& viewType) = 0;
    // The machine's action view of class `viewClass` as the last tab;
    // negative when it cannot be made.
    virtual int AddActionTab(const QMetaObject& viewClass, const QString& caption) = 0;
    // The pattern view of the current tab; null when that tab holds none.
    virtual CPicView* ActivePicView() = 0;
    // Every tab that holds a pattern view, by tab index; emptied first.
    virtual void GetPicViewMap(std::map<int, CPicView*>& views) = 0;
    // How far the tab strip pushes the tabs' rows down.
    virtual int TabStripOffset() = 0;
    // Activates the current tab's view again, so that the main window
    // follows it.
    virtual void ReactivateTab() = 0;
    // To the next (+1) or previous (-1) tab whose canvas takes part in
    // stepping.
    virtual void StepTab(int step) = 0;

    // The mirror column shows while Main "Mirror" is on, the function-line
    // column while Main "Function" is on and the document has function
    // lines.
    virtual void UpdateMirrorPane() = 0;
    virtual void UpdateFuncPane() = 0;

    // Who sends a ruler notice: the rulers of the mirror column follow the
    // mirror view, those of the tab column the other views.
    enum class RulerSource { kPatternView, kMirrorView, kFuncView };
    virtual void UpdateRulers(const RulerNotice& notice, RulerSource source) = 0;
};

}  // namespace tarvex
