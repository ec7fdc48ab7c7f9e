#pragma once

#include "cntformat/CntBytes.h"
#include "platform/support/ByteOrder.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The two 128-byte records of a CNT file and the in-memory system page
// through which one knitting system of a page is edited.
namespace cntfile {

// Header word 0: the two ASCII letters followed by two zero bytes.
inline constexpr std::uint32_t MakerMarkZD = 'Z' | ('D' << 8);
inline constexpr std::uint32_t MakerMarkCX = 'C' | ('X' << 8);
inline constexpr std::uint32_t HeaderWord6 = 0x03131010;

// The knitting systems of a three-system machine. They fill the first three
// system areas of a page and the three values of each per-system field.
inline constexpr std::size_t PassSystems = 3;

struct tagPellokCntHeader {
    std::uint32_t makerMark = 0;  // word 0
    std::uint32_t word1 = 0;
    std::uint32_t checksum = 0;  // word 2
    std::uint32_t oneByOne = 0;  // word 3: compiled with the 1x1 conversion
    std::uint32_t word4 = 0;
    std::uint32_t actionFlag = 0;  // word 5: 1 when no page uses a flagged action code
    std::uint32_t word6 = 0;
    std::array<std::uint32_t, 25> reserved{};  // words 7 to 31

    // The header the compile writes before its first page; checksum and
    // action flag are filled in when the file is complete.
    static tagPellokCntHeader ForCompile(bool brandMode, bool oneByOneConversion) {
        tagPellokCntHeader header;
        header.makerMark = brandMode ? MakerMarkCX : MakerMarkZD;
        header.word1 = 1;
        header.oneByOne = oneByOneConversion ? 1 : 0;
        header.word4 = 2;
        header.word6 = HeaderWord6;
        return header;
    }

    static tagPellokCntHeader FromBytes(CntRecordView bytes) {
        tagPellokCntHeader header;
        std::array<std::uint32_t, 32> words{};
        for (std::size_t i = 0; i < words.size(); ++i) {
            words[i] = platform::loadLe32(bytes, 4 * i);
        }
        header.makerMark = words[0];
        header.word1 = words[1];
        header.checksum = words[2];
        header.oneByOne = words[3];
        header.word4 = words[4];
        header.actionFlag = words[5];
        header.word6 = words[6];
        for (std::size_t i = 0; i < header.reserved.size(); ++i) {
            header.reserved[i] = words[7 + i];
        }
        return header;
    }

    CntRecord ToBytes() const {
        CntRecord bytes{};
        const std::array<std::uint32_t, 7> named{makerMark, word1,      checksum, oneByOne,
                                                 word4,     actionFlag, word6};
        for (std::size_t i = 0; i < named.size(); ++i) {
            platform::storeLe32(bytes, 4 * i, named[i]);
        }
        for (std::size_t i = 0; i < reserved.size(); ++i) {
            platform::storeLe32(bytes, 4 * (7 + i), reserved[i]);
        }
        return bytes;
    }

    // A file of our own kind: header bytes 64 to 127 all zero, or word 0
    // exactly one of the two marks.
    bool IsNative() const {
        if (makerMark == MakerMarkZD || makerMark == MakerMarkCX) {
            return true;
        }
        constexpr std::size_t firstWordOfByte64 = 16 - 7;
        for (std::size_t i = firstWordOfByte64; i < reserved.size(); ++i) {
            if (reserved[i] != 0) {
                return false;
            }
        }
        return true;
    }

    friend bool operator==(const tagPellokCntHeader&, const tagPellokCntHeader&) = default;
};

// One bed half of a system area (front at area offset 0, back at 10).
struct tagPellokCntBedHalf {
    std::uint16_t patLine = 0;         // +0: bits 0-13 the line, bits 14/15 the editor's marks
    std::uint8_t actionCode = 0;       // +2: as used by every reader
    std::uint16_t selectWord0 = 0;     // +3
    std::uint8_t actionCodeBuilt = 0;  // +6: as built
    std::uint16_t selectWord1 = 0;     // +7

    friend bool operator==(const tagPellokCntBedHalf&, const tagPellokCntBedHalf&) = default;
};

// A 20-byte system area. Area offset 5 is not part of the system; the page
// holds it.
struct tagPellokCntSystemArea {
    tagPellokCntBedHalf front;
    std::uint8_t systemByte = 0;  // +9
    tagPellokCntBedHalf back;
    std::uint8_t reserved15 = 0;  // +15, 0 as written
    std::uint8_t reserved19 = 0;  // +19, 0 as written

