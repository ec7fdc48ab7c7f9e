/*
 * Moves cell editing along with the front tab: a change of page first commits the edit on the page
 * left, remembered in m_active, then activates the new page's grid; cell changes of watched grids
 * go out as one signal.
 */
#include "flatmachine/craft/grids/CraftCxTabWnd.h"

#include "settings/controls/CustomGrid.h"

namespace velmar {
namespace {

prefsmith::CustomGrid* gridOn(QWidget* page) {
    return page != nullptr ? page->findChild<prefsmith::CustomGrid*>() : nullptr;
}

}  // namespace

CCraftCxTabWnd::CCraftCxTabWnd(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, &CCraftCxTabWnd::OnCurrentChanged);
}

void CCraftCxTabWnd::WatchGrid(prefsmith::CustomGrid& grid) {
    connect(&grid, &QTableWidget::currentCellChanged, this, &CCraftCxTabWnd::GridSelectionChanged);
}

prefsmith::CustomGrid* CCraftCxTabWnd::ActiveGrid() const {
    return gridOn(currentWidget());
}

void CCraftCxTabWnd::ActivatePage() {
    if (prefsmith::CustomGrid* grid = ActiveGrid())
        grid->activatePage();
}

void CCraftCxTabWnd::OnCurrentChanged(int index) {
    QWidget* page = widget(index);
    // The signal brings only the new index, hence m_active; a page that stays in front keeps its
    // edit open.
    if (prefsmith::CustomGrid* old = gridOn(m_active); old != nullptr && m_active != page)
        old->commitPendingEdit();
    m_active = page;
    ActivatePage();
}

}  // namespace velmar
