#pragma once

#include "compiler/cnt/CntDataPage.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>

// The Stoll converter's page: a CNT page whose 580-byte image goes into the
// CNT part, and a flag that only the converter reads.
namespace compile::stoll {

// Words of the image that the converter sets beyond the per-slot and
// per-system fields; 16-bit word numbers unless named a dword.
namespace StollWord {
inline constexpr std::size_t YarnInDword = 16;   // carriers brought in on the page
inline constexpr std::size_t YarnOutDword = 17;  // carriers given an action, later taken out
inline constexpr std::size_t YarnFlags1 = 36;
inline constexpr std::size_t YarnFlags2 = 37;
inline constexpr std::size_t Cleared38 = 38;
inline constexpr std::size_t Racking = 63;  // bits 7-4 direction, bits 3-0 quarter pitch
inline constexpr std::size_t RackingPitches = 64;
inline constexpr std::size_t MsecValue = 69;
inline constexpr std::size_t WmValue = 71;
inline constexpr std::size_t TickFlag = 76;  // 2 when the page has needle positions
inline constexpr std::size_t LastPage = 77;
inline constexpr std::size_t IYarnDword = 123;  // carriers with the option I and a direction
inline constexpr std::size_t Cleared126 = 126;
inline constexpr std::size_t MarkWord = 127;
inline constexpr std::size_t EmitWord = 128;
inline constexpr std::size_t Cleared140 = 140;
}  // namespace StollWord

// Racking word values: the direction nibble and the quarter-pitch flag.
inline constexpr std::uint16_t RackingRight = 0x80;
inline constexpr std::uint16_t RackingLeft = 0xC0;
inline constexpr std::uint16_t RackingQuarter = 0x01;

// Every page appended to the page list carries this in its emit word.
inline constexpr std::uint16_t EmittedPageMark = 2;

class VEK_EXPORT tagCntDataPage2 : public tagCntDataPage {
public:
    // 1 on the pages that only move idle carriers.
    std::uint16_t MovePageFlag = 0;

    // Clears what belongs to one page and keeps what carries over to the
    // next: pattern lines, densities, the racking direction and pitches, the
    // MSEC and WM values and the emit word.
    void ClearPage();

    // Both slots of `system`; a system outside 1-4 writes slot 0.
    void SetSystemPatLine(int system, std::uint16_t value);

    // 0 clears the quarter-pitch flag, 1 and 4 set it; other values leave it.
    void SetRackingQuarter(int value);
    // 1 racks left, 0 and 2 rack right; other values leave the direction.
    void SetRackingDirection(int value);

    // Carrier `number` (1-8, 11-18) joins the system's carriers and those
    // given an action on the page; any other number changes nothing.
    void AddYarnToSystem(int system, int number, bool withFlags);

    // The carriers of systems 1 and 2, the two that carry yarn.
    std::uint32_t YarnCarriers() const { return GetYarnMask(1) | GetYarnMask(2); }

    // Turns the racking to the other side as the machine counts it: a left
    // racking becomes a right one, and a right racking with pitches a left
    // one, the quarter-pitch form then one pitch less.
    void MirrorRacking();

    // Exchanges what systems 1 and 2 knit, select and carry, and the system
    // of their needle positions; row numbers stay.
    void SwapSystems12();

    friend bool operator==(const tagCntDataPage2&, const tagCntDataPage2&) = default;
};

}  // namespace compile::stoll
