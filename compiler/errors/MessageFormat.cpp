#include "compiler/errors/MessageFormat.h"

#include <algorithm>
#include <type_traits>

namespace compile {

namespace {

// A width read from a translated text is bounded, so that no format can ask
// for a field of millions of blanks.
constexpr int kWidestField = 64;

}  // namespace

QString MessageArgument::shown(int width, bool zeroPad) const {
    return std::visit(
        [width, zeroPad](const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                return value.rightJustified(width, u' ');
            } else {
                const QString digits = QString::number(value);
                if (!zeroPad) {
                    return digits.rightJustified(width, u' ');
                }
                // The sign goes before the zeros: -0042.
                return value < 0 ? u'-' + digits.mid(1).rightJustified(width - 1, u'0')
                                 : digits.rightJustified(width, u'0');
            }
        },
        m_value);
}

QString FormatMessage(const QString& format, std::initializer_list<MessageArgument> arguments) {
    QString text;
    auto next = arguments.begin();
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] != u'%') {
            text += format[i++];
            continue;
        }
        qsizetype end = i + 1;
        const bool zeroPad = end < format.size() && format[end] == u'0';
        if (zeroPad) {
            ++end;
        }
        int width = 0;
        while (end < format.size() && format[end].isDigit()) {
            width = std::min(width * 10 + format[end++].digitValue(), kWidestField);
        }
        const QChar conversion = end < format.size() ? format[end] : QChar();
        if (conversion == u'%' && end == i + 1) {
            text += u'%';
        } else if ((conversion == u'd' || conversion == u's') && next != arguments.end()) {
            text += (next++)->shown(width, zeroPad);
        } else {
            // Not a placeholder, or one without a value: kept as written.
            text += format.mid(i, end + 1 - i);
        }
        i = end + 1;
    }
    return text;
}

}  // namespace compile
