/*
 * Carries the CraftCx settings between the settings store and the bytes of a parameter block, and
 * wraps such blocks into parameter files. A block is built page by page from the store; on the way
 * back it becomes a map of names to values, which is checked as a whole before a page is written.
 * The file wrapper is independent of the content and is shared through a magic and version pair.
 * The default craft file paths are also worked out here.
 */
#include "flatmachine/craft/files/CraftCxParameterFile.h"

#include "platform/archive/Archive.h"
#include "platform/folders/FolderRules.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/MainSettings.h"

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

constexpr std::int32_t kParameterEndValue = 0;
constexpr CraftParameterFileKind kCraftCxParameterKind{kCraftCxParameterMagic,
                                                       kCraftCxParameterVersion};
// One order serves building a block, merging it for the check and applying it; changing it changes
// the bytes of new blocks.
constexpr std::array kParameterPageOrder{CraftCxPage::Fore, CraftCxPage::Back, CraftCxPage::Section,
                                         CraftCxPage::Other};

// The store's record with the named values of `pairs` in place.
tagCraftCxSettings recordWithPairs(const platform::ValuePairs& pairs) {
    // Starting from the stored settings gives the check a complete record: a name that the pairs
    // lack keeps its present value, and names that belong to no page key are ignored.
    tagCraftCxSettings record = LoadCraftCxSettings();
    for (const CraftCxPage page : kParameterPageOrder) {
        for (const int key : CraftCxPageKeys(page)) {
            QString name;
            int value = 0;
            if (!GetCraftCxParametersPair(key, name, value)) {
                continue;
            }
            if (const auto found = pairs.find(name); found != pairs.end()) {
                record[key] = found->second;
            }
        }
    }
    return record;
}

// The colour codes and section numbers among `pairs` fit the 8-bit canvases
// they are painted into.
bool CodesFit(const platform::ValuePairs& pairs) {
    constexpr int kMostCode = 255;
    // Two single keys are joined by the whole run of keys between the two named ends, so the check
    // depends on the enum order: a key inserted inside that run is range-checked without a change
    // here.
    std::vector<int> keys{CraftCxHideColor, CraftCxCenterColor};
    for (int key = CraftCxForeLeftBody1; key <= CraftCxSectionS2J; ++key) {
        keys.push_back(key);
    }
    return std::ranges::all_of(keys, [&pairs](int key) {
        QString name;
        int value = 0;
        if (!GetCraftCxParametersPair(key, name, value)) {
            return true;
        }
        // A name that is absent passes, since its stored value will not be touched. Of those
        // present, 0 and 255 pass while -1 and 256 fail; cut to a byte, 256 would turn into 0.
        const auto found = pairs.find(name);
        return found == pairs.end() || (found->second >= 0 && found->second <= kMostCode);
    });
}

}  // namespace

QByteArray CraftCxParameterBlock() {
    platform::ArchiveWriter writer;
    for (const CraftCxPage page : kParameterPageOrder) {
        WriteCraftCxPairs(writer, page);
    }
    platform::writeValuePair(writer, {}, kParameterEndValue);
    return writer.data();
}

std::optional<platform::ValuePairs> ReadCraftCxBlockPairs(QByteArrayView block) {
    platform::ArchiveReader reader{block.toByteArray()};
    platform::ValuePairs pairs;
    try {
        for (;;) {
            // Name and value are both read before the name is tested, because the terminator
            // carries a value too. The loop ends at the empty name or through the exception thrown
            // when the bytes run out. If a name occurs twice, the later value wins.
            QString name = reader.readString();
            const std::int32_t value = reader.readI32();
            if (name.isEmpty()) {
                return pairs;
            }
            pairs[std::move(name)] = value;
        }
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

CraftCxOtherCheck ApplyCraftCxPairs(const platform::ValuePairs& pairs) {
    // Both checks run before the first write, so a refused block leaves the store as it was. The
    // page check comes first, and its result is the one returned when both would fail.
    const CraftCxOtherCheck check = CheckCraftCxOther(recordWithPairs(pairs));
    if (check != CraftCxOtherCheck::Passed) {
        return check;
    }
    if (!CodesFit(pairs)) {
        return CraftCxOtherCheck::Codes;
    }
    for (const CraftCxPage page : kParameterPageOrder) {
        ReadCraftCxPairs(pairs, page);
    }
    return check;
}

QByteArray WriteCraftParameterFile(CraftParameterFileKind kind, QByteArrayView block) {
    platform::ArchiveWriter writer;
    writer.writeU32(kind.magic);
    writer.writeU32(kind.version);
    writer.writeU32(static_cast<std::uint32_t>(block.size()));
    writer.writeBytes(block);
    return writer.data();
}

std::optional<QByteArray> ReadCraftParameterFile(CraftParameterFileKind kind,
                                                 QByteArrayView bytes) {
    platform::ArchiveReader reader{bytes.toByteArray()};
    constexpr qsizetype kHeadBytes = 12;
    // The reads inside the condition move the reader on, so their order is the file's order:
    // magic, then version. The size test stands first so that neither they nor the length read
    // below run short.
    if (reader.remaining() < kHeadBytes || reader.readU32() != kind.magic ||
        reader.readU32() != kind.version) {
        return std::nullopt;
    }
    const std::uint32_t length = reader.readU32();
    // The comparison is unsigned and 64 bits wide, so a length of 2^31 or more counts as too long
    // instead of turning negative.
    if (length > static_cast<std::uint64_t>(reader.remaining())) {
        return std::nullopt;
    }
    return reader.readBytes(static_cast<qsizetype>(length));
}

QByteArray WriteCraftCxParameterFile(QByteArrayView block) {
    return WriteCraftParameterFile(kCraftCxParameterKind, block);
}

std::optional<QByteArray> ReadCraftCxParameterFile(QByteArrayView bytes) {
    return ReadCraftParameterFile(kCraftCxParameterKind, bytes);
}

QString DefaultCraftPath(QStringView fileName) {
    QString folder;
    GetMainStringParameters(MainTempPath, folder);
    // An unset folder setting falls back to the user's data folder, so the name is not resolved
    // against the working directory.
    if (folder.isEmpty()) {
        folder = platform::userDataFolder();
    }
    return platform::withSeparator(folder) + fileName.toString();
}

QString DefaultCraftCxPath() {
    return DefaultCraftPath(u"DEFAULT.CXC");
}

}  // namespace velmar
