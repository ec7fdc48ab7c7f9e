#pragma once

#include "compiler/cnt/CntDataPage.h"
#include "compiler/convert/knitcad/KnitcadRowRecord.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A CNT page as the KnitCAD conversion builds it: the 580-byte page image,
// addressed by the byte offsets of its fields, and what the conversion keeps
// beside it (the record's program, page and sequence numbers and carrier
// set, and each system's front and back offsets).
namespace compile {

// Byte offsets of the page fields; per-slot fields add 2 x slot.
namespace KnitcadField {
inline constexpr std::size_t PatLine = 0x00;
inline constexpr std::size_t SelectWord0 = 0x10;  // + 4 x slot
inline constexpr std::size_t SelectWord1 = 0x12;  // + 4 x slot
inline constexpr std::size_t YarnMask = 0x30;     // 32-bit, + 4 x (system - 1)
inline constexpr std::size_t UnionYarns = 0x40;   // 32-bit
inline constexpr std::size_t ParkYarns = 0x44;    // 32-bit
inline constexpr std::size_t Flags = 0x48;
inline constexpr std::size_t Flags14 = 0x4a;
inline constexpr std::size_t ActionKind = 0x4e;
inline constexpr std::size_t CamCode = 0x5e;
inline constexpr std::size_t Density = 0x6e;
inline constexpr std::size_t Racking = 0x7e;
inline constexpr std::size_t RackingAmount = 0x80;
inline constexpr std::size_t Value20 = 0x86;
inline constexpr std::size_t Value14 = 0x8a;
inline constexpr std::size_t Value15 = 0x8c;
inline constexpr std::array<std::size_t, 5> Value5{0x8e, 0x90, 0x92, 0x94, 0x96};
inline constexpr std::size_t Constant2 = 0x98;
inline constexpr std::size_t Flag1 = 0x9a;
inline constexpr std::size_t StartWord = 0xfa;
inline constexpr std::size_t CombMark = 0xfc;
inline constexpr std::size_t Yarn18Mark = 0xfe;
inline constexpr std::size_t Constant1 = 0x100;
inline constexpr std::size_t Constant0 = 0x102;
inline constexpr std::size_t SlotWord = 0x104;  // + 2 x slot
inline constexpr std::size_t ClassSystems = 0x114;
inline constexpr std::size_t KnitStart = 0x116;
inline constexpr std::size_t Flag18 = 0x118;
inline constexpr std::size_t Value17 = 0x11c;
inline constexpr std::size_t Level = 0x1da;  // + 2 x (system - 1)
inline constexpr std::size_t Offsets = 500;  // + 2 x (system - 1): front, back byte
}  // namespace KnitcadField

inline constexpr std::uint16_t KnitcadYarn18Marked = 0x55;

// An entry of a page's carrier list: where a carrier comes down (start) or
// goes up (end). The list ends at an entry without the used bit.
namespace KnitcadEntry {
inline constexpr std::uint16_t Used = 0x8000;
inline constexpr std::uint16_t Start = 0x4000;
inline constexpr std::size_t Capacity = tagCntDataPage::TickTable1Count;

constexpr std::uint16_t Code(int system, int carrierCode, bool start) {
    return static_cast<std::uint16_t>(Used | (start ? Start : 0) | (system - 1) << 8 | carrierCode);
}
constexpr bool IsUsed(std::uint16_t code) {
    return (code & Used) != 0;
}
constexpr bool IsStart(std::uint16_t code) {
    return (code & Start) != 0;
}
constexpr int SystemOf(std::uint16_t code) {
    return (code >> 8 & 3) + 1;
}
constexpr int CarrierCodeOf(std::uint16_t code) {
    return code & 0x0F;
}
constexpr std::uint16_t WithSystem(std::uint16_t code, int system) {
    return static_cast<std::uint16_t>((code & ~0x0300) | (system - 1) << 8);
}
constexpr std::uint16_t WithCarrier(std::uint16_t code, int carrierCode) {
    return static_cast<std::uint16_t>((code & ~0x00FF) | carrierCode);
}
}  // namespace KnitcadEntry

// The end entry that belongs to the start entry at `start`: the next one of
// the same carrier and system; none when there is none.
VEK_EXPORT std::optional<tagIntarsiaTick> KnitcadEndEntryOf(
    const std::vector<tagIntarsiaTick>& entries, std::size_t start);

class VEK_EXPORT KnitcadWorkPage {
public:
    std::uint16_t Word(std::size_t at) const { return m_page.GetWord(at / 2); }
    void SetWord(std::size_t at, std::uint16_t value) { m_page.SetWord(at / 2, value); }
    std::uint32_t Dword(std::size_t at) const { return m_page.GetDword(at / 4); }
    void SetDword(std::size_t at, std::uint32_t value) { m_page.SetDword(at / 4, value); }

    std::uint16_t SlotWord(std::size_t field, std::size_t slot) const {
        return Word(field + 2 * slot);
    }
    void SetSlotWord(std::size_t field, std::size_t slot, std::uint16_t value) {
        SetWord(field + 2 * slot, value);
    }
    std::uint16_t SelectWord(std::size_t slot, int selector) const;
    void SetSelectWord(std::size_t slot, int selector, std::uint16_t value);
    std::uint32_t YarnMask(int system) const;
    void SetYarnMask(int system, std::uint32_t mask);
    // The yarn masks of systems 1 to 4 together.
    std::uint32_t AllYarns() const;
    // Whether system 1 or 2 has a yarn mask, an action kind or a cam code.
    bool Knits() const;

    // The used entries of the carrier list, in order.
    std::vector<tagIntarsiaTick> Entries() const;
    // Writes the entries (at most the list's capacity), then the end mark
    // (0x5555 twice) when asked and room is left, then zeros.
    void SetEntries(const std::vector<tagIntarsiaTick>& entries, bool endMark = false);
    // Whether the end mark follows the used entries.
    bool HasEndMark() const;
    tagIntarsiaTick Entry(std::size_t k) const { return m_page.GetTick(TickTable::First, k); }
    void SetEntry(std::size_t k, tagIntarsiaTick entry) {
        m_page.SetTick(TickTable::First, k, entry);
    }

    // The offsets of a system, as kept beside the page.
    std::int16_t& Offset(int system, bool front) {
        return m_offsets[static_cast<std::size_t>(2 * (system - 1) + (front ? 0 : 1))];
    }
    std::int16_t Offset(int system, bool front) const {
        return m_offsets[static_cast<std::size_t>(2 * (system - 1) + (front ? 0 : 1))];
    }
    // The offsets as the page stores them.
    void StoreOffsets(int system);

    // Clears what every record sets anew: PAT lines, select words, yarn
    // masks, action kinds, cam codes and the carrier list.
    void ClearRecordFields();
    void UpdateCheckSum() { m_page.UpdateCheckSum(); }
    const tagCntDataPage::Image& Image() const { return m_page.image(); }

    std::uint32_t sequence = 0;
    std::uint16_t program = 0;
    std::uint16_t pageNumber = 0;
    std::uint8_t carrierSet = 0;

private:
    tagCntDataPage m_page;
    std::array<std::int16_t, 2 * KnitcadSystems> m_offsets{};
};

}  // namespace compile
