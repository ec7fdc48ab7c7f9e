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

// Qt keeps the modifiers of the last key press for the clicks and keys that
// follow, where a held Shift would extend selections; a press of no key lets
// go of them, as lifting the modifier keys does.
inline void letGoOfModifiers(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Each character of `text` typed as its key.
inline void typeText(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        const int key = character.isLetter() ? character.toUpper().unicode() : character.unicode();
        pressKey(widget, key, Qt::NoModifier, QString(character));
    }
}
