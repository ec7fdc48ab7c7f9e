#pragma once

#include "machinebase/StitchbedType.h"

#include <QTreeWidget>

#include <vector>

namespace sketchkit {
class CNetworkView;
}  // namespace sketchkit

namespace tarvex {

class CPicView;

// The open documents, each with its canvases and their views. Checking the
// item of an attached canvas lays its page over the canvas's view.
class CDocTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CDocTreeCtrl(QWidget* parent = nullptr);

    // Documents are found by their titles; an empty one shows as "Untitled".
    // A root item `title` with an item per canvas of `canvases` that has a
    // view in `views`; canvases attached to nothing valid are left out.
    void AddDocumentEntry(const QString& title, const stitchbed::CanvasList& canvases,
                          const std::vector<CPicView*>& views);
    void RemoveDocumentEntry(const QString& title);
    void SetDocumentEntryTitle(const QString& oldTitle, const QString& newTitle);

    // The view an item stands for; null for a document item or a view gone.
    static sketchkit::CNetworkView* ViewOf(const QTreeWidgetItem& item);

private:
    QTreeWidgetItem* FindDocumentItem(const QString& title) const;
    static QTreeWidgetItem* AddViewItem(QTreeWidgetItem& parent, const QString& caption,
                                        CPicView* view);
    void OnLayerCheck(QTreeWidgetItem& item);
};

}  // namespace tarvex
