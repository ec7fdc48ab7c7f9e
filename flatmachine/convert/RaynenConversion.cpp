#include "flatmachine/convert/RaynenConversion.h"

#include "cntformat/CntFile.h"
#include "platform/support/ByteOrder.h"

#include <array>
#include <vector>

namespace velmar {
namespace {

using cntfile::CntRecordBytes;
using Page = std::array<std::uint8_t, CntRecordBytes>;
using YtxEntry = std::array<std::uint8_t, 2>;  // bytes 0 and 2 of a 4-byte entry

// Source page: where the page's yarn block lies in the yarn file.
constexpr std::size_t kYarnOffsetField = 109;
// Written page: the yarn entry pairs, the yarn flag and the page's YTX offset.
constexpr std::size_t kYarnPairsField = 40;
constexpr std::size_t kYarnFlagField = 113;
constexpr std::uint8_t kNoYarnEntries = 0x80;
constexpr std::uint8_t kWithYarnEntries = 0x81;
constexpr std::size_t kYtxOffsetField = 114;

// A yarn block: a 16-bit entry count, then entries of 10 bytes.
constexpr std::size_t kYarnBlockHead = 2;
constexpr std::size_t kYarnEntryBytes = 10;
constexpr std::size_t kYarnMaskField = 1;
constexpr std::size_t kYarnFirstField = 6;
constexpr std::size_t kYarnSecondField = 8;
constexpr int kYtxCarriers = 8;

constexpr YtxEntry kEmptyEntry{0, 0};
constexpr YtxEntry kEndEntry{0x55, 0x55};

// Bit 2k - 2 (or 2k - 1 with `odd`) of a byte for a system number k of 1 to 4;
// 0 for any other number.
std::uint8_t SystemBit(int k, bool odd) {
    if (k < 1 || k > 4) {
        return 0;
    }
    return static_cast<std::uint8_t>(1u << (2 * k - (odd ? 1 : 2)));
}

// The high bytes of the four value-and-flag triples whose flag has bit 1 set.
std::uint8_t FlaggedHighBytes(const Page& source) {
    std::uint8_t bits = 0;
    for (const std::size_t at :
         {std::size_t{80}, std::size_t{83}, std::size_t{86}, std::size_t{89}}) {
        if ((source[at + 2] & 0x02) != 0) {
            bits |= source[at + 1];
        }
    }
    return bits;
}

// Every byte the table names; the rest keep the source's value.
Page RewritePage(const Page& source, int systems) {
    Page page = source;
    page[5] = source[119] & 0x7F;
    page[9] = source[117];
    if (systems >= 2) {
        page[29] = source[117];
    }
    if (systems >= 3) {
        page[49] = source[117];
    }
    page[15] = source[121] & 0x7F;
    page[19] = source[122] & 0x7F;
    page[82] = FlaggedHighBytes(source);
    page[85] = SystemBit(source[104] & 15, false) | SystemBit(source[105] & 15, true);
    page[88] = page[91] = page[98] = 0;
    page[99] = SystemBit(source[120] & 0x7F, false);
    page[104] = page[105] = page[106] = 0;
    page[108] = systems == 3 ? source[114] : source[108];
    std::copy(source.begin() + 123, source.begin() + 127, page.begin() + 109);
    page[kYarnFlagField] = kNoYarnEntries;
    page[114] = page[115] = 0;
    std::fill(page.begin() + 117, page.begin() + 125, 0);
    page[125] = source[99];
    page[126] = 0x80;
    page[127] = source[119] & 0x7F;
    return page;
}

// A yarn position as the entries keep it: 1-based in the yarn file, 0-based
// here, 0 meaning none in both.
std::uint16_t EntryPosition(std::uint16_t position) {
    return position == 0 ? 0 : static_cast<std::uint16_t>(position - 1);
}

YtxEntry CarrierEntry(int carrier, std::uint8_t kind, std::uint16_t position) {
    return {static_cast<std::uint8_t>((4 * carrier + 4) | kind | ((position >> 8) & 3)),
            static_cast<std::uint8_t>(position & 0xFF)};
}

// The YTX entries of one page's yarn block, the end entry included when
// there is room for it; the group carried between entries and pages is kept
// in `group`. Nothing when the block lies past the yarn file or needs more
// entries than a record holds.
std::optional<std::vector<YtxEntry>> PageYarnEntries(std::span<const std::uint8_t> yar,
                                                     std::size_t blockAt, std::size_t count,
                                                     bool oddPage, std::uint8_t& group) {
    if (blockAt + kYarnBlockHead + count * kYarnEntryBytes > yar.size()) {
        return std::nullopt;
    }
    std::vector<YtxEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::span<const std::uint8_t> yarn =
            yar.subspan(blockAt + kYarnBlockHead + i * kYarnEntryBytes, kYarnEntryBytes);
        if (yarn[0] != group) {
            group = yarn[0];
            entries.push_back(kEmptyEntry);
        }
        const std::uint16_t first = platform::loadLe16(yarn, kYarnFirstField);
        const std::uint16_t second = platform::loadLe16(yarn, kYarnSecondField);
        const std::uint16_t a = EntryPosition(oddPage ? first : second);
        const std::uint16_t b = EntryPosition(oddPage ? second : first);
        const std::uint32_t mask = platform::loadLe32(yarn, kYarnMaskField);
        for (int carrier = 0; carrier < kYtxCarriers; ++carrier) {
            if ((mask >> carrier & 1u) != 0) {
                entries.push_back(CarrierEntry(carrier, 0xC0, a));
                entries.push_back(CarrierEntry(carrier, 0x80, b));
            }
        }
        if (entries.size() > kYtxEntriesPerRecord) {
            return std::nullopt;
        }
    }
    if (entries.size() < kYtxEntriesPerRecord) {
        entries.push_back(kEndEntry);
    }
    return entries;
}

// The header of a converted file; its checksum word stays 0 until every page
// is written.
Page ConvertedHeader() {
    Page header{};
    header[0] = 'Z';
    header[1] = 'D';
    platform::storeLe32(header, 4, 1);
    platform::storeLe32(header, 16, 2);
    return header;
}

void StoreChecksum(std::span<std::uint8_t> cnt) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < cnt.size(); at += CntRecordBytes) {
        sum = cntfile::AddBlockSum(cnt.subspan(at).first<CntRecordBytes>(), sum);
    }
    platform::storeLe32(cnt, 8, 0u - sum);
}

