/*
 * Keeps a widget's role as a dynamic property on the widget itself. A property that was not set
 * reads as false, so unmarked widgets, like null ones, have no role.
 */
#include "app/looks/LookRoles.h"

#include <QWidget>

namespace tarvex {
namespace {

constexpr char kOutlookPaneProperty[] = "vekOutlookPane";
constexpr char kStretchingPane[] = "vekStretchingPane";

}  // namespace

// Mark the pane before it is polished: LookStyle::polish reads the mark to request the styled
// background.
void MarkOutlookPane(QWidget& pane) {
    pane.setProperty(kOutlookPaneProperty, true);
}

bool IsOutlookPane(const QWidget* widget) {
    return widget != nullptr && widget->property(kOutlookPaneProperty).toBool();
}

bool InOutlookPane(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (IsOutlookPane(widget)) {
            return true;
        }
    }
    return false;
}

void MarkStretchingPane(QWidget& pane) {
    pane.setProperty(kStretchingPane, true);
}

bool IsStretchingPane(const QWidget* widget) {
    return widget != nullptr && widget->property(kStretchingPane).toBool();
}

}  // namespace tarvex
