#pragma once

#include <QWidget>

namespace tarvex {

// A pair of arrow buttons, side by side or one over the other, that steps
// something by one either way; held down, they repeat.
class ArrowSpinner : public QWidget {
    Q_OBJECT

public:
    explicit ArrowSpinner(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    // -1 for the left or the lower arrow, +1 for the right or the upper one.
    void stepped(int delta);
};

}  // namespace tarvex
