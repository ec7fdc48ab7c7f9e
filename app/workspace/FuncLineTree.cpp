/*
 * Fills a flat tree with one item per run of equal function-line types, showing the translated
 * name and keeping the untranslated one in a data role for TypeNameOf.
 */
#include "app/workspace/FuncLineTree.h"

#include "machinebase/MachineRecords.h"

namespace tarvex {

namespace {

constexpr int kTypeNameRole = Qt::UserRole;

}  // namespace

CFuncLineTree::CFuncLineTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setFrameShadow(QFrame::Sunken);
}

QString CFuncLineTree::TypeNameOf(const QTreeWidgetItem& item) {
    return item.data(0, kTypeNameRole).toString();
}

void CFuncLineTree::UpdateFuncLineList(std::span<const stitchbed::FuncLineItem> items,
                                       const CPicView* view) {
    // An empty list from a view that did not fill the tree must not wipe what another view shows.
    if (!items.empty() || view == m_owner) {
        clear();
        m_owner = nullptr;
    }
    if (items.empty()) {
        return;
    }
    QString previous;
    for (const stitchbed::FuncLineItem& line : items) {
        // The count check lets the first line in even when its type name is empty and so equals
        // `previous`.
        if (topLevelItemCount() > 0 &&
            line.strTypeName.compare(previous, Qt::CaseInsensitive) == 0) {
            continue;
        }
        auto* item = new QTreeWidgetItem(this, {line.strTypeNameLang});
        item->setData(0, kTypeNameRole, line.strTypeName);
        previous = line.strTypeName;
    }
    m_owner = view;
}

}  // namespace tarvex
