#pragma once

#include <QByteArray>
#include <QStringView>

#include <functional>
#include <optional>

namespace stitchbed {

// The whole stream `name` of a pattern document's compound file; nothing
// when the file has no such stream. Throws platform::ArchiveError when the
// file holds it but it cannot be read.
using DocumentStreamSource = std::function<std::optional<QByteArray>(QStringView name)>;

// The source of a document that has no streams beside "Contents".
inline std::optional<QByteArray> NoDocumentStream(QStringView /*name*/) {
    return std::nullopt;
}

}  // namespace stitchbed
