/*
 * Stands in for the main window and for a document's window, so that document and view code can
 * run in tests without the real frame. The frame double turns many of its calls into short texts
 * in one list, ignores others and answers queries with fixed values. The window double builds real
 * views inside a plain widget, registers itself with the document for as long as it lives, and
 * keeps the pattern tabs and ruler notices it receives for a test to inspect.
 */
#pragma once

#include "app/document/DocumentWindow.h"
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/FuncIndView.h"
#include "app/views/MirrorView.h"
#include "app/views/PicView.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace vektest {

// The main window's side, as a list of what was asked of it.
class RecordingFrame : public tarvex::FrameServices {
public:
    // Texts are appended in the order of the calls, so the list shows sequence as well as content.
    // Their wording is what a test has to match: a canvas of 60 by 40 gives "size 60x40".
    QStringList calls;
    // Handed out by reference from LoadTipIcons(), so a test fills it before the code under test
    // asks, and the frame must outlive any use of that reference.
    std::vector<QImage> tipIcons;

    // An empty body here means that the call leaves no trace in `calls`; a test can't tell from
    // the list whether it was made.
    void SetZoomPane(float) override {}
    void SetCanvasSizePane(int width, int height) override {
        calls << u"size %1x%2"_qs.arg(width).arg(height);
    }
    void SetMachineNamePane(const QString&) override {}
    void SetCurrentColorPane(std::uint8_t colour) override {
        calls << u"colour pane %1"_qs.arg(colour);
    }
    void SetCursorPosPane(const QString& text) override { calls << u"cursor pane "_qs + text; }
    void SetSelectionSizePane(int width, int height) override {
        calls << u"selection pane %1x%2"_qs.arg(width).arg(height);
    }
    void AddDocumentEntry(const QString& title, tarvex::CTarvexDoc&,
                          const std::vector<tarvex::CPicView*>& views) override {
        // Only the number of views is recorded, not which views they were.
        calls << u"add entry %1 with %2 views"_qs.arg(title).arg(views.size());
    }
    void RemoveDocumentEntry(const QString& title, tarvex::CTarvexDoc&) override {
        calls << u"remove entry "_qs + title;
    }
    void RenameDocumentEntry(const QString& oldTitle, const QString& newTitle) override {
        calls << u"rename entry %1 to %2"_qs.arg(oldTitle, newTitle);
    }
    void ShowWorkPage(const QString& workName, QWidget&) override {
        calls << u"show page "_qs + workName;
    }
    void RemoveWorkPage(const QString& workName) override {
        calls << u"remove page "_qs + workName;
    }
    void ActivateWorkPage(const QString& workName) override {
        calls << u"activate page "_qs + workName;
    }
    void LoadMachineMenu(std::uint32_t menuId, std::uint32_t, std::uint32_t,
                         tarvex::CTarvexDoc*) override {
        calls << u"machine menu %1"_qs.arg(menuId);
    }
    void ClearFuncToolGroup() override { calls << u"clear tool group"_qs; }
    void UpdateCustomToolBar(const QString&, tarvex::CTarvexDoc*) override {}
    void UpdateColorBar(const QString& pageType, int, int, tarvex::CTarvexDoc*) override {
        calls << u"colour bar "_qs + pageType;
    }
    const std::vector<QImage>& LoadTipIcons(tarvex::CTarvexDoc&, const QString& viewType,
                                            const stitchbed::ColorBarInfoTag&) override {
        calls << u"tip icons "_qs + viewType;
        return tipIcons;
    }
    void SetNaviPage(const QString&, int, tarvex::CTarvexDoc*, tarvex::CPicView*) override {}
    void UpdateNaviViews(sketchkit::DocumentView*, sketchkit::UpdateHint,
                         sketchkit::CDrawObj*) override {}
    void CenterNaviOnLogPt(QPoint cell) override {
        calls << u"centre navigator %1, %2"_qs.arg(cell.x()).arg(cell.y());
    }
    void UpdateFuncLineList(std::span<const stitchbed::FuncLineItem>, tarvex::CPicView*) override {}
    void RestoreColorSelection() override { calls << u"restore colour"_qs; }
    void TypeColorDigit(int digit) override { calls << u"colour digit %1"_qs.arg(digit); }
    void SelectColor(int colour) override { calls << u"select colour %1"_qs.arg(colour); }
    bool SelectColorItem(QRgb colour) override {
        // The mask drops the alpha byte and the padding keeps six digits: 0xFFFF8000 is recorded
        // as "ff8000" and 0xFF0000FF as "0000ff".
        calls << u"select colour item %1"_qs.arg(colour & 0xFFFFFFU, 6, 16, QChar(u'0'));
        // Every colour is reported as found, so the path for a colour that can't be selected is
        // not reached through this double.
        return true;
    }
    void StepColor(int step) override { calls << u"step colour %1"_qs.arg(step); }
    void ReselectTool() override { calls << u"reselect tool"_qs; }
    std::uint32_t SelectToolById(std::uint32_t command) override {
        calls << u"tool %1"_qs.arg(command);
        // The same id that GetSelectedToolId() returns. Selecting a tool is recorded but changes
        // no state, so both keep answering 40100 whatever command was passed.
        return 40100;
    }
    void SelectToolByAltId(std::uint32_t) override {}
    std::uint32_t GetSelectedToolId() override { return 40100; }
    void SelectViewTool(std::uint32_t command) override {
        calls << u"view tool %1"_qs.arg(command);
    }
    void SelectViewToolCtrl(std::uint32_t) override {}
    void SwitchToolButton(int, int) override {}
    void ChangePenBrush() override {}
    void RunCommand(std::uint32_t id) override { calls << u"command %1"_qs.arg(id); }
};

