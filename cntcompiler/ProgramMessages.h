#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <iosfwd>
#include <utility>

namespace pellok {

// One value for a %d or %s of a message text.
class MessageArgument {
public:
    MessageArgument(int number) : m_text(QString::number(number)) {}
    MessageArgument(QString text) : m_text(std::move(text)) {}
    // UTF-8.
    MessageArgument(const char* text) : m_text(QString::fromUtf8(text)) {}

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Fills each %d and %s of `format` with the next argument and turns %% into
// %. A specifier left without an argument, and any other one, stays as it
// stands, so that no text can read past its arguments.
QString FormatMessage(QStringView format, std::initializer_list<MessageArgument> arguments);

// What a message tells the user, which a box shows by its icon.
enum class MessageKind {
    Warning,      // a failure, or something to look at
    Information,  // how a compile that went well came out
};

// Where the program's messages go.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const QString& text, MessageKind kind) = 0;
};

// One line on the stream for each message, whatever its kind.
class StreamMessages final : public MessageSink {
public:
    explicit StreamMessages(std::ostream& out);
    void Show(const QString& text, MessageKind kind) override;

private:
    std::ostream& m_out;
};

// One message in both languages, UTF-8.
struct MessagePair {
    const char* chinese;
    const char* english;
};

// The program's bilingual messages: the text of the selected language,
// filled with the arguments, goes to the sink. Show gives a warning;
// ShowInformation tells of a success.
class ProgramMessages {
public:
    ProgramMessages(MessageSink& sink, bool chinese);

    // Both texts are UTF-8.
    void Show(const char* chinese, const char* english,
              std::initializer_list<MessageArgument> arguments = {}) const;
    QString Text(const char* chinese, const char* english,
                 std::initializer_list<MessageArgument> arguments = {}) const;
    void Show(const MessagePair& message,
              std::initializer_list<MessageArgument> arguments = {}) const {
        Show(message.chinese, message.english, arguments);
    }
    void ShowInformation(const MessagePair& message,
                         std::initializer_list<MessageArgument> arguments = {}) const;

private:
    MessageSink& m_sink;
    bool m_chinese;
};

}  // namespace pellok
