#pragma once

#include "drawing/view/NetworkView.h"

#include <QBasicTimer>
#include <QString>

#include <vector>

namespace tarvex {

class CTarvexDoc;

// The pattern view: one canvas of a pattern document in a tab of its window,
// edited with the drawing tools. The machine type decides where the pattern
// starts and what the cursor shows; the main window's panes, navigators and
// function-line list follow the active view. Marked rows blink as an overlay:
// the canvas's codes never change for it.
class CPicView : public sketchkit::CNetworkView {
    Q_OBJECT

public:
    static constexpr int kBlinkTicks = 12;
    static constexpr int kBlinkIntervalMs = 500;

    explicit CPicView(QWidget* parent = nullptr);
    ~CPicView() override;

    CTarvexDoc* GetTarvexDoc() const;

    void SetViewType(const QString& viewType) { m_strViewType = viewType; }
    QString GetViewType() const { return m_strViewType; }

    int GetCursorDirection(QPoint cell) override;
    void OnUpdate(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                  sketchkit::CDrawObj* object) override;

    // The view's tab or window became active: the navigators, the
    // function-line list and the panes show its page.
    virtual void OnPageActivate();
    // The scroll range of the page at the whole zoom.
    void UpdateScrollSizes();
    // Shows the pattern's first row and column: the lower left corner where
    // row 0 is the bottom row.
    void MoveToOrigin();
    // A tool was chosen in the tool box. The tools that work on the whole
    // canvas ("Modify Canvas Size", "Rotate") run at once: the view clicks at
    // its client origin.
    void OnToolNumberChanged(int shape);
    // Tells the document where the view scrolled, so that the views of
    // canvases of the same size follow.
    void NotifyScroll(int code) override;

    // Row blinking, by pattern row (row 0 at the pattern's origin).
    void SetBlinkRow(int row);
    // Each row once, in the order given.
    void SetBlinkRows(const std::vector<int>& rows);
    const std::vector<int>& GetBlinkRows() const { return m_blinkRows; }
    // Blinks the rows for six seconds from now.
    void StartBlink();
    // Ends a blink that has ticked; the rows show their colours again.
    void StopBlink();
    bool IsBlinkShown() const { return m_nBlinkTicks % 2 == 1; }
    int GetBlinkTicks() const { return m_nBlinkTicks; }
    // One tick of the blink: the rows show inverted and plain in turn, and
    // the twelfth tick ends the blink.
    void OnBlinkTimer();

protected:
    bool OriginIsTop() override;
    void NotifyZoom() override;
    void NotifyCross(QPoint client) override;

    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The blinking rows drawn with every code inverted, over what the grid
    // view drew.
    void paintBlinkRows(QPainter& painter, const QRect& client);
    // The canvas rows of the pattern rows that lie on the canvas.
    std::vector<int> blinkBitmapRows(int height);

    QString m_strViewType;
    std::vector<int> m_blinkRows;
    int m_nBlinkTicks = 0;
    QBasicTimer m_blinkTimer;
};

}  // namespace tarvex
