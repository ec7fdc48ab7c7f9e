#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Key presses delivered straight to a widget, as the keyboard would.
inline void pressKey(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &release);
}

// Types each character of `text`.
inline void typeKeys(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        const int key = character.isDigit() ? Qt::Key_0 + character.digitValue()
                                            : static_cast<int>(character.unicode());
        pressKey(widget, key, QString(character));
    }
}
