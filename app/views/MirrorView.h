#pragma once

#include "app/views/PicView.h"

namespace tarvex {

// The pattern view of the window's second column, which shows the page of
// the active tab beside it; its top margin keeps its rows level with the
// tab's, below the tab strip.
class CMirrorView : public CPicView {
    Q_OBJECT

public:
    explicit CMirrorView(QWidget* parent = nullptr);

    void AddMarginY(int pixels);
    int GetMarginY() const { return m_nMarginY; }

private:
    int m_nMarginY = 0;
};

// The view of the function-line canvas in the window's third column; its
// strokes run down one column.
class CFuncView : public CMirrorView {
    Q_OBJECT

public:
    explicit CFuncView(QWidget* parent = nullptr);

    bool IsFuncView() const override { return true; }

protected:
    // Its horizontal scrolling is its own: the pattern pane's ruler does not
    // follow it.
    void NotifyRulers(RulerNotice::Kind kind, QPoint cursor) override;
};

}  // namespace tarvex
