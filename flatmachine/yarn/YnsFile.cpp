/*
 * Writes the used part of each yarn page after a short header, and reads it back into pages the
 * caller owns. The reader settles version, page count and size before it touches a page.
 */
#include "flatmachine/yarn/YnsFile.h"

#include "platform/archive/Archive.h"

#include <algorithm>
#include <cstdint>

namespace velmar {
namespace {

constexpr std::int32_t kYnsVersion = 256;
constexpr qsizetype kYnsHeaderBytes = 8;

}  // namespace

QByteArray YnsFileBytes(std::span<const YarnPage> pages) {
    platform::ArchiveWriter file;
    file.reserve(kYnsHeaderBytes + static_cast<qsizetype>(pages.size() * kYarnPageUsedBytes));
    file.writeI32(kYnsVersion);
    file.writeI32(static_cast<std::int32_t>(pages.size()));
    for (const YarnPage& page : pages) {
        file.writeBytes(QByteArrayView(page.data(), kYarnPageUsedBytes));
    }
    return file.data();
}

YnsReadStatus ReadYnsFile(const QByteArray& bytes, std::span<YarnPage> pages) {
    platform::ArchiveReader file(bytes);
    try {
        if (file.readI32() != kYnsVersion) {
            return YnsReadStatus::OtherVersion;
        }
        // A count below 1 announces no page.
        const std::int64_t announced = std::max<std::int32_t>(file.readI32(), 0);
        const auto taken = static_cast<std::size_t>(
            std::min<std::int64_t>(announced, static_cast<std::int64_t>(pages.size())));
        // Only the pages to be taken must be there, not all those announced: at 256 bytes a page,
        // a file announcing 6 pages but holding 4 is still read into a list of 4, as 4 * 256 =
        // 1024 bytes are enough.
        if (static_cast<std::uint64_t>(file.remaining()) < taken * kYarnPageUsedBytes) {
            return YnsReadStatus::Short;
        }
        for (YarnPage& page : pages.first(taken)) {
            const QByteArray used = file.readBytes(kYarnPageUsedBytes);
            std::copy(used.begin(), used.end(), page.begin());
        }
        return YnsReadStatus::Read;
    } catch (const platform::ArchiveError&) {
        return YnsReadStatus::Short;
    }
}

}  // namespace velmar
