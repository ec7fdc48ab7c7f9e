#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Cuts a byte stream that arrives in pieces into UTF-8 text lines. A line
// ends at "\n" or "\r\n", which the line leaves out; a character split
// between two pieces stays whole. A line that grows past MaxLineBytes
// without an end is handed on in pieces of at most that size, so that a
// stream without line ends cannot fill the memory.
class VEK_EXPORT Utf8Lines {
public:
    static constexpr qsizetype MaxLineBytes = 64 * 1024;

    // The lines that `bytes` completes, in order.
    QStringList feed(QByteArrayView bytes);
    // The text after the last line end, as the stream's last line; no value
    // when nothing is left.
    std::optional<QString> finish();

private:
    QByteArray m_pending;
};

}  // namespace platform
