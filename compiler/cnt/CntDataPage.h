#pragma once

#include "compiler/records/CarrierPair.h"
#include "compiler/records/StitchScopeBlock.h"
#include "platform/support/ByteOrder.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// One page of the CNT part: one carriage pass of up to four knitting systems.
// Its first 580 bytes are the image the machine reads; the fields behind them
// are the compiler's own bookkeeping and never reach a machine file.
namespace compile {

inline constexpr std::size_t CntPageBytes = 580;
inline constexpr std::size_t CntPageDwords = CntPageBytes / 4;
inline constexpr int CntMaxSystems = 4;
inline constexpr int CntCarriers = 8;
// Carrier 8's bit of a carrier mask.
inline constexpr std::uint32_t kCarrier8 = 1u << 7;

constexpr bool IsCntSystem(int system) {
    return system >= 1 && system <= CntMaxSystems;
}

// Words of the page that the stages address by number. Words are 16-bit
// little-endian positions in the image; the compile-side words continue the
// numbering behind it.
namespace CntWord {
inline constexpr std::size_t CarriersInDword = 16;   // dword: carriers brought into use
inline constexpr std::size_t CarriersOutDword = 17;  // dword: carriers taken out after the page
inline constexpr std::size_t SystemMarks = 36;       // two bits per system
inline constexpr std::size_t SystemMarks2 = 37;      // one bit per system
inline constexpr std::size_t SystemMarks3 = 38;
inline constexpr std::size_t Racking = 63;  // racking direction and code
inline constexpr std::size_t RackingAmount = 64;
inline constexpr std::size_t RackingMode = 65;
inline constexpr std::size_t RackingItem4 = 66;
inline constexpr std::size_t RackingItem5 = 67;
inline constexpr std::size_t TransferFlag = 68;
inline constexpr std::size_t MachineValue69 = 69;
inline constexpr std::size_t MachineValue70 = 70;
inline constexpr std::size_t MachineValue71 = 71;
inline constexpr std::size_t MachineValue72 = 72;
inline constexpr std::size_t MachineValue73 = 73;
inline constexpr std::size_t MachineValue74 = 74;
inline constexpr std::size_t MachineValue75 = 75;
inline constexpr std::size_t TickFlag = 76;  // 2: carriers placed by needle positions
inline constexpr std::size_t LastPage = 77;
inline constexpr std::size_t MachineValue78 = 78;
inline constexpr std::size_t MachineValue79 = 79;
inline constexpr std::size_t MachineValue84 = 84;
inline constexpr std::size_t PackageWords = 125;  // three words, the sub-program marks
inline constexpr std::size_t SecondPage = 139;
inline constexpr std::size_t StitchItem = 141;
inline constexpr std::size_t FixedSystem = 144;
inline constexpr std::size_t SystemBits = 145;  // bit s+3 for system s, and page bits
inline constexpr std::size_t ScopeGroup = 235;  // 1-based index in the core's group list
inline constexpr std::size_t FirstSystemItem = 236;
inline constexpr std::size_t GlovesFirst = 248;
inline constexpr std::size_t GlovesLast = 249;
inline constexpr std::size_t YarnsUsedDword = 123;
inline constexpr std::size_t CheckSumDword = 141;
// Compile side.
inline constexpr std::size_t FollowUpCode = 290;  // racking base left by the generators
inline constexpr std::size_t AllSystemsRowMark = 307;
inline constexpr std::size_t Overlap = 480;  // loops of both beds made on this page meet
}  // namespace CntWord

// Where the fields of the page lie, in words. A per-bed field holds eight
// words, one a bed slot; the image ends at ImageWords, and the compile-side
// words are numbered on from SideWordsFirst and TailWordsFirst.
namespace CntLayout {
inline constexpr std::size_t PatLines = 0;
inline constexpr std::size_t SelectWords = 8;  // two a bed slot
inline constexpr std::size_t YarnMasks = 12;   // dwords, one a system
inline constexpr std::size_t ActionKinds = 39;
inline constexpr std::size_t CamCodes = 47;
inline constexpr std::size_t ImageWords = CntPageBytes / 2;
inline constexpr std::size_t SideWordsFirst = 290;
inline constexpr std::size_t SideWordCount = 30;
inline constexpr std::size_t TailWordsFirst = 480;
inline constexpr std::size_t TailWordCount = 10;
}  // namespace CntLayout

// The word slot of a system's bed among the eight per-bed words; a system
// outside 1-4 gives slot 0.
constexpr std::size_t GetBedSlot(int system, bool front) {
    constexpr std::array<std::size_t, 4> backSlots = {0, 1, 4, 5};
    if (!IsCntSystem(system)) {
        return 0;
    }
    return backSlots[static_cast<std::size_t>(system - 1)] + (front ? 2 : 0);
}

// The slot of a selection word among the sixteen; none for a system outside
// 1-4. Selector 1 comes first in each pair.
constexpr std::optional<std::size_t> GetSelectSlot(int system, bool front, int selector) {
    if (!IsCntSystem(system)) {
        return std::nullopt;
    }
    return 2 * GetBedSlot(system, front) + (selector == 1 ? 0 : 1);
}

namespace CntLayout {
// The word of a system's bed in the per-bed field that starts at `base`.
constexpr std::size_t BedWord(std::size_t base, int system, bool front) {
    return base + GetBedSlot(system, front);
}
constexpr std::size_t SelectWord(int system, bool front, int selector) {
    return SelectWords + GetSelectSlot(system, front, selector).value_or(0);
}
}  // namespace CntLayout

// A needle-position entry: where a carrier's area starts or ends. Code bit
// 15 marks a used entry, bit 14 a start, bit 13 an entry that is not taken
// as a carrier's pair, bits 8-9 the system - 1, bits 0-7 the carrier - 1.
struct tagIntarsiaTick {
    static constexpr std::uint16_t EndMark = 0x5555;

