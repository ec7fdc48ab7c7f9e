#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <concepts>
#include <initializer_list>
#include <utility>
#include <variant>

namespace compile {

// One value for a placeholder of a message text: a number or a text.
class VEK_EXPORT MessageArgument {
public:
    template <std::integral Number>
    MessageArgument(Number number) : m_value(static_cast<long long>(number)) {}
    MessageArgument(QString text) : m_value(std::move(text)) {}

    // The value as a placeholder shows it: a number in decimal, zero-padded
    // to `width` when `zeroPad` is set, else blank-padded; a text as it is.
    QString shown(int width, bool zeroPad) const;

    friend bool operator==(const MessageArgument&, const MessageArgument&) = default;

private:
    std::variant<long long, QString> m_value;
};

// Fills the placeholders of a message text in the printf style that the
// message texts and their translations are written in: %d and %s, each with an
// optional 0 flag and width (%02d), and %% for a percent sign. The values are
// used in order, each shown as it is whichever of %d and %s takes it. The format may come from the
// language database, so it is never handed to a printf-family function: a placeholder without a
// value and anything that is not a placeholder stay as written, and a value's own text is never
// scanned for placeholders.
VEK_EXPORT QString FormatMessage(const QString& format,
                                 std::initializer_list<MessageArgument> arguments);

}  // namespace compile
