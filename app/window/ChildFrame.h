#pragma once

#include "app/document/DocumentWindow.h"
#include "app/window/TarvexView.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

class CFuncIndView;
class CFuncView;
class CMirrorView;
class CPicView;
class CRulerSplitterWnd;
class CTarvexDoc;
class CVekSplitterWnd;

// The window of one pattern document in the main window: the tabs of its
// canvases, the mirror view beside them and the function-line views at the
// right, each column shown as the settings and the document want. Activating
// it makes the main window's machine menu, bars, panes and work pages follow
// its document. It cannot be minimised and is always shown maximised.
class CChildFrame : public QMdiSubWindow, public DocumentWindow {
    Q_OBJECT

public:
    explicit CChildFrame(CTarvexDoc& document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CTarvexView* TabView() override { return m_tabView; }
    CMirrorView* MirrorView() override { return m_mirrorView; }
    CFuncView* FuncView() override { return m_funcView; }
    CFuncIndView* FuncIndView() override { return m_funcIndView; }
    CVekSplitterWnd& Splitter() { return *m_splitter; }

    CPicView* AddPatternTab(const QString& caption, int page, int attach, QSize bigGrid,
                            const QString& viewType) override;
    int AddActionTab(const QMetaObject& viewClass, const QString& caption) override;
    CPicView* ActivePicView() override;
    void GetPicViewMap(std::map<int, CPicView*>& views) override;
    int TabStripOffset() override;
    void ReactivateTab() override;
    void StepTab(int step) override;
    // A mirror view's notice goes to the mirror column's ruler, the others'
    // to the tab column's rulers; the function-line view's with the active
    // tab's horizontal scrolling, and nothing while no tab holds a pattern.
    void UpdateRulers(const RulerNotice& notice, RulerSource source) override;
    // The rulers of the tab column and the strip above the function lines.
    void ShowRulers(bool show);
    CRulerSplitterWnd& PatternPane() { return *m_patternPane; }
    CRulerSplitterWnd& MirrorPane() { return *m_mirrorPane; }

    // The function-line column is shown while the Main setting Function is on
    // and the document has a function-line canvas; nothing changes while the
    // document has no machine.
    void UpdateFuncPane() override;
    // The mirror column is shown while the Main setting Mirror is on.
    void UpdateMirrorPane() override;
    // The mirror view shows `view`'s page; nothing for none.
    void SetMirrorSource(CPicView* view);

    // The window became active. The main window's machine parts are rebuilt
    // only when another document was active before; the columns are checked
    // every time.
    void OnChildActivate();
    // The document of the window activated last; none once it closed.
    static CTarvexDoc* LastActiveDocument();

signals:
    // The window closes after its document agreed to; the document is to be
    // closed.
    void closing(CTarvexDoc* document);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateFuncColumn(CTarvexDoc& document);
    // The activation's steps for a document with a machine.
    void ActivatePicView(CTarvexDoc& document, stitchbed::CStitchbedType& machine, CPicView& view);
    static void ShowMachine(CTarvexDoc& document, stitchbed::CStitchbedType& machine);

    QPointer<CTarvexDoc> m_document;
    CVekSplitterWnd* m_splitter = nullptr;
    CRulerSplitterWnd* m_patternPane = nullptr;
    CRulerSplitterWnd* m_mirrorPane = nullptr;
    CRulerSplitterWnd* m_funcPane = nullptr;
    CTarvexView* m_tabView = nullptr;
    CMirrorView* m_mirrorView = nullptr;
    CFuncView* m_funcView = nullptr;
    CFuncIndView* m_funcIndView = nullptr;
    bool m_bFirstActivation = true;
};

}  // namespace tarvex
