#include "flatmachine/craft/grids/CraftCxTabWnd.h"

#include "settings/controls/CustomGrid.h"

namespace velmar {
namespace {

CustomGrid* gridOn(QWidget* page) {
    return page != nullptr ? page->findChild<CustomGrid*>() : nullptr;
}

}  // namespace

CCraftCxTabWnd::CCraftCxTabWnd(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, &CCraftCxTabWnd::OnCurrentChanged);
}

void CCraftCxTabWnd::WatchGrid(CustomGrid& grid) {
    connect(&grid, &QTableWidget::currentCellChanged, this, &CCraftCxTabWnd::GridSelectionChanged);
}

CustomGrid* CCraftCxTabWnd::ActiveGrid() const {
    return gridOn(currentWidget());
}

void CCraftCxTabWnd::ActivatePage() {
    if (CustomGrid* grid = ActiveGrid())
        grid->activatePage();
}

void CCraftCxTabWnd::OnCurrentChanged(int index) {
    QWidget* page = widget(index);
    if (CustomGrid* old = gridOn(m_active); old != nullptr && m_active != page)
        old->commitPendingEdit();
    m_active = page;
    ActivatePage();
}

}  // namespace velmar