    std::uint16_t Code = 0;
    std::uint16_t Needle = 0;

    bool IsEndMark() const { return Code == EndMark && Needle == EndMark; }
    bool IsUnused() const { return Code == 0 && Needle == 0; }

    friend bool operator==(const tagIntarsiaTick&, const tagIntarsiaTick&) = default;
};

inline constexpr std::uint16_t kUsedTick = 0x8000;
inline constexpr int TickSystemShift = 8;
// The TickFlag word of a page whose carriers are placed by needle positions.
inline constexpr std::uint16_t kTicksByNeedlePosition = 2;
// The action kind of a system that transfers.
inline constexpr std::uint16_t kTransferKind = 2;

// The two lists of needle-position entries on a page.
enum class TickTable { First, Second };

struct tagBedSummary {
    std::uint16_t patLine = 0;
    std::uint16_t actionKind = 0;
    std::uint16_t camCode = 0;
    std::uint16_t select1 = 0;
    std::uint16_t select0 = 0;
};

// What one system does on a page, as the row-action assembly reads it.
struct tagSystemSummary {
    std::uint32_t yarnMask = 0;
    std::uint16_t densityFront = 0;
    std::uint16_t densityBack = 0;
    std::uint16_t word236 = 0;
    std::uint16_t rowWord = 0;  // as stored, plus one
    tagBedSummary front;
    tagBedSummary back;
};

class VEK_EXPORT tagCntDataPage {
public:
    using Image = std::array<std::uint8_t, CntPageBytes>;
    static constexpr std::size_t TickTable1Count = 20;
    static constexpr std::size_t TickTable2Count = 12;

    tagCntDataPage() = default;
    explicit tagCntDataPage(std::span<const std::uint8_t, CntPageBytes> image);

    const Image& image() const { return m_image; }