    friend bool operator==(const tagPellokCntSystemArea&, const tagPellokCntSystemArea&) = default;
};

// The in-memory system page: natural alignment puts a pad byte after each
// action code, which gives the 24-byte layout the editor relies on.
struct tagPellokSysPage {
    static constexpr std::size_t ArchiveBytes = 22;
    using Archive = std::array<std::uint8_t, ArchiveBytes>;

    std::uint16_t carrierWord = 0;
    std::uint16_t stitch = 0;
    std::uint16_t knitRow = 0;
    std::uint16_t frontPatLine = 0;
    std::uint8_t frontActionCode = 0;
    std::uint16_t frontSelectWord0 = 0;
    std::uint16_t frontSelectWord1 = 0;
    std::uint16_t backPatLine = 0;
    std::uint8_t backActionCode = 0;
    std::uint16_t backSelectWord0 = 0;
    std::uint16_t backSelectWord1 = 0;
    std::uint8_t systemByte = 0;
    std::uint8_t sinkerFlag = 0;

    std::uint8_t GetHighByte() const { return static_cast<std::uint8_t>(carrierWord >> 8); }

    bool IsEmpty() const {
        return carrierWord < 256 && frontActionCode == 0 && backActionCode == 0 &&
               frontSelectWord0 == 0 && frontSelectWord1 == 0 && backSelectWord0 == 0 &&
               backSelectWord1 == 0;
    }

    bool IsUsed() const {
        return carrierWord >= 256 || frontPatLine != 0 || backPatLine != 0 || !IsEmpty();
    }

    // The archive form: the 13 fields in order, words as 16 and bytes as 8 bits.
    Archive Serialize() const {
        Archive bytes{};
        std::size_t at = 0;
        const auto word = [&](std::uint16_t value) {
            platform::storeLe16(bytes, at, value);
            at += 2;
        };
        const auto byte = [&](std::uint8_t value) { bytes[at++] = value; };
        word(carrierWord);
        word(stitch);
        word(knitRow);
        word(frontPatLine);
        byte(frontActionCode);
        word(frontSelectWord0);
        word(frontSelectWord1);
        word(backPatLine);
        byte(backActionCode);
        word(backSelectWord0);
        word(backSelectWord1);
        byte(systemByte);
        byte(sinkerFlag);
        return bytes;
    }

    // Loads the archive form from the first 22 bytes; fewer are refused.
    static std::optional<tagPellokSysPage> Deserialize(std::span<const std::uint8_t> bytes) {
        if (bytes.size() < ArchiveBytes) {
            return std::nullopt;
        }
        tagPellokSysPage page;
        std::size_t at = 0;
        const auto word = [&](std::uint16_t& field) {
            field = platform::loadLe16(bytes, at);
            at += 2;
        };
        const auto byte = [&](std::uint8_t& field) { field = bytes[at++]; };
        word(page.carrierWord);
        word(page.stitch);
        word(page.knitRow);
        word(page.frontPatLine);
        byte(page.frontActionCode);
        word(page.frontSelectWord0);
        word(page.frontSelectWord1);
        word(page.backPatLine);
        byte(page.backActionCode);
        word(page.backSelectWord0);
        word(page.backSelectWord1);
        byte(page.systemByte);
        byte(page.sinkerFlag);
        return page;
    }

    friend bool operator==(const tagPellokSysPage&, const tagPellokSysPage&) = default;
};

static_assert(sizeof(tagPellokSysPage) == 24);
static_assert(offsetof(tagPellokSysPage, frontActionCode) == 8);
static_assert(offsetof(tagPellokSysPage, frontSelectWord0) == 10);
static_assert(offsetof(tagPellokSysPage, backActionCode) == 16);
static_assert(offsetof(tagPellokSysPage, backSelectWord1) == 20);
static_assert(offsetof(tagPellokSysPage, systemByte) == 22);

// The quarter pitches a racking byte (page byte 100) adds to its whole
// pitches: 1, 2 or 3 for low nibble 1, 2 or 4, else 0.
inline std::uint8_t rackQuarterOf(std::uint8_t rockingBoard) {
    switch (rockingBoard & 0x0F) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        default:
            return 0;
    }
}

