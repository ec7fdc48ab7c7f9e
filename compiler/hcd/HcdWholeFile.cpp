#include "compiler/hcd/HcdWholeFile.h"

#include "compiler/hcd/HcdLayout.h"
#include "platform/archive/ArchiveFile.h"

#include <QFile>

#include <algorithm>

namespace compile {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 length = file.size();
    if (length <= 0 || static_cast<std::uint64_t>(length) > MaxBlockBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    qint64 done = 0;
    while (done < length) {
        const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()) + done, length - done);
        if (read <= 0) {
            return std::nullopt;
        }
        done += read;
    }
    return bytes;
}

bool WriteWholeFile(const QString& path, std::span<const std::uint8_t> bytes) {
    return platform::writeFileAtomically(path,
                                         QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<qsizetype>(bytes.size())));
}

bool CopyToPaddedBuffer(std::span<const std::uint8_t> source, tagDataBufferInfo& buffer) {
    buffer.Release();
    const std::uint64_t padded = pad4(source.size());
    if (padded > MaxBlockBytes || !buffer.Alloc(static_cast<std::uint32_t>(padded))) {
        return false;
    }
    std::copy(source.begin(), source.end(), buffer.data.get());
    return true;
}

}  // namespace compile
