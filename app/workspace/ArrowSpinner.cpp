/*
 * Builds two auto-repeating tool buttons along one axis and turns each click into a stepped signal
 * carrying that button's own delta.
 */
#include "app/workspace/ArrowSpinner.h"

#include <QBoxLayout>
#include <QToolButton>

namespace tarvex {

ArrowSpinner::ArrowSpinner(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    const bool across = orientation == Qt::Horizontal;
    auto* layout = new QBoxLayout(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto addArrow = [&](Qt::ArrowType arrow, int delta) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // With the size hints ignored, the two buttons share whatever space the spinner is given.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // The delta is captured by value because the connection outlives this constructor.
        connect(button, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
        layout->addWidget(button);
    };
    if (across) {
        addArrow(Qt::LeftArrow, -1);
        addArrow(Qt::RightArrow, 1);
    } else {
        addArrow(Qt::UpArrow, 1);
        addArrow(Qt::DownArrow, -1);
    }
}

}  // namespace tarvex