    // Every word of the image and the numbered compile-side words; any other
    // index reads 0 and is not written.
    // Inline, as every stage of a page reads and writes tens of them.
    std::uint16_t GetWord(std::size_t index) const {
        using namespace CntLayout;
        if (index < ImageWords) {
            return platform::loadLe16(m_image, 2 * index);
        }
        if (index - SideWordsFirst < SideWordCount) {
            return m_sideWords[index - SideWordsFirst];
        }
        return index - TailWordsFirst < TailWordCount ? m_tailWords[index - TailWordsFirst] : 0;
    }
    void SetWord(std::size_t index, std::uint16_t value) {
        using namespace CntLayout;
        if (index < ImageWords) {
            platform::storeLe16(m_image, 2 * index, value);
        } else if (index - SideWordsFirst < SideWordCount) {
            m_sideWords[index - SideWordsFirst] = value;
        } else if (index - TailWordsFirst < TailWordCount) {
            m_tailWords[index - TailWordsFirst] = value;
        }
    }
    std::uint32_t GetDword(std::size_t index) const {
        return index < CntPageDwords ? platform::loadLe32(m_image, 4 * index) : 0;
    }
    void SetDword(std::size_t index, std::uint32_t value) {
        if (index < CntPageDwords) {
            platform::storeLe32(m_image, 4 * index, value);
        }
    }

    // --- Per system and bed ----------------------------------------------------

    std::uint16_t GetPatLine(int system, bool front) const {
        return GetWord(CntLayout::BedWord(CntLayout::PatLines, system, front));
    }
    void SetPatLine(int system, bool front, std::uint16_t line);
    std::uint16_t GetSelectWord(int system, bool front, int selector) const {
        return GetWord(CntLayout::SelectWord(system, front, selector));
    }
    void SetSelectWord(int system, bool front, int selector, std::uint16_t bits);
    void OrSelectWord(int system, bool front, int selector, std::uint16_t bits);
    std::uint32_t GetYarnMask(int system) const {
        return IsCntSystem(system)
                   ? GetDword(CntLayout::YarnMasks + static_cast<std::size_t>(system - 1))
                   : 0;
    }
    void SetYarnMask(int system, std::uint32_t mask);
    std::uint16_t GetActionKind(int system, bool front) const {
        return GetWord(CntLayout::BedWord(CntLayout::ActionKinds, system, front));
    }
    void SetActionKind(int system, bool front, std::uint16_t kind);
    std::uint16_t GetCamCode(int system, bool front) const {
        return GetWord(CntLayout::BedWord(CntLayout::CamCodes, system, front));
    }
    // An existing code 1 is kept when the new code is 3.
    void SetCamCode(int system, bool front, std::uint16_t code);
    void ClearCamCode(int system, bool front);
    std::uint16_t GetDensityNo(int system, bool front) const;
    void SetDensityNo(int system, bool front, std::uint16_t density);
    std::uint16_t GetBedWord(int system, bool front) const;
    void SetBedWord(int system, bool front, std::uint16_t value);

    // --- Per system ------------------------------------------------------------

