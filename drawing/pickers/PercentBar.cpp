/*
 * Builds percent scroll bars and number edits and links a bar to an edit, one way only: the edit
 * never moves the bar here.
 */
#include "drawing/pickers/PercentBar.h"

#include <QSpinBox>

namespace sketchkit {

QScrollBar* NewPercentBar(const QString& name, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    return bar;
}

QSpinBox* NewPercentEdit(const QString& name, QWidget* parent) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(0, 100);
    return edit;
}

void OnScrollEnded(QScrollBar& bar, const std::function<void()>& handler) {
    // Changes during a drag are skipped; the release below reports them once.
    QObject::connect(&bar, &QScrollBar::valueChanged, &bar, [&bar, handler] {
        if (!bar.isSliderDown()) {
            handler();
        }
    });
    QObject::connect(&bar, &QScrollBar::sliderReleased, &bar, handler);
}

void ShowPositionIn(QScrollBar& bar, QSpinBox& edit) {
    // Both controls are captured by reference, so the edit must outlive the bar's scrolling.
    OnScrollEnded(bar, [&bar, &edit] { edit.setValue(bar.value()); });
}

}  // namespace sketchkit
