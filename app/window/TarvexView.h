#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QTabWidget;
struct QMetaObject;

namespace tarvex {

class CPicView;
class CTarvexDoc;

// Where a view scrolls vertically to show pattern row `row` of a canvas
// `canvasHeight` cells high at `zoom` pixels a cell: the row half the client
// height below the window's top, never before the canvas's start. Row 0 is
// the canvas's bottom row unless `originIsTop`.
int RowScrollTarget(int row, int canvasHeight, int zoom, int clientHeight, bool originIsTop);

// The first column of a document window: a tab for each canvas of the
// document, and for the machine's own view. It answers the messages of the
// machine's work pages, whose owner view it is.
class CTarvexView : public QWidget {
    Q_OBJECT

public:
    // The messages it answers, with WM_SET_MODIFIED, which marks the document
    // modified. Each answers -1 once the document is gone, else 0 unless
    // told otherwise.

    // Shows the PAT canvas at zoom 8; -1 without its tab.
    static constexpr int kShowPatCanvas = 3033;
    // Scrolls to the first of the pattern rows that wParam points to (a
    // std::vector<int>) and blinks them all, in the view of the type that
    // lParam points to (a QString, empty or null for "VIEW_TYPE_PAT"); -1
    // without rows, machine, tab or canvas.
    static constexpr int kShowRows = 3034;
    // Brings forward the workspace page whose name wParam points to (a
    // QString); answers 0 even without a document.
    static constexpr int kActivateWorkPage = 3049;
    // Stops the blinking of every pattern view.
    static constexpr int kStopViewBlink = 3057;

    CTarvexView(CTarvexDoc& document, QWidget* parent);

    // A pattern view of canvas `page` (and its extra view `attach`, -1 for
    // none) as the last tab; answers its tab index.
    int AddPicView(const QString& caption, int page, int attach, QSize bigGrid,
                   const QString& viewType);
    // The machine's own view, made from its class, as the last tab; negative
    // when the class is no action view or cannot be made.
    int AddActionView(const QMetaObject& viewClass, const QString& caption);

    QWidget* GetTabView(int index) const;
    QWidget* GetActiveTabView() const;
    // The active tab's view when it is a pattern view.
    CPicView* GetActivePicView() const;
    // How far the tab strip pushes the tabs' views down, with or without
    // tabs yet.
    int GetTabStripOffset() const;
    // Activates the next tab in the direction of `step` (1 or -1) whose
    // canvas is stepped to; past either end it goes on at the other, and it
    // stops at the active tab.
    void StepTab(int step);
    // Every tab that holds a pattern view, by tab index; emptied first.
    void GetPicViewMap(std::map<int, CPicView*>& views) const;

    // `view`'s tab became active: the pattern view left commits what is
    // floating in it, and the main window follows the new one.
    void OnActivateView(QWidget* view);
    // The main window's custom tools and colour bar follow `view`'s page,
    // and the view takes its page's place in the main window.
    void ActivatePage(CPicView& view);

signals:
    // A pattern view became the active tab's: the mirror is to show its page.
    void picViewActivated(CPicView* view);

protected:
    void customEvent(QEvent* event) override;

private:
    bool IsSteppedTo(const CTarvexDoc& document, int index) const;
    // The first tab of a canvas whose view shows `viewType` (without case);
    // -1 when none.
    int FindCanvasTab(const CTarvexDoc& document, const QString& viewType) const;
    CPicView* PicViewOf(int index) const;
    int ShowPatCanvas(CTarvexDoc& document);
    int ShowRows(CTarvexDoc& document, const std::vector<int>* rows, const QString* viewType);

    QPointer<CTarvexDoc> m_document;
    QTabWidget* m_tabs = nullptr;
    QPointer<CPicView> m_lastPicView;
};

}  // namespace tarvex
