#pragma once

#include "tests/support/TestEnvironment.h"

#include <QString>

#include <vector>

// The texts of the boxes shown since the test began, in order.
inline std::vector<QString> boxTexts() {
    std::vector<QString> texts;
    for (const platform::MessageBox& box : vektest::presenter().boxes()) {
        texts.push_back(box.text);
    }
    return texts;
}
