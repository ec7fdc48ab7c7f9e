/*
 * Reads a whole file into memory under a size cap and, as a separate step, cuts ANSI bytes into
 * lines, with nullopt when the read fails or there are too many lines.
 */
#include "compiler/stoll/StollTextFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/support/RegularFile.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace compile::stoll {

std::optional<QByteArray> ReadStollFile(const QString& path) {
    auto read = platform::readRegularFile(path, MaxStollFileBytes);
    if (QByteArray* bytes = std::get_if<QByteArray>(&read)) {
        return std::move(*bytes);
    }
    return std::nullopt;
}

std::optional<std::vector<QString>> DecodeStollLines(QByteArrayView bytes, std::size_t maxLines) {
    const auto ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    // Text after the last newline is a line too: "a\nb" and "a\nb\n" both count as two, and empty
    // input as none. Counting on the raw bytes refuses an overlong file before it is decoded.
    const bool openLast = !bytes.isEmpty() && !bytes.endsWith('\n');
    if (ends + (openLast ? 1 : 0) > maxLines) {
        return std::nullopt;
    }
    const QString text = platform::decodeAnsi(bytes);
    std::vector<QString> lines;
    lines.reserve(ends + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            end = text.size();
        }
        const qsizetype length = end - start;
        const bool crlf = length > 0 && text[end - 1] == u'\r';
        lines.push_back(text.mid(start, crlf ? length - 1 : length));
        start = end + 1;
    }
    return lines;
}

}  // namespace compile::stoll
