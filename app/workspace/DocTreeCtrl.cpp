#include "app/workspace/DocTreeCtrl.h"

#include "app/views/PicView.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineRecords.h"

#include <QHeaderView>
#include <QPointer>

#include <algorithm>

Q_DECLARE_METATYPE(QPointer<tarvex::CPicView>)

namespace tarvex {

namespace {

constexpr int kViewRole = Qt::UserRole;
// The document's own title, empty for a new document that shows "Untitled".
constexpr int kTitleRole = Qt::UserRole + 1;

QString shownTitle(const QString& title) {
    return title.isEmpty() ? CLanguageHelper::GetLangString(u"Untitled"_qs) : title;
}

CPicView* FindViewOfType(const QString& viewType, const std::vector<CPicView*>& views) {
    const auto found = std::ranges::find_if(
        views, [&](const CPicView* view) { return view->GetViewType() == viewType; });
    return found != views.end() ? *found : nullptr;
}

const stitchbed::CanvasInfoTag* FindCanvasOfType(const QString& viewType,
                                                 const stitchbed::CanvasList& canvases) {
    for (const auto& canvas : canvases) {
        if (canvas && canvas->strViewType == viewType) {
            return canvas.get();
        }
    }
    return nullptr;
}

}  // namespace

CDocTreeCtrl::CDocTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setFrameShadow(QFrame::Sunken);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) {
            OnLayerCheck(*item);
        }
    });
}

sketchkit::CNetworkView* CDocTreeCtrl::ViewOf(const QTreeWidgetItem& item) {
    return item.data(0, kViewRole).value<QPointer<CPicView>>().data();
}

QTreeWidgetItem* CDocTreeCtrl::AddViewItem(QTreeWidgetItem& parent, const QString& caption,
                                           CPicView* view) {
    auto* item = new QTreeWidgetItem(&parent, {caption});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kViewRole, QVariant::fromValue(QPointer<CPicView>(view)));
    return item;
}

void CDocTreeCtrl::AddDocumentEntry(const QString& title, const stitchbed::CanvasList& canvases,
                                    const std::vector<CPicView*>& views) {
    const QSignalBlocker building(this);
    auto* document = new QTreeWidgetItem(this, {shownTitle(title)});
    document->setData(0, kTitleRole, title);
    document->setFlags(document->flags() | Qt::ItemIsUserCheckable);
    document->setCheckState(0, Qt::Unchecked);
    for (const auto& canvas : canvases) {
        if (!canvas ||
            canvas->strAttachView.compare(stitchbed::kViewTypeInvalid, Qt::CaseInsensitive) == 0) {
            continue;
        }
        CPicView* view = FindViewOfType(canvas->strViewType, views);
        if (view == nullptr) {
            continue;
        }
        QTreeWidgetItem* canvasItem = AddViewItem(*document, canvas->strCaption, view);
        if (const stitchbed::CanvasInfoTag* attached =
                FindCanvasOfType(canvas->strAttachView, canvases)) {
            AddViewItem(*canvasItem, attached->strCaption,
                        FindViewOfType(attached->strViewType, views));
        }
        canvasItem->setExpanded(true);
        const int extras =
            std::min<int>(canvas->nPageCount, static_cast<int>(canvas->pages.size()));
        for (int extra = 0; extra < extras; ++extra) {
            const stitchbed::CanvasPageTag& page =
                canvas->pages.at(static_cast<std::size_t>(extra));
            if (CPicView* extraView = FindViewOfType(page.strPageType, views)) {
                AddViewItem(*document, page.strPageCaption, extraView);
            }
        }
    }
    document->setExpanded(true);
}

QTreeWidgetItem* CDocTreeCtrl::FindDocumentItem(const QString& title) const {
    for (int index = 0; index < topLevelItemCount(); ++index) {
        if (topLevelItem(index)->data(0, kTitleRole).toString() == title) {
            return topLevelItem(index);
        }
    }
    return nullptr;
}

void CDocTreeCtrl::RemoveDocumentEntry(const QString& title) {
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
    const QTreeWidgetItem* parent = item.parent();
    sketchkit::CNetworkView* layerView = ViewOf(item);
    sketchkit::CNetworkView* view = parent != nullptr ? ViewOf(*parent) : nullptr;
    if (view == nullptr || layerView == nullptr) {
        return;
    }
    if (item.checkState(0) == Qt::Checked) {
        view->SetLayer(layerView->GetPageIndex());
        view->OnUpdate(nullptr, sketchkit::UpdateHint::AttachView, nullptr);
    } else {
        view->RemoveLayer();
    }
}

}  // namespace tarvex
