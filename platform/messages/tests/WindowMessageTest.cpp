/*
 * Sends messages to a recording receiver and to a plain QObject, and checks parameters, answer and
 * type numbers. One test builds a message without sending it, to outlive its sender.
 */
#include "platform/messages/WindowMessage.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A copy of the fields, since the message itself is gone once sendWindowMessage() returns.
struct Received {
    int number;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    QObject* sender;
};

class Receiver : public QObject {
public:
    std::optional<Received> last;

protected:
    void customEvent(QEvent* event) override {
        platform::WindowMessage* message = platform::WindowMessage::from(event);
        ASSERT_NE(message, nullptr);
        last = Received{message->number(), message->wParam(), message->lParam(), message->sender()};
        // Differs from the default answer of 0, so the test can tell that it came from here.
        message->setResult(-1);
    }
};

TEST(WindowMessage, ArrivesSynchronouslyWithItsParametersSenderAndAnswer) {
    Receiver receiver;
    QObject sender;
    EXPECT_EQ(platform::sendWindowMessage(&receiver, platform::WM_SET_MODIFIED, 7, -3, &sender),
              -1);
    ASSERT_TRUE(receiver.last);
    EXPECT_EQ(receiver.last->number, 3040);
    EXPECT_EQ(receiver.last->wParam, 7u);
    EXPECT_EQ(receiver.last->lParam, -3);
    EXPECT_EQ(receiver.last->sender, &sender);
}

TEST(WindowMessage, EachNumberIsItsOwnEventTypeAndAnAnswerDefaultsToZero) {
    EXPECT_NE(platform::WindowMessage::typeOf(3040), platform::WindowMessage::typeOf(3057));
    EXPECT_GE(platform::WindowMessage::typeOf(0), QEvent::User);

    // QObject's own customEvent() does nothing, so the result keeps its initial 0.
    QObject plain;  // a receiver that does not handle the message
    EXPECT_EQ(platform::sendWindowMessage(&plain, 3057, 0, 0, nullptr), 0);
    // Has the same type as message number 0 but is no WindowMessage, so from() must give null.
    QEvent other(QEvent::User);
    EXPECT_EQ(platform::WindowMessage::from(&other), nullptr);
}

TEST(WindowMessage, ASenderThatIsGoneReadsAsNull) {
    auto sender = std::make_unique<QObject>();
    platform::WindowMessage message(3040, 0, 0, sender.get());
    sender.reset();
    EXPECT_EQ(message.sender(), nullptr);
}

}  // namespace
