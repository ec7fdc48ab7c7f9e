#pragma once

#include "platform/support/Export.h"

#include <QScrollBar>

#include <functional>

class QSpinBox;

namespace sketchkit {

// The scroll bars of the fill and property pages: 0 to 100, a line step of
// 1 and a page step of 10.
VEK_EXPORT QScrollBar* NewPercentBar(const QString& name, QWidget* parent = nullptr);
// A number edit with its up-down, 0 to 100.
VEK_EXPORT QSpinBox* NewPercentEdit(const QString& name, QWidget* parent = nullptr);
// Runs `handler` when a scroll of `bar` ends: after each step or jump, and
// when the dragged thumb is let go (not while it is dragged).
VEK_EXPORT void OnScrollEnded(QScrollBar& bar, const std::function<void()>& handler);
// The bar writes its position into `edit` whenever a scroll ends.
VEK_EXPORT void ShowPositionIn(QScrollBar& bar, QSpinBox& edit);

}  // namespace sketchkit
