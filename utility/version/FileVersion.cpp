/*
 * Gets a file's version from the table in its version section. GetDllExeVersion gives
 * readElfSection a reader over the open file and looks up "FileVersion" in the bytes with
 * versionTableEntry. It assigns `version` only after each step has succeeded.
 */
#include "utility/version/FileVersion.h"

#include "utility/version/ElfSection.h"

#include <QFile>

namespace handykit {

namespace {

constexpr std::string_view VersionSection = ".vek_version";

}  // namespace

std::optional<QString> versionTableEntry(QByteArrayView table, QByteArrayView name) {
    // The section may be padded with NULs after the last value.
    qsizetype at = 0;
    while (at < table.size()) {
        const qsizetype nameEnd = table.indexOf('\0', at);
        // At a padding NUL nameEnd equals `at`, and without a further NUL it is -1; both end the
        // search.
        if (nameEnd <= at) {
            return std::nullopt;
        }
        const qsizetype valueEnd = table.indexOf('\0', nameEnd + 1);
        if (valueEnd < 0) {
            return std::nullopt;
        }
        // Only names are compared, as `at` moves on by whole pairs. An empty value is found and
        // gives an empty text.
        if (table.sliced(at, nameEnd - at) == name) {
            return QString::fromUtf8(table.sliced(nameEnd + 1, valueEnd - nameEnd - 1));
        }
        at = valueEnd + 1;
    }
    return std::nullopt;
}

bool GetDllExeVersion(const QString& file, QString& version) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Seeks each time because the requests jump about in the file. A read past the end comes back
    // short, which readElfSection refuses.
    const ElfByteReader read = [&input](std::uint64_t offset,
                                        std::uint64_t size) -> std::optional<QByteArray> {
        if (!input.seek(static_cast<qint64>(offset))) {
            return std::nullopt;
        }
        return input.read(static_cast<qint64>(size));
    };
    const std::optional<QByteArray> table =
        readElfSection(read, static_cast<std::uint64_t>(input.size()), VersionSection);
    if (!table) {
        return false;
    }
    const std::optional<QString> value = versionTableEntry(*table, "FileVersion");
    if (!value) {
        return false;
    }
    version = *value;
    return true;
}

}  // namespace handykit
