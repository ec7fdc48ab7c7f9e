#pragma once

#include "machinebase/StitchbedType.h"

#include <QTreeWidget>

#include <optional>
#include <vector>

namespace sketchkit {
class CNetworkView;
}  // namespace sketchkit

namespace tarvex {

class CPicView;

// The open documents, each once with its views beneath it. Checking the item
// of a view whose canvas is attached to another lays that canvas's page over
// the view.
class CDocTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CDocTreeCtrl(QWidget* parent = nullptr);

    // Documents are found by their titles; an empty one shows as "Untitled".
    // A root item `title` with an item per view of `views`, in their order;
    // `canvases` tells which canvas each view's canvas is attached to.
    void AddDocumentEntry(const QString& title, const stitchbed::CanvasList& canvases,
                          const std::vector<CPicView*>& views);
    void RemoveDocumentEntry(const QString& title);
    void SetDocumentEntryTitle(const QString& oldTitle, const QString& newTitle);

    // The view an item stands for; null for a document item or a view gone.
    static sketchkit::CNetworkView* ViewOf(const QTreeWidgetItem& item);

private:
    QTreeWidgetItem* FindDocumentItem(const QString& title) const;
    static void AddViewItem(QTreeWidgetItem& document, CPicView& view,
                            std::optional<int> layerPage);
    void OnLayerCheck(QTreeWidgetItem& item);
};

}  // namespace tarvex
