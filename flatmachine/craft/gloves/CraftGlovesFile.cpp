/*
 * Converts a glove record and the glove settings to and from the bytes of craft and parameter
 * files. Writing walks the named settings keys into a block of name/value pairs and puts it behind
 * the record; reading splits a file into record and block and leaves the store alone. Settings
 * change only when a caller passes the block through ReadCraftGlovesBlockPairs and then
 * ReadCraftGlovesPairs.
 */
#include "flatmachine/craft/gloves/CraftGlovesFile.h"

#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "flatmachine/craft/gloves/CraftGlovesSettings.h"
#include "platform/archive/Archive.h"

#include <algorithm>

namespace velmar {
namespace {

constexpr std::int32_t kGlovesEndValue = 0;
constexpr CraftParameterFileKind kParameterKind{kCraftGlovesParameterMagic,
                                                kCraftGlovesParameterVersion};
// This order is also the order of the pairs in a written block. Reading looks pairs up by name and
// does not depend on it.
constexpr std::array kGlovesPageOrder{CraftGlovesPage::Stitch, CraftGlovesPage::Speed,
                                      CraftGlovesPage::Sink};

// Calls visit(key, name, value) for every named key, in page order.
template <typename Visit>
void forEachNamedKey(Visit visit) {
    for (const CraftGlovesPage page : kGlovesPageOrder) {
        for (const int key : CraftGlovesPageKeys(page)) {
            QString name;
            int value = 0;
            if (GetCraftGlovesParametersPair(key, name, value)) {
                visit(key, name, value);
            }
        }
    }
}

}  // namespace

// The part count and block length of the passed record are ignored and set here on a copy, so
// callers need not fill them in.
QByteArray WriteCraftGlovesFile(const tagCraftGlovesData& data, QByteArrayView block) {
    tagCraftGlovesData stored = data;
    stored.PartCount = kGlovesParts;
    stored.BlockLength = static_cast<std::uint32_t>(block.size());
    platform::ArchiveWriter writer;
    writer.writeU32(kCraftGlovesFileMagic);
    writer.writeU32(kCraftGlovesFileVersion);
    writer.writeBytes(stored.ToBytes());
    writer.writeBytes(block);
    return writer.data();
}

std::optional<CraftGlovesFile> ReadCraftGlovesFile(QByteArrayView bytes) {
    platform::ArchiveReader reader{bytes.toByteArray()};
    // The smallest file is 248 bytes: two 4-byte numbers and the 240-byte record. The length is
    // tested first, so the reads that follow cannot run past the end.
    if (reader.remaining() < 8 + tagCraftGlovesData::kBytes ||
        reader.readU32() != kCraftGlovesFileMagic || reader.readU32() != kCraftGlovesFileVersion) {
        return std::nullopt;
    }
    const std::optional<tagCraftGlovesData> data =
        tagCraftGlovesData::FromBytes(reader.viewBytes(tagCraftGlovesData::kBytes));
    // Compared as 64-bit unsigned numbers, so a block length above the signed 32-bit range is not
    // mistaken for a negative one.
    if (!data || data->BlockLength > static_cast<std::uint64_t>(reader.remaining())) {
        return std::nullopt;
    }
    CraftGlovesFile file{*data, reader.readBytes(static_cast<qsizetype>(data->BlockLength))};
    const auto filled = static_cast<std::size_t>(CraftGlovesFilledParts(file.data));
    // With a part count of 3, entries 3 to 7 are reset, so leftover bytes in unused rows never
    // reach a caller.
    std::fill(file.data.parts.begin() + static_cast<std::ptrdiff_t>(filled), file.data.parts.end(),
              tagCraftGlovesPart{});
    return file;
}

// The minimum is taken while the count is still unsigned: a stored 4000000000 gives 8, where
// converting to int first could give a negative number.
int CraftGlovesFilledParts(const tagCraftGlovesData& data) {
    return static_cast<int>(std::min<std::uint32_t>(data.PartCount, kGlovesParts));
}

void WriteCraftGlovesPairs(platform::ArchiveWriter& archive) {
    forEachNamedKey([&](int, const QString& name, int value) {
        platform::writeValuePair(archive, name, value);
    });
    platform::writeValuePair(archive, {}, kGlovesEndValue);
}

QByteArray CraftGlovesParameterBlock() {
    platform::ArchiveWriter writer;
    WriteCraftGlovesPairs(writer);
    return writer.data();
}

std::optional<platform::ValuePairs> ReadCraftGlovesBlockPairs(QByteArrayView block) {
    // The craft bill's blocks have the same form.
    return ReadCraftCxBlockPairs(block);
}

// Goes over the keys twice, first to test and then to write, so one bad value cannot leave the
// store half changed. Names missing from the pairs keep their stored value, and pairs with unknown
// names are ignored.
bool ReadCraftGlovesPairs(const platform::ValuePairs& pairs) {
    bool fits = true;
    forEachNamedKey([&](int, const QString& name, int) {
        const auto found = pairs.find(name);
        fits = fits && (found == pairs.end() || IsCraftGlovesValue(found->second));
    });
    if (!fits) {
        return false;
    }
    forEachNamedKey([&](int key, const QString& name, int value) {
        const auto found = pairs.find(name);
        if (found != pairs.end() && found->second != value) {
            SetCraftGlovesParameters(key, found->second);
        }
    });
    return true;
}

QByteArray WriteCraftGlovesParameterFile(QByteArrayView block) {
    return WriteCraftParameterFile(kParameterKind, block);
}

std::optional<QByteArray> ReadCraftGlovesParameterFile(QByteArrayView bytes) {
    return ReadCraftParameterFile(kParameterKind, bytes);
}

QString DefaultCraftGlovesPath() {
    return DefaultCraftPath(u"DEFAULT.CGW");
}

}  // namespace velmar
