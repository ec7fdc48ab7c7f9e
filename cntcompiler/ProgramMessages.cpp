/*
 * Picks the text of the selected language, fills in its arguments and passes the result to a sink
 * with its kind. ProgramMessages and StreamMessages hold references, so the sink and the stream
 * must outlive them.
 */
#include "cntcompiler/ProgramMessages.h"

#include <ostream>

namespace pellok {

QString FormatMessage(QStringView format, std::initializer_list<MessageArgument> arguments) {
    QString text;
    text.reserve(format.size());
    const MessageArgument* next = arguments.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A null character stands in after the last one, so a trailing "%" matches no specifier
        // and is copied as it is.
        const QChar specifier = i + 1 < format.size() ? format[i + 1] : QChar();
        if (c == u'%' && specifier == u'%') {
            text += u'%';
            ++i;
        } else if (c == u'%' && (specifier == u'd' || specifier == u's') &&
                   next != arguments.end()) {
            // The argument's own text is not scanned again, so a "%s" inside a user's word stays
            // literal.
            text += next->text();
            ++next;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

StreamMessages::StreamMessages(std::ostream& out) : m_out(out) {}

void StreamMessages::Show(const QString& text, MessageKind /*kind*/) {
    // Flushed each time, so a line is handed on before the work that follows it.
    m_out << text.toStdString() << '\n' << std::flush;
}

ProgramMessages::ProgramMessages(MessageSink& sink, bool chinese)
    : m_sink(sink), m_chinese(chinese) {}

void ProgramMessages::Show(const char* chinese, const char* english,
                           std::initializer_list<MessageArgument> arguments) const {
    m_sink.Show(Text(chinese, english, arguments), MessageKind::Warning);
}

void ProgramMessages::ShowInformation(const MessagePair& message,
                                      std::initializer_list<MessageArgument> arguments) const {
    m_sink.Show(Text(message.chinese, message.english, arguments), MessageKind::Information);
}

QString ProgramMessages::Text(const char* chinese, const char* english,
                              std::initializer_list<MessageArgument> arguments) const {
    return FormatMessage(QString::fromUtf8(m_chinese ? chinese : english), arguments);
}

}  // namespace pellok
