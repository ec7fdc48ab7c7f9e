/*
 * Shows each open document as a root item with its views below, and lets a check box on a view's
 * item lay another canvas page over that view. What an item stands for is kept in its data roles
 * in column 0: the raw title on a document, the view and its layer page on a view item. Building
 * an entry works out the layer page once, and a later change of the check mark reads it back and
 * acts on the view. Signals are blocked while entries are built or renamed, so that only later
 * changes reach the views.
 */
#include "app/workspace/DocTreeCtrl.h"

#include "app/views/PicView.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineRecords.h"

#include <QHeaderView>
#include <QPointer>

#include <iterator>
#include <optional>

// Lets a QVariant hold the guarded pointer, which turns null when the view is destroyed, so an
// item may outlive its view.
Q_DECLARE_METATYPE(QPointer<tarvex::CPicView>)

namespace tarvex {

namespace {

constexpr int kViewRole = Qt::UserRole;
// The document's own title, empty for a new document that shows "Untitled".
constexpr int kTitleRole = Qt::UserRole + 1;
// The page that checking a view's item lays over the view.
constexpr int kLayerRole = Qt::UserRole + 2;

// Only the display text is replaced. The lookup uses the raw title, so it does not depend on the
// language.
QString shownTitle(const QString& title) {
    return title.isEmpty() ? CLanguageHelper::GetLangString(u"Untitled"_qs) : title;
}

// The page of the canvas that the canvas of `page` is attached to; none for
// an extra page and for a canvas attached to nothing valid or to itself.
std::optional<int> LayerPageOf(const stitchbed::CanvasList& canvases, int page, int attach) {
    if (attach != -1 || page < 0 || page >= static_cast<int>(canvases.size())) {
        return std::nullopt;
    }
    const stitchbed::CanvasInfoTag* canvas = std::next(canvases.begin(), page)->get();
    if (canvas == nullptr ||
        canvas->strAttachView.compare(stitchbed::kViewTypeInvalid, Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    // Counts empty entries too, so that the result stays a page number. With canvases A, B and C,
    // page 2 attached to A gives 0, while page 0 attached to A finds itself and gives none. The
    // first canvas with a matching type decides.
    int layer = 0;
    for (const auto& candidate : canvases) {
        if (candidate && candidate->strViewType == canvas->strAttachView) {
            return layer != page ? std::optional(layer) : std::nullopt;
        }
        ++layer;
    }
    return std::nullopt;
}

}  // namespace

CDocTreeCtrl::CDocTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setFrameShadow(QFrame::Sunken);
    // This signal comes for each change of an item's data, text and roles included, so
    // OnLayerCheck has to sort out what concerns it.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) {
            OnLayerCheck(*item);
        }
    });
}

sketchkit::CNetworkView* CDocTreeCtrl::ViewOf(const QTreeWidgetItem& item) {
    return item.data(0, kViewRole).value<QPointer<CPicView>>().data();
}

void CDocTreeCtrl::AddViewItem(QTreeWidgetItem& document, CPicView& view,
                               std::optional<int> layerPage) {
    auto* item = new QTreeWidgetItem(&document, {view.windowTitle()});
    item->setData(0, kViewRole, QVariant::fromValue(QPointer<CPicView>(&view)));
    // Without a check state Qt draws no box, so a view with nothing to lay over it cannot be
    // checked.
    if (layerPage) {
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kLayerRole, *layerPage);
    }
}

void CDocTreeCtrl::AddDocumentEntry(const QString& title, const stitchbed::CanvasList& canvases,
                                    const std::vector<CPicView*>& views) {
    // Setting the layer role on an unchecked item would otherwise reach OnLayerCheck and call
    // RemoveLayer on a view that is just being listed.
    const QSignalBlocker building(this);
    auto* document = new QTreeWidgetItem(this, {shownTitle(title)});
    document->setData(0, kTitleRole, title);
    for (CPicView* view : views) {
        if (view != nullptr) {
            AddViewItem(*document, *view,
                        LayerPageOf(canvases, view->GetPageIndex(), view->GetAttachIndex()));
        }
    }
    document->setExpanded(true);
}

QTreeWidgetItem* CDocTreeCtrl::FindDocumentItem(const QString& title) const {
    for (int index = 0; index < topLevelItemCount(); ++index) {
        // When two documents have the same title, the topmost is found.
        if (topLevelItem(index)->data(0, kTitleRole).toString() == title) {
            return topLevelItem(index);
        }
    }
    return nullptr;
}

void CDocTreeCtrl::RemoveDocumentEntry(const QString& title) {
    // Deleting the root takes it out of the tree along with its view items; an unknown title gives
    // null, and deleting null does nothing.
    delete FindDocumentItem(title);
}

void CDocTreeCtrl::SetDocumentEntryTitle(const QString& oldTitle, const QString& newTitle) {
    if (QTreeWidgetItem* item = FindDocumentItem(oldTitle)) {
        const QSignalBlocker renaming(this);
        item->setText(0, shownTitle(newTitle));
        item->setData(0, kTitleRole, newTitle);
    }
}

void CDocTreeCtrl::OnLayerCheck(QTreeWidgetItem& item) {
    sketchkit::CNetworkView* view = ViewOf(item);
    const QVariant layer = item.data(0, kLayerRole);
    // Document items, views that are gone and views without a layer end here. The role is tested
    // for being set, not for its value, because page 0 is a valid layer.
    if (view == nullptr || !layer.isValid()) {
        return;
    }
    if (item.checkState(0) == Qt::Checked) {
        view->SetLayer(layer.toInt());
        view->OnUpdate(nullptr, sketchkit::UpdateHint::AttachView, nullptr);
    } else {
        view->RemoveLayer();
    }
}

}  // namespace tarvex
