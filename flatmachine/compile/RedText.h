#pragma once

#include <QPalette>
#include <QWidget>

namespace velmar {

// Options that change the stitches the machine knits are drawn in red.
inline void ShowInRed(QWidget& control) {
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::ButtonText, Qt::red);
    control.setPalette(palette);
}

}  // namespace velmar
