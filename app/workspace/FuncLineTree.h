#pragma once

#include <QTreeWidget>

#include <span>

namespace stitchbed {
struct FuncLineItem;
}  // namespace stitchbed

namespace tarvex {

class CPicView;

// The function-line types of the active canvas, one root item per run of
// lines of the same type; it follows the view that filled it last.
class CFuncLineTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit CFuncLineTree(QWidget* parent = nullptr);

    // No items leave the tree alone unless `view` filled it, which empties it.
    void UpdateFuncLineList(std::span<const stitchbed::FuncLineItem> items, const CPicView* view);

    // The untranslated type name of a root item.
    static QString TypeNameOf(const QTreeWidgetItem& item);

private:
    const CPicView* m_owner = nullptr;
};

}  // namespace tarvex