    // The pattern row the system knits; `plusOne` stores row + 1 and reads
    // the stored word - 1.
    std::uint16_t GetRowNo(int system, bool plusOne) const;
    void SetRowNo(int system, std::uint16_t row, bool plusOne);
    // The canvas row the system was taken from, by the same convention;
    // 0 stored means none.
    std::uint16_t GetSourceRow(int system, bool plusOne) const;
    void SetSourceRow(int system, std::uint16_t row, bool plusOne);
    bool GetSystemFlag(int system) const;
    void SetSystemFlag(int system, bool set);
    std::uint16_t GetSystemWord236(int system) const;
    void SetSystemWord236(int system, std::uint16_t value);
    std::uint16_t GetSystemWord240(int system) const;
    void SetSystemWord240(int system, std::uint16_t value);
    std::uint16_t GetSystemWord249(int system) const;
    void SetSystemWord249(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxA(int system) const;
    void SetSystemAuxA(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxB(int system) const;
    void SetSystemAuxB(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxC(int system) const;
    void SetSystemAuxC(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxD(int system) const;
    void SetSystemAuxD(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxE(int system) const;
    void SetSystemAuxE(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxF(int system) const;
    void SetSystemAuxF(int system, std::uint16_t value);
    // The system's needle span on the page, first and last needle, 1-based.
    std::uint16_t GetSystemAuxG(int system) const;
    void SetSystemAuxG(int system, std::uint16_t value);
    std::uint16_t GetSystemAuxH(int system) const;
    void SetSystemAuxH(int system, std::uint16_t value);
    tagSystemSummary GetSystemSummary(int system) const;

    // --- Page ------------------------------------------------------------------

    bool GetFlagBit(int bit) const;
    void SetFlagBit(int bit, bool set);
    // 1 for left racking, 2 for right, 0 for neither.
    int GetRackingDirection() const;
    // Racking kinds 1 to 3; 0 for none.
    int GetRackingCode() const;
    void SetRackingCode(int code);
    void MarkYarnUsed(int yarn);

    tagIntarsiaTick GetTick(TickTable table, std::size_t index) const;
    void SetTick(TickTable table, std::size_t index, tagIntarsiaTick tick);
    static std::size_t TickCount(TickTable table);

    // The record of carrier 1-8; any other number gives carrier 1's.
    tagCarrierPair& Carrier(int carrier) { return m_carriers[CarrierIndex(carrier)]; }
    const tagCarrierPair& Carrier(int carrier) const { return m_carriers[CarrierIndex(carrier)]; }
    std::array<tagCarrierPair, CntCarriers>& Carriers() { return m_carriers; }
    const std::array<tagCarrierPair, CntCarriers>& Carriers() const { return m_carriers; }
    tagStitchScopeBlock& StitchScope() { return m_stitchScope; }
    const tagStitchScopeBlock& StitchScope() const { return m_stitchScope; }

    // --- Tests -------------------------------------------------------------

    bool IsActionKind1or3(int system, bool front) const;
    bool HasCamCode(int system, bool front) const;
    // The system's selection words hold no bit but bit 15.
    bool IsSystemSelectEmpty(int system) const;
    // No yarn, no action kind, no cam code and no selection word on either bed;
    // true of a system outside 1 to 4.
    bool IsSystemEmpty(int system) const;
    bool IsPageEmpty() const;
    // Selects needles with action kind 1 or 4 but carries no yarn and no cam.
    bool IsSystemNoYarnAction(int system) const;
    bool HasNoYarnAction() const;
    // Carries yarn and selects nothing but the bare bit 15.
    bool IsSystemYarnOnly(int system) const;
    bool IsPageYarnOnly() const;
    bool IsSystemActionKind2(int system) const;
    bool HasActionKind2() const;
    // Action kind 3 or cam code 4 on a bed.
    bool IsSystemActionKind3(int system) const;
    bool HasActionKind3() const;
    bool HasSystemFlagBit0() const;
    bool HasSystemFlagBit1() const;
    // The largest source row held by systems 1-4; 0 when none holds one.
    std::uint16_t GetMaxSourceRow() const;

    // --- Compound ----------------------------------------------------------

    // Makes the 145 dwords of the image sum to 0.
    void UpdateCheckSum();
    void ApplyDefaults(int systems);
    // An action kind 1 that selects only bit 15 on a plain cam does nothing.
    void ClearIdleActionKind(int system, bool front);
    // Exchanges everything that belongs to systems a and b.
    void SwapSystems(int a, int b);

    friend bool operator==(const tagCntDataPage&, const tagCntDataPage&) = default;

private:
    static std::size_t CarrierIndex(int carrier);
    void SwapTickSystems(int a, int b);

    Image m_image{};
    std::array<std::uint16_t, CntLayout::SideWordCount> m_sideWords{};  // words 290 to 319
    std::array<tagCarrierPair, CntCarriers> m_carriers{};
    tagStitchScopeBlock m_stitchScope;
    std::array<std::uint16_t, CntLayout::TailWordCount> m_tailWords{};  // words 480 to 489
};
static_assert(sizeof(tagCntDataPage) == 980);

}  // namespace compile