// One carriage pass. Bytes 0-79 are four system areas of 20 bytes; the
// per-system arrays below are indexed by system - 1.
struct tagPellokCntPage {
    static constexpr std::size_t SystemCount = 4;
    static constexpr std::size_t AreaBytes = 20;
    static constexpr std::uint16_t NoCarrier = 0x0081;
    static constexpr std::uint8_t IntarsiaNone = 0x80;
    static constexpr std::uint8_t IntarsiaYtx = 0x81;

    std::array<tagPellokCntSystemArea, SystemCount> systems{};
    std::uint8_t funcLine18Item2 = 0;  // byte 5
    std::uint8_t sinkEnabled = 0;      // byte 25: bit s - 1 = sinkers on for system s
    std::uint8_t reserved45 = 0;
    std::uint8_t reserved65 = 0;

    std::array<std::uint16_t, SystemCount> carrierWord{};  // 80, 83, 86, 89
    std::array<std::uint8_t, PassSystems>
        stitch{};  // 92, 125, 108 (108: "Rotator" off three-system machines)
    std::array<std::uint16_t, PassSystems> knitRow{};  // 109, 111, 105

    std::uint8_t yarnOut = 0;            // 82
    std::uint8_t clampExpand = 0;        // 85: bit 2i clamp i + 1, bit 2i + 1 expand i + 1
    std::uint8_t yarnArrangement = 0;    // 88
    std::uint8_t adjustableDensity = 0;  // 91
    std::uint8_t speed = 0;              // 93
    std::uint8_t roll = 0;               // 94
    std::uint8_t subRoll = 0;            // 95, stored plus 128
    std::uint8_t rollSwitch = 0;         // 96, stored plus 128
    std::uint8_t patternArrange = 0;     // 97
    std::uint8_t auxProgram = 0;         // 98
    std::uint8_t scissor = 0;            // 99
    std::uint8_t rockingBoard = 0;       // 100: racking direction and quarter pitches
    std::uint8_t racking = 0;            // 101: whole pitches
    std::uint8_t funcLine8Item4 = 0;     // 102
    std::uint8_t funcLine8Item5 = 0;     // 103
    std::uint8_t funcLine21Item1 = 0;    // 104
    std::uint8_t yarnStop = 0;           // 107
    std::uint8_t intarsia = 0;           // 113, stored plus 128
    std::uint16_t ytxIndex = 0;          // 114
    std::uint8_t end = 0;                // 116
    std::uint16_t cycleFirstPage = 0;    // 117
    std::uint16_t cycleCount = 0;        // 119
    std::uint16_t cycle2FirstPage = 0;   // 121
    std::uint16_t cycle2Count = 0;       // 123
    std::uint8_t bothBedsMark = 0;       // 126
    std::uint8_t funcLine18Item1 = 0;    // 127

    static tagPellokCntPage FromBytes(CntRecordView bytes);
    CntRecord ToBytes() const;

    // 1 for racked to the left (high nibble 0xC), 2 to the right (0x8), else 0.
    std::uint8_t GetRackDirection() const {
        switch (rockingBoard >> 4) {
            case 0xC:
                return 1;
            case 0x8:
                return 2;
            default:
                return 0;
        }
    }

    std::uint8_t GetRackQuarter() const { return rackQuarterOf(rockingBoard); }

    // system 2, 3 or 4 selects that system, any other value system 1; the
    // sinker flag of `out` is left as it was.
    void GetSysPage(int system, tagPellokSysPage& out) const {
        const std::size_t s = SystemIndex(system);
        const tagPellokCntSystemArea& area = systems[s];
        out.carrierWord = carrierWord[s];
        out.stitch = s < stitch.size() ? stitch[s] : 0;
        out.knitRow = s < knitRow.size() ? knitRow[s] : 0;
        out.frontPatLine = area.front.patLine;
        out.frontActionCode = area.front.actionCode;
        out.frontSelectWord0 = area.front.selectWord0;
        out.frontSelectWord1 = area.front.selectWord1;
        out.backPatLine = area.back.patLine;
        out.backActionCode = area.back.actionCode;
        out.backSelectWord0 = area.back.selectWord0;
        out.backSelectWord1 = area.back.selectWord1;
        out.systemByte = s < stitch.size() ? area.systemByte : 0;
    }

