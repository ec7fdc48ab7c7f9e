/*
 * Moves whole files between disk and memory and pads byte blocks to a multiple of four. Both
 * readers fix the length first and then demand exactly that many bytes, so a file that shrinks
 * meanwhile is a failure and not a short result. The reader that fills a caller's buffer releases
 * it on failure, so no half-read bytes are left in it.
 */
#include "compiler/hcd/HcdWholeFile.h"

#include "compiler/hcd/HcdLayout.h"
#include "platform/archive/ArchiveFile.h"

#include <QFile>

#include <algorithm>

namespace compile {

namespace {

// Opens the file for reading and gives its length; nothing when it cannot be
// opened, is empty or is longer than a block can hold.
std::optional<std::uint32_t> openedLength(QFile& file) {
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 length = file.size();
    if (length <= 0 || static_cast<std::uint64_t>(length) > MaxBlockBytes) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(length);
}

// False when the file ends or a read fails before `bytes` is full.
bool readExactly(QFile& file, std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const qint64 read = file.read(reinterpret_cast<char*>(bytes.data() + done),
                                      static_cast<qint64>(bytes.size() - done));
        // Zero means the end of the file and a negative count an error; without this test a file
        // shorter than announced would loop forever.
        if (read <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(read);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const QString& path) {
    QFile file(path);
    const std::optional<std::uint32_t> length = openedLength(file);
    if (!length) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(*length);
    if (!readExactly(file, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool ReadWholeFile(const QString& path, tagDataBufferInfo& buffer) {
    QFile file(path);
    const std::optional<std::uint32_t> length = openedLength(file);
    // The order matters, as the block must exist before it is read into. One release covers all
    // three failures, also a half-filled block.
    if (!length || !buffer.Alloc(*length) || !readExactly(file, buffer.bytes())) {
        buffer.Release();
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& path, std::span<const std::uint8_t> bytes) {
    return platform::writeFileAtomically(path,
                                         QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<qsizetype>(bytes.size())));
}

bool CopyToPaddedBuffer(std::span<const std::uint8_t> source, tagDataBufferInfo& buffer) {
    buffer.Release();
    // Kept in 64 bits so that the limit is tested on the full size: 5 bytes give 8. `source` must
    // not view `buffer`, which is already released.
    const std::uint64_t padded = pad4(source.size());
    if (padded > MaxBlockBytes || !buffer.Alloc(static_cast<std::uint32_t>(padded))) {
        return false;
    }
    std::copy(source.begin(), source.end(), buffer.data.get());
    return true;
}

}  // namespace compile
