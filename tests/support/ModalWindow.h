#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vektest {

// Hands the modal window that the code under test is about to run to `act`
// as soon as it is up. Should none of that kind be there, the test fails and
// the waiting ends rather than hanging.
template <typename Window>
void whenModal(std::function<void(Window&)> act) {
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "no modal window of the expected kind";
            QCoreApplication::exit(1);
            return;
        }
        act(*window);
    });
}

}  // namespace vektest
