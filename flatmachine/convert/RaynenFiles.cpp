/*
 * Recognises a Raynen CNT file by the maker's name near its start, and unpacks a gzip-compressed
 * tar into the buffers a conversion takes. Gunzip first inflates the whole pack into memory;
 * UnpackRaynenArchive then walks it from header to header in 512-byte steps and copies the members
 * whose suffix it knows. The two parts share no state, and a failure comes back as false or as an
 * empty optional.
 */
#include "flatmachine/convert/RaynenFiles.h"

#include "compiler/compression/ZlibWrapper.h"
#include "flatmachine/FlatRecords.h"
#include "platform/support/ByteOrder.h"
#include "platform/support/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

namespace velmar {
namespace {

constexpr std::size_t kSignatureWindow = 128;
// Six letters, so a word at the last offset, 121, covers bytes 121 to 126 of the 128-byte window.
constexpr std::string_view kSignature = "Raynen";
// The controller looks no further, though the word would still fit the head.
constexpr std::size_t kLastSignatureOffset = 121;

// A tar member header: the name, the data size and the header's own checksum,
// both numbers octal text.
constexpr std::size_t kTarBlock = 512;
constexpr std::size_t kNameField = 0;
constexpr std::size_t kNameBytes = 100;
constexpr std::size_t kSizeField = 124;
constexpr std::size_t kSizeBytes = 12;
constexpr std::size_t kChecksumField = 148;
constexpr std::size_t kChecksumBytes = 8;

// gzip keeps the unpacked size, modulo 2^32, in its last four bytes.
constexpr std::size_t kGzipSizeBytes = 4;

// The caller must make sure that six bytes follow `at`: this form of std::equal takes no end for
// the second range.
bool IsSignatureAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::equal(kSignature.begin(), kSignature.end(), bytes.begin() + static_cast<long>(at),
                      [](char expected, std::uint8_t actual) {
                          return std::tolower(static_cast<unsigned char>(expected)) ==
                                 std::tolower(actual);
                      });
}

// The header's checksum counts its own field as eight blanks.
bool HasValidTarChecksum(std::span<const std::uint8_t, kTarBlock> header) {
    // A field that is not octal text leaves `stored` empty, and an empty optional equals no sum,
    // so such a header fails too.
    const std::optional<std::uint32_t> stored =
        ReadOctalField(header.subspan(kChecksumField, kChecksumBytes));
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < kTarBlock; ++at) {
        const bool inChecksum = at >= kChecksumField && at < kChecksumField + kChecksumBytes;
        sum += inChecksum ? std::uint32_t{' '} : header[at];
    }
    return stored == sum;
}

// The member's name without its trailing zeros and blanks.
std::string_view TarMemberName(std::span<const std::uint8_t, kTarBlock> header) {
    const auto* name = reinterpret_cast<const char*>(header.data() + kNameField);
    std::string_view text(name, kNameBytes);
    // A name that fills the whole field has no zero byte; find then gives npos and substr keeps
    // the full 100 bytes.
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool HasSuffix(std::string_view name, std::string_view suffix) {
    // The length test must come first, or the subtraction below would step in front of a short
    // name.
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) {
                          return std::toupper(static_cast<unsigned char>(a)) ==
                                 std::toupper(static_cast<unsigned char>(b));
                      });
}

// Where a member of this name goes in the set; none for members the
// conversion does not use.
cntfile::Bytes* SlotOfMember(RaynenFileSet& set, std::string_view name) {
    // The slots point into the caller's set, so they hold only as long as it does. Only the suffix
    // counts: folders and base names are ignored, and a later member with the same suffix replaces
    // an earlier one.
    const std::array<std::pair<std::string_view, cntfile::Bytes*>, 4> members{
        {{".CNT", &set.cnt}, {".PAT", &set.pat}, {".YAR", &set.yar}, {".PRM", &set.prm}}};
    for (const auto& [suffix, slot] : members) {
        if (HasSuffix(name, suffix)) {
            return slot;
        }
    }
    return nullptr;
}