    // The inverse of GetSysPage; each action code goes into both its "as
    // used" and its "as built" byte. With `full` the system byte is written
    // too, and a non-zero sinker flag sets the system's sinker bit (a zero
    // flag leaves the bit as it is).
    void SetSysPage(int system, const tagPellokSysPage& in, bool full) {
        const std::size_t s = SystemIndex(system);
        tagPellokCntSystemArea& area = systems[s];
        carrierWord[s] = in.carrierWord;
        if (s < stitch.size()) {
            stitch[s] = static_cast<std::uint8_t>(in.stitch & 0xFF);
            knitRow[s] = in.knitRow;
        }
        area.front.patLine = in.frontPatLine;
        area.front.actionCode = in.frontActionCode;
        area.front.actionCodeBuilt = in.frontActionCode;
        area.front.selectWord0 = in.frontSelectWord0;
        area.front.selectWord1 = in.frontSelectWord1;
        area.back.patLine = in.backPatLine;
        area.back.actionCode = in.backActionCode;
        area.back.actionCodeBuilt = in.backActionCode;
        area.back.selectWord0 = in.backSelectWord0;
        area.back.selectWord1 = in.backSelectWord1;
        if (!full) {
            return;
        }
        if (s < stitch.size()) {
            area.systemByte = in.systemByte;
        }
        if (in.sinkerFlag != 0) {
            sinkEnabled = static_cast<std::uint8_t>(sinkEnabled | (1u << s));
        }
    }

    friend bool operator==(const tagPellokCntPage&, const tagPellokCntPage&) = default;

private:
    static std::size_t SystemIndex(int system) {
        return system >= 2 && system <= 4 ? static_cast<std::size_t>(system - 1) : 0;
    }
};

namespace detail {

inline constexpr std::size_t BackHalfOffset = 10;  // in a system area
inline constexpr std::size_t RockingBoardOffset = 100;
inline constexpr std::size_t EndOffset = 116;
inline constexpr std::array<std::size_t, 4> CarrierWordOffsets{80, 83, 86, 89};
inline constexpr std::array<std::size_t, PassSystems> StitchOffsets{92, 125, 108};
inline constexpr std::array<std::size_t, PassSystems> KnitRowOffsets{109, 111, 105};
inline constexpr std::array<std::size_t, 4> AreaByte5Offsets{5, 25, 45, 65};

// A bed half's fields at their offsets from `at`, the half's first byte.
template <class Half, class Visit>
void VisitBedHalf(Half& half, std::size_t at, Visit& visit) {
    visit(at, half.patLine);
    visit(at + 2, half.actionCode);
    visit(at + 3, half.selectWord0);
    visit(at + 6, half.actionCodeBuilt);
    visit(at + 7, half.selectWord1);
}

// A system area's fields at their offsets from `at`, the area's first byte.
template <class Area, class Visit>
void VisitArea(Area& area, std::size_t at, Visit& visit) {
    VisitBedHalf(area.front, at, visit);
    visit(at + 9, area.systemByte);
    VisitBedHalf(area.back, at + BackHalfOffset, visit);
    visit(at + 15, area.reserved15);
    visit(at + 19, area.reserved19);
}

// Every field of the page at its byte offset: the one list that both the
// reader and the writer walk.
template <class Page, class Visit>
void VisitPage(Page& page, Visit&& visit) {
    for (std::size_t s = 0; s < page.systems.size(); ++s) {
        VisitArea(page.systems[s], tagPellokCntPage::AreaBytes * s, visit);
    }
    visit(AreaByte5Offsets[0], page.funcLine18Item2);
    visit(AreaByte5Offsets[1], page.sinkEnabled);
    visit(AreaByte5Offsets[2], page.reserved45);
    visit(AreaByte5Offsets[3], page.reserved65);
    for (std::size_t s = 0; s < page.carrierWord.size(); ++s) {
        visit(CarrierWordOffsets[s], page.carrierWord[s]);
    }
    for (std::size_t s = 0; s < page.stitch.size(); ++s) {
        visit(StitchOffsets[s], page.stitch[s]);
        visit(KnitRowOffsets[s], page.knitRow[s]);
    }
    visit(82, page.yarnOut);
    visit(85, page.clampExpand);
    visit(88, page.yarnArrangement);
    visit(91, page.adjustableDensity);
    visit(93, page.speed);
    visit(94, page.roll);
    visit(95, page.subRoll);
    visit(96, page.rollSwitch);
    visit(97, page.patternArrange);
    visit(98, page.auxProgram);
    visit(99, page.scissor);
    visit(RockingBoardOffset, page.rockingBoard);
    visit(101, page.racking);
    visit(102, page.funcLine8Item4);
    visit(103, page.funcLine8Item5);
    visit(104, page.funcLine21Item1);
    visit(107, page.yarnStop);
    visit(113, page.intarsia);
    visit(114, page.ytxIndex);
    visit(EndOffset, page.end);
    visit(117, page.cycleFirstPage);
    visit(119, page.cycleCount);
    visit(121, page.cycle2FirstPage);
    visit(123, page.cycle2Count);
    visit(126, page.bothBedsMark);
    visit(127, page.funcLine18Item1);
}

// Walked over a page, FieldReader fills each field from its bytes and
// FieldWriter puts each field into them, little-endian.
struct FieldReader {
    CntRecordView bytes;
    void operator()(std::size_t at, std::uint8_t& field) const { field = bytes[at]; }
    void operator()(std::size_t at, std::uint16_t& field) const {
        field = platform::loadLe16(bytes, at);
    }
};

struct FieldWriter {
    std::span<std::uint8_t, CntRecordBytes> bytes;
    void operator()(std::size_t at, std::uint8_t field) const { bytes[at] = field; }
    void operator()(std::size_t at, std::uint16_t field) const {
        platform::storeLe16(bytes, at, field);
    }
};

}  // namespace detail

