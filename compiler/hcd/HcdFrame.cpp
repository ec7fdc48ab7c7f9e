/*
 * Tests a whole HCD file held in memory and gets at its directory. CheckHcdFrame compares lengths,
 * magic and closing sum without needing a key. OpenHcdDirectory does not run those checks itself:
 * it derives a key block from the plain header, lets readDirectory test it against the scrambled
 * directory, and hands back the key block that passed. For writing, PackHcdDirectory scrambles the
 * directory and StoreHcdFileSum comes last, since its sum covers every byte before it.
 */
#include "compiler/hcd/HcdFrame.h"

#include "compiler/compression/WordSum.h"
#include "platform/support/ByteOrder.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace compile {

namespace {

using platform::loadLe32;

constexpr QLatin1StringView HcdSuffix(".HCD");

// The directory as decoded with one key block: its count must be 1-32 and
// the sum behind the count's entries must match.
std::optional<tagHcdDirectory> readDirectory(std::span<const std::uint8_t> file,
                                             const HcdKeyBlock& keyBlock) {
    // ScrambleWords works in place, so each key block is tried on a fresh copy of the stored
    // bytes.
    HcdDirectoryBytes bytes{};
    const auto stored = file.subspan(HcdDirectoryOffset, HcdDirectorySize);
    std::copy(stored.begin(), stored.end(), bytes.begin());
    const std::span<std::uint8_t> plain(bytes);

    // The count is descrambled in a copy of its own, so that bytes is still fully scrambled when
    // the longer run below starts again at index 0.
    std::array<std::uint8_t, HcdDirectoryHeadSize> head{};
    std::copy_n(bytes.begin(), head.size(), head.begin());
    ScrambleWords(keyBlock, 0, HcdDefaultVariant, head);
    const std::uint32_t count = loadLe32(head, 0);
    if (count < 1 || count > HcdDirectoryEntrySlots) {
        return std::nullopt;
    }
    // The sum is looked for right behind the last used entry: a count of 3 gives 16 + 3 x 32 = 112
    // summed bytes and the sum at 112. A count of 32 gives 1040 + 4, exactly the directory's 1044
    // bytes, so the bound above keeps this inside the copy.
    const std::size_t summed = HcdDirectoryHeadSize + count * HcdPartEntrySize;
    ScrambleWords(keyBlock, 0, HcdDefaultVariant, plain.first(summed + 4));
    if (WordSum(plain.first(summed)) != loadLe32(plain, summed)) {
        return std::nullopt;
    }
    tagHcdDirectory directory;
    directory.entryCount = count;
    for (std::size_t k = 0; k < count; ++k) {
        directory.entries[k] = DecodeHcdPartEntry(
            plain.subspan(HcdDirectoryHeadSize + k * HcdPartEntrySize).first<HcdPartEntrySize>());
    }
    return directory;
}

}  // namespace

bool HasHcdSuffix(QStringView path) {
    return path.size() > HcdSuffix.size() && path.endsWith(HcdSuffix, Qt::CaseInsensitive);
}

HcdFrameCheck CheckHcdFrame(std::span<const std::uint8_t> file) {
    if (file.size() < HcdMinimumFileSize) {
        return HcdFrameCheck::TooShort;
    }
    // Compared in 64 bits, so a file of 4 GiB or more matches neither dword.
    const std::uint64_t length = file.size();
    if (loadLe32(file, 524) != length && loadLe32(file, 4) != length) {
        return HcdFrameCheck::LengthMismatch;
    }
    if (loadLe32(file, 0) != HcdMagic) {
        return HcdFrameCheck::BadMagic;
    }
    const std::size_t sumAt = file.size() - HcdFileSumSize;
    if (WordSum(file.first(sumAt)) != loadLe32(file, sumAt)) {
        return HcdFrameCheck::BadFileSum;
    }
    return HcdFrameCheck::Valid;
}

void StoreHcdFileSum(std::span<std::uint8_t> file) {
    if (file.size() < HcdFileSumSize) {
        return;
    }
    const std::size_t sumAt = file.size() - HcdFileSumSize;
    platform::storeLe32(file, sumAt, WordSum(file.first(sumAt)));
}

std::optional<tagHcdHeader> ReadHcdHeader(std::span<const std::uint8_t> file) {
    if (file.size() < HcdHeaderSize) {
        return std::nullopt;
    }
    return DecodeHcdHeader(file.first<HcdHeaderSize>());
}

HcdDirectoryBytes PackHcdDirectory(const tagHcdDirectory& directory, const HcdKeyBlock& keyBlock) {
    HcdDirectoryBytes bytes = EncodeHcdDirectory(directory);
    ScrambleWords(keyBlock, 0, HcdDefaultVariant, bytes);
    return bytes;
}

std::optional<HcdDirectoryAccess> OpenHcdDirectory(std::span<const std::uint8_t> file) {
    if (file.size() < HcdMinimumFileSize) {
        return std::nullopt;
    }
    const tagHcdHeader header = DecodeHcdHeader(file.first<HcdHeaderSize>());
    // The directory's own count and sum decide which key block is right. One from HiddenCopy has
    // zeros in bytes 0-31.
    for (const HcdKeyWay way : {HcdKeyWay::CipherChain, HcdKeyWay::HiddenCopy}) {
        const HcdKeyBlock keyBlock =
            way == HcdKeyWay::CipherChain ? DeriveHcdKeyBlock(header) : RecoverHcdKeyBlock(header);
        if (std::optional<tagHcdDirectory> directory = readDirectory(file, keyBlock)) {
            return HcdDirectoryAccess{keyBlock, way, *directory};
        }
    }
    return std::nullopt;
}

}  // namespace compile
