/*
 * Builds, reads and writes the header record of a CNT part and locates the page records behind it.
 * A new header is set up by Init, then AddPageToCntHeader folds in one page at a time, and WriteTo
 * stores the result as record 0. Init has to come first, because page counting only clears the
 * simple-page dword and adds to the others. Page order matters too: the first page to use a
 * carrier decides whether it is filed as odd or even.
 */
#include "compiler/cnt/CntFileHeader.h"

#include "platform/support/ByteOrder.h"

#include <algorithm>

namespace compile {

namespace {

constexpr std::uint32_t CntHeaderVersion = 0x01030221;
constexpr std::uint32_t HeaderConstant = 0x48121227;
constexpr std::size_t EmptyPagesDword = 4;
constexpr std::size_t CarriersInUseDword = 5;
constexpr std::size_t OddPageCarriersDword = 6;
constexpr std::size_t EvenPageCarriersDword = 7;
constexpr std::size_t SimplePagesDword = 15;
constexpr int Carriers = 8;
constexpr int MaxSystems = 4;
// A page on which both these words are set is not counted.
constexpr std::size_t FirstSkipWord = 125;
constexpr std::size_t SecondSkipWord = 126;

bool isSimple(const tagCntDataPage& page, int system) {
    return IsSimplePageSystem(page.GetActionKind(system, true), page.GetCamCode(system, true),
                              page.GetActionKind(system, false), page.GetCamCode(system, false));
}

}  // namespace

void tagCntFileHeader::Init() {
    dwords.fill(0);
    dwords[0] = CntPartMagic;
    dwords[1] = CntHeaderVersion;
    dwords[SimplePagesDword] = 1;
    dwords[24] = HeaderConstant;
}

tagCntFileHeader tagCntFileHeader::Read(std::span<const std::uint8_t> part) {
    std::array<std::uint8_t, CntHeaderBytes> bytes{};
    std::copy_n(part.begin(), std::min(part.size(), bytes.size()), bytes.begin());
    tagCntFileHeader header;
    for (std::size_t k = 0; k < CntHeaderDwords; ++k) {
        header.dwords[k] = platform::loadLe32(bytes, 4 * k);
    }
    return header;
}

void tagCntFileHeader::WriteTo(std::span<std::uint8_t> part) const {
    // A part shorter than one record gets a cut-off header; in a longer one the page records
    // behind the first are left alone.
    const std::span<std::uint8_t> record = part.first(std::min(part.size(), CntPageBytes));
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    std::array<std::uint8_t, CntHeaderBytes> bytes{};
    for (std::size_t k = 0; k < CntHeaderDwords; ++k) {
        platform::storeLe32(bytes, 4 * k, dwords[k]);
    }
    std::copy_n(bytes.begin(), std::min(record.size(), bytes.size()), record.begin());
}

bool IsCompilerCntPart(std::span<const std::uint8_t> part) {
    // A part of fewer than 4 bytes cannot match: its missing bytes read as 0, but the top byte of
    // the magic is 0x4B.
    return tagCntFileHeader::Read(part)[0] == CntPartMagic;
}

std::uint32_t CntPageCountOf(std::size_t length) {
    // Record 0 is the header, hence the minus 1; the length test keeps 0 - 1 from wrapping. With
    // 580-byte records, 1743 bytes give 3 - 1 = 2 pages.
    return length < CntPageBytes ? 0 : static_cast<std::uint32_t>(length / CntPageBytes - 1);
}

tagCntDataPage CntPageOf(std::span<const std::uint8_t> part, std::uint32_t number) {
    // The part must hold at least (number + 1) * CntPageBytes bytes, as cutting a span past its
    // end is undefined.
    return tagCntDataPage(part.subspan(std::size_t{number} * CntPageBytes).first<CntPageBytes>());
}

bool IsSimplePageSystem(std::uint16_t kindFront, std::uint16_t camFront, std::uint16_t kindBack,
                        std::uint16_t camBack) {
    return kindFront != 3 && kindBack != 3 && !(kindFront == 2 && kindBack == 2) &&
           !(kindFront != 0 && camFront != 0) && !(kindBack != 0 && camBack != 0) &&
           camFront != 2 && camFront != 3 && camBack != 2 && camBack != 3;
}

void AddPageToCntHeader(tagCntFileHeader& header, const tagCntDataPage& page, int systems,
                        std::uint32_t pageNumber) {
    if (page.GetWord(FirstSkipWord) != 0 && page.GetWord(SecondSkipWord) != 0) {
        return;
    }
    bool anyWorking = false;
    for (int system = std::min(systems, MaxSystems); system >= 1; --system) {
        if (page.IsSystemEmpty(system)) {
            continue;
        }
        anyWorking = true;
        const std::uint32_t mask = page.GetYarnMask(system);
        for (int carrier = 0; carrier < Carriers; ++carrier) {
            const std::uint32_t bit = 1u << carrier;
            // Page 3 with mask 0x12 on a fresh header sets dword 6 to 0x12 and dword 5 to 2. Page
            // 4 with mask 0x13 then adds only bit 0 to dword 7, and the count becomes 3.
            if ((mask & bit) == 0 ||
                ((header[OddPageCarriersDword] | header[EvenPageCarriersDword]) & bit) != 0) {
                continue;
            }
            header[pageNumber % 2 == 0 ? EvenPageCarriersDword : OddPageCarriersDword] |= bit;
            ++header[CarriersInUseDword];
        }
        if (header[SimplePagesDword] != 0 && !isSimple(page, system)) {
            header[SimplePagesDword] = 0;
        }
    }
    if (!anyWorking) {
        ++header[EmptyPagesDword];
    }
}

}  // namespace compile
