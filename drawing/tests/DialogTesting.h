#pragma once

// Helpers for the tests of the tool option dialogs: controls found by their
// object names, texts typed as a user types them, and the boxes shown.

#include "settings/tests/BoxTexts.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace drawtest {

template <typename Control = QWidget>
Control& control(const QWidget& dialog, const char16_t* name) {
    auto* found = dialog.findChild<Control*>(QString::fromUtf16(name));
    if (found == nullptr) {
        ADD_FAILURE() << "no control " << QString::fromUtf16(name).toStdString();
        throw std::runtime_error("missing control");
    }
    return *found;
}

inline QLineEdit& edit(const QWidget& dialog, const char16_t* name) {
    return control<QLineEdit>(dialog, name);
}

inline QAbstractButton& button(const QWidget& dialog, const char16_t* name) {
    return control<QAbstractButton>(dialog, name);
}

// The one box shown since the test began is `text`, and the dialog's focus
// went to `focus`.
inline void expectRefused(const QWidget& dialog, const QString& text, const QWidget& focus) {
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{text});
    const QWidget* focused = dialog.focusWidget();
    EXPECT_EQ(focused, &focus) << "the focus is on "
                               << (focused != nullptr ? focused->objectName().toStdString()
                                                      : std::string("nothing"));
}

}  // namespace drawtest
