#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// A key press and its release delivered to a widget as the window system would.
inline void pressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

// Each character of `text` typed as its key.
inline void typeText(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        const int key = character.isLetter() ? character.toUpper().unicode() : character.unicode();
        pressKey(widget, key, Qt::NoModifier, QString(character));
    }
}
