/*
 * Reads a whole program or jacquard file into bytes and, as a separate step, splits such bytes
 * into decoded lines. Both steps answer a refusal with an empty optional.
 */
#include "compiler/convert/stoll/StollTextFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/support/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <variant>

namespace compile::stoll {

namespace {

// The file of `path`'s name in any case: programs are copied from machines
// whose file names carry no case, in capitals or not.
QString NameInAnyCase(const QString& path) {
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QFileInfo wanted(path);
    const QDir folder = wanted.dir();
    // An exact name has already won; among names that differ only in case, the first one listed is
    // taken.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(wanted.fileName(), Qt::CaseInsensitive) == 0) {
            return folder.filePath(name);
        }
    }
    // The unchanged path leaves it to the read to report the missing file.
    return path;
}

}  // namespace

std::optional<QByteArray> ReadStollFile(const QString& path) {
    auto read = platform::readRegularFile(NameInAnyCase(path), MaxStollFileBytes);
    if (QByteArray* bytes = std::get_if<QByteArray>(&read)) {
        return std::move(*bytes);
    }
    return std::nullopt;
}

std::optional<std::vector<QString>> DecodeStollLines(QByteArrayView bytes, std::size_t maxLines) {
    const auto ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    // Counting on the raw bytes refuses a text before it is decoded. "a\nb" counts as 1 + 1 lines,
    // "a\n" as 1.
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
        // The length test keeps an empty line from looking at the character before its start,
        // which for the first line would be index -1.
        const bool crlf = length > 0 && text[end - 1] == u'\r';
        lines.push_back(text.mid(start, crlf ? length - 1 : length));
        start = end + 1;
    }
    return lines;
}

}  // namespace compile::stoll