// A document window without tabs on screen: the pattern views in a plain
// widget, the first one current.
class PlainWindow : public tarvex::DocumentWindow {
public:
    // The views are created as children of m_host, which deletes them; the pointers kept here own
    // nothing. CFuncIndView takes the document in its constructor, while the other two are given
    // it in the body.
    explicit PlainWindow(tarvex::CTarvexDoc& document)
        : m_document(document),
          m_mirror(new tarvex::CMirrorView(&m_host)),
          m_func(new tarvex::CFuncView(&m_host)),
          m_funcInd(new tarvex::CFuncIndView(document, &m_host)) {
        m_mirror->SetDocument(&document);
        m_func->SetDocument(&document);
        // Comes after the views have been created and given their document, so a document that
        // asks its window for them from here on gets usable ones.
        document.SetWindow(this);
        m_host.resize(400, 400);
    }
    // Runs before the members are destroyed, so the document has let go of this window by the time
    // m_host deletes the views. The document must outlive the window, since it is held by
    // reference.
    ~PlainWindow() override { m_document.SetWindow(nullptr); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    QWidget* TabView() override { return &m_host; }
    tarvex::CMirrorView* MirrorView() override { return m_mirror; }
    tarvex::CFuncView* FuncView() override { return m_func; }
    tarvex::CFuncIndView* FuncIndView() override { return m_funcInd; }
    tarvex::CPicView* AddPatternTab(const QString& caption, int page, int attach, QSize bigGrid,
                                    const QString& viewType) override {
        // Also owned by m_host; `tabs` only refers to it. A view deleted elsewhere would leave a
        // dangling pointer in that list.
        auto* view = new tarvex::CPicView(&m_host);
        // The mirror view was given the document in the constructor, so the new tab shows the same
        // one.
        view->SetDocument(m_mirror->GetDocument());
        view->SetPageIndex(page);
        view->SetAttachIndex(attach);
        view->SetBigGrid(bigGrid);
        view->SetViewType(viewType);
        view->setWindowTitle(caption);
        view->resize(200, 200);
        tabs.push_back(view);
        return view;
    }
    int AddActionTab(const QMetaObject&, const QString&) override { return -1; }
    // The tab added first stays the active one however many follow; before the first there is none
    // and the result is null.
    tarvex::CPicView* ActivePicView() override { return tabs.empty() ? nullptr : tabs.front(); }
    void GetPicViewMap(std::map<int, tarvex::CPicView*>& views) override {
        // Whatever the caller's map held is dropped. The keys are positions in `tabs`, so three
        // tabs give 0, 1 and 2 in the order they were added.
        views.clear();
        for (std::size_t tab = 0; tab < tabs.size(); ++tab) {
            views[static_cast<int>(tab)] = tabs[tab];
        }
    }
    int TabStripOffset() override { return 20; }
    void ReactivateTab() override {}
    void StepTab(int) override {}
    void UpdateMirrorPane() override {}
    void UpdateFuncPane() override {}
    void UpdateRulers(const tarvex::RulerNotice& notice, RulerSource source) override {
        // The notice is stored by value, so it can still be read after the caller's object is
        // gone.
        rulerNotices.push_back({notice, source});
    }

    struct SentNotice {
        tarvex::RulerNotice notice;
        RulerSource source;
    };
    std::vector<tarvex::CPicView*> tabs;
    std::vector<SentNotice> rulerNotices;

private:
    tarvex::CTarvexDoc& m_document;
    // Must stay declared before the view pointers: members are initialised in declaration order,
    // and the views need a constructed parent.
    QWidget m_host;
    tarvex::CMirrorView* m_mirror;
    tarvex::CFuncView* m_func;
    tarvex::CFuncIndView* m_funcInd;
};

}  // namespace vektest