std::optional<cntfile::Bytes> Gunzip(std::span<const std::uint8_t> packed) {
    if (packed.size() < kGzipSizeBytes) {
        return std::nullopt;
    }
    const std::uint32_t size = platform::loadLe32(packed, packed.size() - kGzipSizeBytes);
    // Checked before the buffer is allocated, so a damaged size field cannot ask for up to 4 GiB.
    if (size == 0 || size > kLargestUnpackedRaynenSet) {
        return std::nullopt;
    }
    cntfile::Bytes unpacked(size);
    std::size_t written = 0;
    if (!compile::Z_UnGzip(unpacked, written, packed)) {
        return std::nullopt;
    }
    unpacked.resize(written);
    return unpacked;
}

}  // namespace

bool HasRaynenSignature(std::span<const std::uint8_t> head) {
    for (std::size_t at = 0; at <= kLastSignatureOffset; ++at) {
        // Meets IsSignatureAt's precondition. Adding on the left keeps a head shorter than six
        // bytes from wrapping below zero.
        if (at + kSignature.size() <= head.size() && IsSignatureAt(head, at)) {
            return true;
        }
    }
    return false;
}

bool IsRaynenCntFile(const QString& path) {
    QFile file;
    // openRegularFile answers with a set value on failure, hence the test without a negation.
    if (platform::openRegularFile(file, path)) {
        return false;
    }
    std::array<std::uint8_t, kSignatureWindow> head{};
    const qint64 read = file.read(reinterpret_cast<char*>(head.data()), kSignatureWindow);
    // Just the bytes read are searched, and a read error of -1 is ruled out before the cast to an
    // unsigned size.
    return read >= 0 && HasRaynenSignature(std::span(head).first(static_cast<std::size_t>(read)));
}

std::optional<RaynenFileSet> UnpackRaynenArchive(std::span<const std::uint8_t> packed) {
    const std::optional<cntfile::Bytes> tar = Gunzip(packed);
    if (!tar) {
        return std::nullopt;
    }
    RaynenFileSet set;
    const std::span<const std::uint8_t> data(*tar);
    // A block whose checksum fails ends the walk, as the closing zero block does.
    for (std::size_t at = 0; data.size() - at >= kTarBlock;) {
        const auto header = data.subspan(at).first<kTarBlock>();
        if (!HasValidTarChecksum(header)) {
            break;
        }
        const std::optional<std::uint32_t> size =
            ReadOctalField(header.subspan(kSizeField, kSizeBytes));
        const std::size_t start = at + kTarBlock;
        // Compared with what is left rather than added to `start`, so a huge size cannot overflow.
        // The loop condition guarantees that `start` is within the data.
        if (!size || *size > data.size() - start) {
            return std::nullopt;
        }
        const std::span<const std::uint8_t> member = data.subspan(start, *size);
        if (cntfile::Bytes* slot = SlotOfMember(set, TarMemberName(header))) {
            slot->assign(member.begin(), member.end());
        }
        // Member data is padded to whole blocks: 600 bytes take (600 + 511) / 512 = 2 blocks, 1024
        // bytes, and an empty member takes none.
        const std::size_t padded = (std::size_t{*size} + kTarBlock - 1) / kTarBlock * kTarBlock;
        // The last member's padding may be absent. Capping `at` at the data's size keeps the
        // loop's subtraction from wrapping.
        at = std::min(data.size(), start + padded);
    }
    // An empty buffer stands for a missing member as well as for one without data. The PRM is not
    // tested, since a set may lack it.
    if (set.cnt.empty() || set.cnt.size() % cntfile::CntRecordBytes != 0 || set.pat.empty() ||
        set.yar.empty()) {
        return std::nullopt;
    }
    return set;
}

}  // namespace velmar