// Single fields of a page read where they lie, for walks over many pages
// that decode none of them.
inline bool PageIsEnd(CntRecordView page) {
    return page[detail::EndOffset] != 0;
}

// The front (or back) PAT line of system `system` (1 to 4).
inline std::uint16_t PagePatLine(CntRecordView page, std::size_t system, bool back) {
    return platform::loadLe16(
        page, tagPellokCntPage::AreaBytes * (system - 1) + (back ? detail::BackHalfOffset : 0));
}

// The knit row of system `system` (1 to 3).
inline std::uint16_t PageKnitRow(CntRecordView page, std::size_t system) {
    return platform::loadLe16(page, detail::KnitRowOffsets.at(system - 1));
}

// The racking byte: its direction and quarter pitches.
inline std::uint8_t PageRockingBoard(CntRecordView page) {
    return page[detail::RockingBoardOffset];
}

// The carrier word of system `system` (1 to 4).
inline std::uint16_t PageCarrierWord(CntRecordView page, std::size_t system) {
    return platform::loadLe16(page, detail::CarrierWordOffsets.at(system - 1));
}

// The system area of system `system` (1 to 4).
inline tagPellokCntSystemArea PageSystemArea(CntRecordView page, std::size_t system) {
    tagPellokCntSystemArea area;
    detail::FieldReader reader{page};
    detail::VisitArea(area, tagPellokCntPage::AreaBytes * (system - 1), reader);
    return area;
}

inline tagPellokCntPage tagPellokCntPage::FromBytes(CntRecordView bytes) {
    tagPellokCntPage page;
    detail::VisitPage(page, detail::FieldReader{bytes});
    return page;
}

inline CntRecord tagPellokCntPage::ToBytes() const {
    CntRecord bytes{};
    detail::VisitPage(*this, detail::FieldWriter{bytes});
    return bytes;
}

// The system (1 to 3) whose data goes into slot 0, 1 or 2 of the page
// numbered cntPage, by the system-order mode: modes 1 and 3 reverse the
// order on odd and on even pages respectively, mode 2 exchanges slots 0 and
// 1, every other mode keeps the order.
constexpr std::size_t SystemForSlot(int mode, std::uint32_t cntPage, std::size_t slot) {
    assert(slot < PassSystems);
    const bool oddPage = cntPage % 2 == 1;
    if ((mode == 1 && oddPage) || (mode == 3 && !oddPage)) {
        return 3 - slot;
    }
    if (mode == 2 && slot < 2) {
        return 2 - slot;
    }
    return slot + 1;
}

template <class T>
constexpr T PickSystemValue(int mode, std::uint32_t cntPage, std::size_t slot, T a, T b, T c) {
    const std::array<T, PassSystems> values{a, b, c};
    return values[SystemForSlot(mode, cntPage, slot) - 1];
}

}  // namespace cntfile
