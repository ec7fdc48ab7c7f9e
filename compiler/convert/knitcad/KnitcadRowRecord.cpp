/*
 * Unpacks the bytes of one page into a KnitcadRowRecord. DecodeKnitcadPage wraps the span in
 * PageBytes, reads the page-wide fields itself and calls systemOf once for each system, which
 * calls bedOf for the front and the back bed. Where two systems differ only in byte or bit
 * positions, the offsets come from Layouts or from a shift. Nothing is kept between pages, and
 * Sequence, PageNumber and Program stay 0 here, so the caller must set them before MovesRight
 * gives a meaningful answer.
 */
#include "compiler/convert/knitcad/KnitcadRowRecord.h"

#include <cstddef>
#include <initializer_list>

namespace compile {

namespace {

constexpr std::uint8_t ThirdRecordMark = 0x83;
// Without the mark at this offset system 3 keeps its defaults, whatever the bytes behind it hold.
constexpr std::size_t ThirdRecordAt = 44;

// The page's bytes; those it does not hold read 0.
class PageBytes {
public:
    explicit PageBytes(std::span<const std::uint8_t> page) : m_page(page) {}

    // The bounds check lets the other accessors take any offset: a page too short for byte 44
    // reads 0 there, and so has no third record.
    std::uint8_t operator[](std::size_t at) const { return at < m_page.size() ? m_page[at] : 0; }
    bool Bit(std::size_t at, int bit) const { return ((*this)[at] >> bit & 1) != 0; }
    // Takes `count` bits from bit `low` up, moved down to bit 0: with 0x30 in byte 23, Bits(23, 4,
    // 2) gives 3 and Bits(23, 0, 2) gives 0.
    std::uint8_t Bits(std::size_t at, int low, int count) const {
        return static_cast<std::uint8_t>((*this)[at] >> low & ((1U << count) - 1));
    }
    // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
    std::uint16_t Word(std::size_t at) const {
        return static_cast<std::uint16_t>((*this)[at] | (*this)[at + 1] << 8);
    }

private:
    std::span<const std::uint8_t> m_page;
};

// The value of the first choice whose bit is set, else 0.
struct BitChoice {
    std::size_t at;
    int bit;
    int value;
};

// The order of the list is a priority. When several bits are set the earlier choice wins, so
// moving an entry changes the result for such pages.
int firstSet(const PageBytes& bytes, std::initializer_list<BitChoice> choices) {
    for (const BitChoice& choice : choices) {
        if (bytes.Bit(choice.at, choice.bit)) {
            return choice.value;
        }
    }
    return 0;
}

constexpr int Up = 1;
constexpr int Down = -1;
constexpr int UpTwo = 2;

// Where the two beds of a system keep their fields.
struct SystemLayout {
    std::size_t frontCode;
    std::size_t backCode;
    int camModeLow;  // bits of bytes 23 (front) and 24 (back); -1 for none
    std::size_t frontCourse;
    std::size_t backCourse;
};

// Indexed by system - 1, so only systems 1 to 3 may be asked for. Each code offset stands for
// three bytes in a row: 26 covers 26 to 28, and 29 is the back bed's.
constexpr std::array<SystemLayout, 3> Layouts{{
    {26, 29, 0, 40, 43},
    {32, 35, 4, 40, 43},
    {48, 51, -1, 45, 46},
}};

// Systems 1 and 2 read different bits of the same byte: 0x09 gives system 1 a step of 1 through
// bit 0 and system 2 a step of -1 through bit 3. Only system 1 can step by 2.
int courseStepOf(const PageBytes& bytes, int system, std::size_t at) {
    switch (system) {
        case 1:
            return firstSet(bytes, {{at, 0, Up}, {at, 2, Down}, {at, 4, UpTwo}});
        case 2:
            return firstSet(bytes, {{at, 1, Up}, {at, 3, Down}});
        default:
            return firstSet(bytes, {{at, 0, Up}, {at, 3, Down}});
    }
}

// The byte behind the code byte is ValueB and the one after it ValueA, the reverse of their select
// word numbers. A negative camModeLow must not reach Bits, which would shift by it, so system 3
// gets mode 0.
KnitcadBedFields bedOf(const PageBytes& bytes, int system, bool front) {
    const SystemLayout& layout = Layouts[static_cast<std::size_t>(system - 1)];
    const std::size_t codeAt = front ? layout.frontCode : layout.backCode;
    const std::size_t modeAt = front ? 23 : 24;
    return {
        .CodeByte = bytes[codeAt],
        .ValueB = bytes[codeAt + 1],
        .ValueA = bytes[codeAt + 2],
        .CamMode =
            layout.camModeLow < 0 ? std::uint8_t{0} : bytes.Bits(modeAt, layout.camModeLow, 2),
        .CourseStep = static_cast<std::int8_t>(
            courseStepOf(bytes, system, front ? layout.frontCourse : layout.backCourse)),
    };
}

KnitcadSystemFields systemOf(const PageBytes& bytes, int system) {
    KnitcadSystemFields fields;
    fields.front = bedOf(bytes, system, true);
    fields.back = bedOf(bytes, system, false);
    // Systems 1 and 2 share bytes 23, 24, 40 and 43 and bytes 13 and 19, a
    // bit apart.
    const int shift = system == 1 ? 0 : 4;
    // Bytes 23 and 24 give each system four bits, hence `shift`; the single flags of the two
    // systems are neighbours, hence `flagShift`. For system 2 the yarn mode thus tests bit 1 of
    // byte 4, then bit 6 of bytes 23 and 24.
    const int flagShift = system == 1 ? 0 : 1;
    switch (system) {
        case 1:
        case 2:
            fields.YarnMode = static_cast<std::uint8_t>(
                firstSet(bytes, {{4, flagShift, 1}, {23, 2 + shift, 2}, {24, 2 + shift, 3}}));
            fields.SideShift = static_cast<std::uint8_t>(
                firstSet(bytes, {{23, 3 + shift, 1}, {24, 3 + shift, 2}}));
            // Byte 40 gives 1 and byte 43 gives 2, so both together give 3.
            fields.ShiftKeep = static_cast<std::uint8_t>(bytes.Bit(40, 6 + flagShift) |
                                                         bytes.Bit(43, 6 + flagShift) << 1);
            fields.Value19Flags = bytes.Bit(19, 3 + flagShift);
            fields.Value13Flags = bytes.Bit(13, 2 + flagShift);
            break;
        default:
            // Bit 0 of byte 47 goes first. Mode 2 needs bit 2 set in byte 64 and clear in byte 65.
            // The remaining fields of system 3 keep their defaults.
            fields.YarnMode = bytes.Bit(47, 0) ? 1 : bytes.Bit(64, 2) && !bytes.Bit(65, 2) ? 2 : 0;
            break;
    }
    return fields;
}

// Class 0 means that bit 3 of byte 1 is off, and byte 17 is then ignored. Otherwise the top two
// bits choose: neither gives 1, bit 7 alone 2, bit 6 alone 3, both 4.
std::uint8_t value17ClassOf(const PageBytes& bytes) {
    if (!bytes.Bit(1, 3)) {
        return 0;
    }
    const bool six = bytes.Bit(17, 6);
    const bool seven = bytes.Bit(17, 7);
    return six && seven ? 4 : six ? 3 : seven ? 2 : 1;
}

}  // namespace

KnitcadRowRecord DecodeKnitcadPage(std::span<const std::uint8_t> page) {
    const PageBytes bytes(page);
    KnitcadRowRecord record;
    record.SubProgramCall = bytes.Bits(9, 0, 5);
    record.CarrierSet = bytes[3];
    record.RepeatIndex = bytes.Bits(10, 0, 5);
    // A 13-bit number from three bytes: 8 bits of byte 11, 4 of byte 12 and bit 5 of byte 9 on
    // top, so at most 8191.
    record.RepeatLength = static_cast<std::uint16_t>(bytes.Bits(12, 0, 4) * 256 + bytes[11] +
                                                     (bytes.Bit(9, 5) ? 4096 : 0));
    record.ParkCarriers = bytes.Bit(4, 7);
    record.UnionFlag = bytes.Bit(4, 6);
    record.CourseReset1 = bytes.Word(38);
    record.CourseReset2 = bytes.Word(41);
    // Six bits from two bytes, split into a half and a remainder: 5 in byte 7 with bit 7 of byte 8
    // set makes 37, which gives an amount of 18 and a half of 1.
    const unsigned rack = bytes.Bits(7, 0, 5) + (bytes.Bit(8, 7) ? 32U : 0U);
    record.RackAmount = static_cast<std::uint8_t>(rack / 2);
    record.RackHalf = static_cast<std::uint8_t>(rack & 1);
    record.RackDir = static_cast<std::uint8_t>(firstSet(bytes, {{7, 5, 1}, {7, 6, 2}}));
    record.RackZero = bytes.Bit(7, 7);
    record.RackEnable = bytes.Bit(8, 6);
    record.RackAux1 = bytes.Bits(21, 1, 7);
    record.RackAux2 = bytes.Bits(21, 0, 1);
    record.DensityNumber = bytes.Bits(6, 0, 6);
    record.Value5 = bytes.Bits(5, 0, 5);
    record.Value20 = bytes.Bits(20, 5, 3);
    record.Value14 = bytes.Bits(14, 4, 4);
    record.Mode1 = bytes.Bits(1, 1, 2);
    record.Value17Class = value17ClassOf(bytes);
    record.Value15Hi = bytes.Bits(15, 4, 4);
    record.Value8Lo = bytes.Bits(8, 0, 4);
    record.Value19Lo = bytes.Bits(19, 0, 3);
    record.Value13Class = static_cast<std::uint8_t>(firstSet(bytes, {{13, 0, 1}, {13, 1, 2}}));
    record.Yarn18Mark = static_cast<std::uint8_t>(firstSet(bytes, {{1, 5, 1}, {5, 7, 2}}));
    record.Flags2 = bytes.Bits(2, 0, 4);
    record.Flags15 = bytes.Bits(15, 0, 4);
    record.Flags14 = static_cast<std::uint8_t>(bytes[14] & 0x06);
    record.Flag18 = bytes.Bit(18, 5);
    record.Flag14b = bytes.Bit(14, 0);
    record.Flag1 = bytes.Bit(1, 0);
    record.System(1) = systemOf(bytes, 1);
    record.System(2) = systemOf(bytes, 2);
    if (bytes[ThirdRecordAt] == ThirdRecordMark) {
        record.System(3) = systemOf(bytes, 3);
    }
    return record;
}

}  // namespace compile
