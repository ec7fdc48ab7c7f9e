#pragma once

class QWidget;

namespace tarvex {

// What a widget is to the looks, where its class does not tell.

// The column of a tool box, whose page buttons and image buttons the looks
// draw as an outlook pane's.
void MarkOutlookPane(QWidget& pane);
bool IsOutlookPane(const QWidget* widget);
// `widget` is a marked pane or lies inside one.
bool InOutlookPane(const QWidget* widget);

// The status pane that takes the room the others leave.
void MarkStretchingPane(QWidget& pane);
bool IsStretchingPane(const QWidget* widget);

}  // namespace tarvex
