/*
 * Reads a user-micro file as raw bytes, with or without its tag, so both forms give the caller the
 * same data.
 */
#include "flatmachine/usermicro/UwdFile.h"

#include <QFile>

namespace velmar {

std::optional<std::vector<std::uint8_t>> ReadUwdFile(const QString& path, std::size_t limit) {
    static constexpr char kTag[] = "ZDU1";
    constexpr qint64 kUwdTagBytes = 4;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Peeking leaves the position at 0, so an untagged or shorter file is read from its first
    // byte.
    const QByteArray head = file.peek(kUwdTagBytes);
    if (head.size() == kUwdTagBytes && head == QByteArrayView(kTag, kUwdTagBytes) &&
        !file.seek(kUwdTagBytes)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(static_cast<qint64>(limit));
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace velmar
