/*
 * Keeps the widths of the splitter's columns in m_widths and moves width between them as panes are
 * hidden and shown. HideColumn and ShowColumn first copy the live sizes into m_widths, then change
 * that copy and the pane's visibility, and hand the result to Qt through ApplyColumnWidths.
 * SetColumnWidth only changes the copy, so it has no effect on screen until ApplyColumnWidths
 * runs, and a SaveColumnWidths in between overwrites it.
 */
#include "app/window/VekSplitterWnd.h"

#include "settings/groups/MainSettings.h"

#include <QList>

#include <algorithm>

namespace tarvex {
namespace {

constexpr int kBarMargin = 4;

}  // namespace

CVekSplitterWnd::CVekSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setHandleWidth(BarWidth());
    setChildrenCollapsible(false);
}

int CVekSplitterWnd::BarWidth() {
    return std::max(GetMainParameters(MainSplitterWidth), 1) + kBarMargin;
}

void CVekSplitterWnd::HideColumn(int column) {
    // IsColumnHidden answers false for a pane that was not added yet, so the null test is needed
    // before hide().
    if (!CanHide(column) || IsColumnHidden(column) || widget(column) == nullptr) {
        return;
    }
    SaveColumnWidths();
    SavedWidth(0) += SavedWidth(column);
    SavedWidth(column) = 0;
    widget(column)->hide();
    // The bar beside the column goes at once, not at the next layout.
    refresh();
    ApplyColumnWidths();
}

void CVekSplitterWnd::ShowColumn(int column) {
    if (!IsColumnHidden(column)) {
        return;
    }
    SaveColumnWidths();
    widget(column)->show();
    refresh();
    if (CanHide(column)) {
        // With column 0 at 600 the shown column gets 200 and column 0 keeps 400; subtracting the
        // rounded third keeps the sum unchanged.
        SavedWidth(column) = SavedWidth(0) / 3;
        SavedWidth(0) -= SavedWidth(column);
    }
    ApplyColumnWidths();
}

bool CVekSplitterWnd::IsColumnHidden(int column) const {
    const QWidget* pane = IsValidColumn(column) ? widget(column) : nullptr;
    // isHidden() rather than !isVisible(): panes of a window not yet on screen still count as
    // shown.
    return pane != nullptr && pane->isHidden();
}

void CVekSplitterWnd::SaveColumnWidths() {
    const QList<int> widths = sizes();
    for (int column = 0; column < kColumnCount; ++column) {
        SavedWidth(column) = column < widths.size() && !IsColumnHidden(column) ? widths[column] : 0;
    }
}

void CVekSplitterWnd::SetColumnWidth(int column, int width) {
    if (IsValidColumn(column)) {
        SavedWidth(column) = std::max(width, 0);
    }
}

void CVekSplitterWnd::ApplyColumnWidths() {
    QList<int> widths(count(), 0);
    int last = -1;
    int bars = 0;
    for (int column = 0; column < std::min<int>(count(), kColumnCount); ++column) {
        if (!IsColumnHidden(column)) {
            bars += last >= 0 ? handleWidth() : 0;
            widths[column] = SavedWidth(column);
            last = column;
        }
    }
    if (last < 0) {
        return;
    }
    int others = bars;
    for (int column = 0; column < last; ++column) {
        others += widths[column];
    }
    // The last visible column's saved width is ignored. In a splitter 1000 wide with bars of 5 and
    // saved widths 600 and 200, it gets 1000 - 10 - 800 = 190.
    widths[last] = std::max(width() - others, 0);
    setSizes(widths);
}

}  // namespace tarvex
