#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vektest {

// Hands the modal window that the code under test is about to run to `act`
// as soon as it is up. Should none of that kind be there, the test fails and
// the waiting ends rather than hanging.
template <typename Window>
void whenModal(std::function<void(Window&)> act) {
    QTimer::singleShot(0, [act] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "no modal window of the expected kind";
            QCoreApplication::exit(1);
            return;
        }
        act(*window);
    });
}

// Waits for `find` to give a window, for at most five seconds, and hands it
// to `act`; should none come up, the test fails and the waiting ends.
template <typename Window>
void whenAppears(std::function<Window*()> find, std::function<void(Window&)> act) {
    constexpr int kPollMilliseconds = 10;
    constexpr int kPolls = 500;
    auto* poll = new QTimer;
    auto polls = std::make_shared<int>(0);
    poll->setInterval(kPollMilliseconds);
    QObject::connect(poll, &QTimer::timeout, [poll, polls, find, act] {
        Window* window = find();
        if (window == nullptr && ++*polls < kPolls) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (window == nullptr) {
            ADD_FAILURE() << "no window of the expected kind came up";
            QCoreApplication::exit(1);
            return;
        }
        act(*window);
    });
    poll->start();
}

// Like whenModal, for a modal window that comes up later in the same call,
// after others.
template <typename Window>
void whenModalAppears(std::function<void(Window&)> act) {
    whenAppears<Window>([] { return dynamic_cast<Window*>(QApplication::activeModalWidget()); },
                        std::move(act));
}

// The same for a pop-up window, such as a context menu.
template <typename Window>
void whenPopupAppears(std::function<void(Window&)> act) {
    whenAppears<Window>([] { return dynamic_cast<Window*>(QApplication::activePopupWidget()); },
                        std::move(act));
}

// True when `act` opened a modal window, which is then closed unanswered.
template <typename Act>
bool opensModalWindow(Act act) {
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            opened = true;
            window->close();
        }
    });
    act();
    QCoreApplication::processEvents();
    return opened;
}

}  // namespace vektest