// Our PAT head row holds the width and height words and nothing else.
void ClearPatHeadRow(cntfile::Bytes& pat) {
    const std::size_t width = platform::loadLe16(pat, 0);
    const std::size_t rowEnd = std::min((width + 1) / 2, pat.size());
    if (rowEnd > 4) {
        std::fill(pat.begin() + 4, pat.begin() + static_cast<long>(rowEnd), 0);
    }
}

// Converts the pages in order: the yarn group and the next YTX record carry
// over from page to page.
class PageConverter {
public:
    PageConverter(std::span<const std::uint8_t> yar, int systems, std::span<std::uint8_t> ytx)
        : m_yar(yar), m_systems(systems), m_ytx(ytx) {}

    // Page `number` (from 1) rewritten; nothing when its yarn block is past
    // the yarn file or cannot be held.
    std::optional<Page> Convert(std::size_t number, const Page& source) {
        Page page = RewritePage(source, m_systems);
        const std::size_t yarnOffset = platform::loadLe16(source, kYarnOffsetField);
        if (yarnOffset == 0) {
            return page;
        }
        const std::size_t blockAt = yarnOffset + kYarnBlockHead;
        if (blockAt + kYarnBlockHead > m_yar.size()) {
            return std::nullopt;
        }
        const std::size_t count = platform::loadLe16(m_yar, blockAt);
        if (count == 0) {
            return page;
        }
        const std::optional<std::vector<YtxEntry>> entries =
            PageYarnEntries(m_yar, blockAt, count, number % 2 == 1, m_group);
        if (!entries || !AddYtxRecord(*entries, page)) {
            return std::nullopt;
        }
        return page;
    }

private:
    // The entries into the next YTX record and, unless the machine has three
    // systems, into the page; false when the yarn file counts no record left
    // or the record's offset does not fit the page's 16 bits.
    bool AddYtxRecord(const std::vector<YtxEntry>& entries, Page& page) {
        if (m_ytxOffset + kYtxRecordBytes > m_ytx.size() || m_ytxOffset > 0xFFFF) {
            return false;
        }
        page[kYarnFlagField] = kWithYarnEntries;
        platform::storeLe16(page, kYtxOffsetField, static_cast<std::uint16_t>(m_ytxOffset));
        const std::span<std::uint8_t> record = m_ytx.subspan(m_ytxOffset, kYtxRecordBytes);
        for (std::size_t m = 0; m < entries.size(); ++m) {
            record[4 * m] = entries[m][0];
            record[4 * m + 2] = entries[m][1];
            if (m_systems != 3) {
                page[kYarnPairsField + 2 * m] = entries[m][0];
                page[kYarnPairsField + 2 * m + 1] = entries[m][1];
            }
        }
        m_ytxOffset += kYtxRecordBytes;
        return true;
    }

    std::span<const std::uint8_t> m_yar;
    int m_systems;
    std::span<std::uint8_t> m_ytx;
    std::size_t m_ytxOffset = 0;
    std::uint8_t m_group = 1;
};

}  // namespace

std::optional<ConvertedCntSet> ChangeToCNT_RN(const RaynenFileSet& source, int systems) {
    if (systems < 1 || systems > 4 || source.cnt.size() < CntRecordBytes ||
        source.cnt.size() % CntRecordBytes != 0 || source.pat.size() < 4 || source.yar.size() < 2) {
        return std::nullopt;
    }
    ConvertedCntSet converted{.cnt = source.cnt, .pat = source.pat, .ytx = {}, .prm = source.prm};
    ClearPatHeadRow(converted.pat);
    const Page header = ConvertedHeader();
    std::copy(header.begin(), header.end(), converted.cnt.begin());
    converted.ytx.assign(platform::loadLe16(source.yar, 0) * kYtxRecordBytes, 0);

    PageConverter pages(source.yar, systems, converted.ytx);
    for (std::size_t at = CntRecordBytes; at < source.cnt.size(); at += CntRecordBytes) {
        Page original;
        std::copy_n(source.cnt.begin() + static_cast<long>(at), CntRecordBytes, original.begin());
        const std::optional<Page> page = pages.Convert(at / CntRecordBytes, original);
        if (!page) {
            return std::nullopt;
        }
        std::copy(page->begin(), page->end(), converted.cnt.begin() + static_cast<long>(at));
    }
    StoreChecksum(converted.cnt);
    return converted;
}

}  // namespace velmar
