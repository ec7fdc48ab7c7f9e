#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QToolBox;

namespace sketchkit {
class CDrawDoc;
class CDrawObj;
class DocumentView;
enum class UpdateHint;
}  // namespace sketchkit

namespace tarvex {

class CDocTreeCtrl;
class CFuncLineTree;
class CNaviPicView;
class CPicView;

// The "Work Space" dock's content: pages shown one at a time, each made of
// captioned groups holding one window. The built-in pages, with the
// navigators and the view list, belong to the bar; the machine's work pages
// are lent to it and handed back when removed.
class CWorkSpaceBar : public QWidget {
    Q_OBJECT

public:
    // Whether a document with a machine type is active; page widths are
    // remembered only then.
    using MachineDocumentActive = std::function<bool()>;

    explicit CWorkSpaceBar(MachineDocumentActive machineDocumentActive, QWidget* parent = nullptr);
    ~CWorkSpaceBar() override;

    // Adds the work page `name` (shown translated) for `window`, which its
    // owner keeps, and makes it active.
    void AddWindowPage(const QString& name, QWidget& window);
    void RemoveWorkPage(const QString& name);
    void ActivateWorkPage(const QString& name);
    // The window of the first group named `name`; null when none.
    QWidget* GetWorkPageWindow(const QString& name) const;
    QString ActivePageName() const;

    // Sends message 3035 with `path` and `flag` to the window of every
    // group; returns the number of groups.
    int NotifyPages(const QString& path, int flag);

    CDocTreeCtrl& DocumentTree() const { return *m_documentTree; }
    CFuncLineTree& FuncLineTree() const { return *m_funcLineTree; }
    CNaviPicView& OverviewNavigator() const { return *m_overview; }
    CNaviPicView& ZoomNavigator() const { return *m_zoom; }

    // Both navigators show `page` of `document`, the page of `view`; no
    // document empties them when they showed `view`.
    void SetNaviSource(int page, sketchkit::CDrawDoc* document, CPicView* view);
    // Hands a change of the document to both navigators.
    void UpdateNaviViews(sketchkit::DocumentView* sender, sketchkit::UpdateHint hint,
                         sketchkit::CDrawObj* object);

    // The remembered width of the active page: its own for the four built-in
    // and machine pages that keep one, else the workspace's.
    int GetPageWidth() const;
    // Remembers `width` for every page and for the active one, only while a
    // document with a machine type is active.
    void SavePageWidth(int width);

signals:
    // Another page became the active one.
    void activePageChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Page {
        QString name;
        QWidget* container = nullptr;
    };
    struct Group {
        QString name;
        QPointer<QWidget> window;
        QWidget* container = nullptr;
        bool lent = false;
    };

    void AddOwnedPage(const QString& base,
                      const std::vector<std::pair<const char16_t*, QWidget*>>& groups);
    void AddPage(const QString& name, const QString& caption, QWidget* container);
    void AddGroup(const QString& name, QWidget& window, QWidget* container, bool lent);
    const Page* FindPage(const QString& name) const;
    // Hands lent windows of `container` back before it goes.
    void ReturnLentWindows(const QWidget* container);

    MachineDocumentActive m_machineDocumentActive;
    QToolBox* m_pages = nullptr;
    std::vector<Page> m_pageList;
    std::vector<Group> m_groups;
    CDocTreeCtrl* m_documentTree = nullptr;
    CFuncLineTree* m_funcLineTree = nullptr;
    CNaviPicView* m_overview = nullptr;
    CNaviPicView* m_zoom = nullptr;
};

}  // namespace tarvex
