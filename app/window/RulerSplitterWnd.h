#pragma once

#include "app/views/RulerNotice.h"

#include <QWidget>

#include <vector>

class QGridLayout;

namespace tarvex {

class CPicView;
class CRulerView;

// One column of a document window: its view with the rulers that follow it.
// The rulers take no room until they are first shown, and the gaps between
// the parts cannot be dragged.
class CRulerSplitterWnd : public QWidget {
    Q_OBJECT

public:
    enum Kind : int {
        // The tab view, a ruler above and one on the left.
        kPatternPane = 0,
        // The mirror view with a ruler above.
        kMirrorPane = 1,
        // The function-line column with a strip above as high as a ruler,
        // so that its rows stay level with the others'.
        kFuncPane = 2
    };
    static constexpr int kRulerSize = 16;

    // Takes `mainView` as its child.
    CRulerSplitterWnd(Kind kind, QWidget& mainView, QWidget* parent);

    Kind GetKind() const { return m_kind; }
    QWidget& GetMainView() const { return m_mainView; }
    // The pattern view the rulers frame: the main view, or the tab view's
    // active pattern view; none when the tab holds none.
    CPicView* GetTargetView() const;
    CRulerView* GetTopRuler() const { return m_topRuler; }
    CRulerView* GetLeftRuler() const { return m_leftRuler; }

    void ShowRulers(bool show);
    // The rulers take the notice and are shown.
    void UpdateRulers(const RulerNotice& notice);

private:
    Kind m_kind;
    QWidget& m_mainView;
    QGridLayout* m_layout;
    // The parts above and left of the main view, which take no room while
    // the rulers are hidden.
    std::vector<QWidget*> m_topRow;
    std::vector<QWidget*> m_leftColumn;
    CRulerView* m_topRuler = nullptr;
    CRulerView* m_leftRuler = nullptr;
    bool m_shown = false;
};

}  // namespace tarvex
