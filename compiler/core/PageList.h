#pragma once

// Owns the pages of one compile: the current and previous page, the pages
// emitted, the PAT lines, stitch scopes, carrier records and needle tables,
// and what page emission carries from one page to the next. The row stages
// fill the current page; the closing stages and part writers read the list.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/YarnTables.h"
#include "compiler/records/NeedleLoopTable.h"
#include "compiler/records/StitchScopeBlock.h"
#include "compiler/rows/CarrierRecords.h"
#include "platform/memory/PrefaultedBlocks.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory_resource>
#include <optional>
#include <vector>

namespace compile {

// A PAT line: one 4-bit needle code a needle, the even needle in the high
// nibble. A compile keeps every line and page it makes to its end, so they
// are taken from one arena that the page list frees at once.
using PatLine = std::pmr::vector<std::uint8_t>;
using PatLineList = std::pmr::vector<PatLine>;
using CntPageList = std::pmr::deque<tagCntDataPage>;

class VEK_EXPORT PageList {
public:
    PageList(CoreState& state, const YarnTables& yarns) : m_state(state), m_yarns(yarns) {}
    PageList(const PageList&) = delete;
    PageList& operator=(const PageList&) = delete;

    // A page as the core starts one: all zero but word 78 = 1 and the
    // racking word 0x80.
    static void InitPage(tagCntDataPage& page);
    // Keeps the current page as the previous one and starts a fresh page on
    // which every system holds the current row.
    void StartNextPage();
    // Appends a copy of `page`; `a`, `b`, `c` are its sub-program marks
    // (none when a is 0, and then the carrier records rest first).
    void CheckPackageRockingNeedle(const tagCntDataPage& page, std::uint16_t a, std::uint16_t b,
                                   std::uint16_t c);
    // The first fixed system 1-4 that a row of the current page asks for;
    // 0 for none or one the machine lacks.
    int GetPageFixedSystem() const;
    int GetRowFixedSystem(std::uint32_t row) const;
    // Exchanges systems a and b on `page` and in its stitch scope group.
    void SwapPageSystems(tagCntDataPage& page, int a, int b);
    // Counts every finished page into the CNT header.
    void AddPagesToCntHeader(tagCntFileHeader& header) const;

    // The carrier records of the current page.
    void ResetCarrierRecords();
    void CopyCarrierRecordsToPage();
    void ToggleCarrierDirections();
    const std::array<tagCarrierPair, CntCarriers>& CarrierRecords() const {
        return m_carrierRecords;
    }
    std::array<tagCarrierPair, CntCarriers>& CarrierRecords() { return m_carrierRecords; }

    // The driver at the start of each row: the function-line 17 system
    // marks of the current row may be placed once more.
    void ArmRowSystemMarks();
    // Rebuilds dword 16 of the current page: the carriers its systems use
    // that were not in use come into use; those of dword 17 leave it.
    void ResetUsedSystemMarks();
    // Needles from the first to the last that the row knits; 0 for a row
    // with function line 3 item 1 set.
    std::int32_t GetRowNeedleWidth(std::uint32_t row) const;

    tagCntDataPage& CurPage() { return m_CurPage; }
    const tagCntDataPage& PrevPage() const { return m_PrevPage; }
    const CntPageList& Emitted() const { return m_Pages; }
    const std::vector<tagStitchScopeGroup>& ScopeGroups() const { return m_scopeGroups; }
    std::vector<tagStitchScopeGroup>& ScopeGroups() { return m_scopeGroups; }
    std::uint16_t PageNo() const { return m_nPageNo; }
    // The PAT lines of the compile, numbered from 1 on the pages.
    PatLineList& PatLines() { return m_PatLines; }
    const tagNeedleLoopTable& FrontNeedleTable() const { return m_FrontNeedles; }
    const tagNeedleLoopTable& BackNeedleTable() const { return m_BackNeedles; }
    tagNeedleLoopTable& FrontNeedleTable() { return m_FrontNeedles; }
    tagNeedleLoopTable& BackNeedleTable() { return m_BackNeedles; }

    // The emission of the current page, around the gloves chain: the first
    // completes the page from the function lines of its rows (false, and
    // nothing more to do, when `final` finds no page left to emit: the last
    // emitted page is then marked the last of the part); the second keeps
    // its racking words, appends it and starts the next page.
    bool CompletePage(bool final);
    void AppendPage();

    // Completes the needle positions of the carriers on the current page.
    void CompleteNeedlePositions();

    // Some system of the current page has a front PAT line.
    bool HasFrontPatLine() const;

    // The most pages a part holds: the page counter and the page numbers
    // of the machine files are 16-bit.
    static constexpr std::size_t MaxPages = 0xFFFF;
    // The pages refer to their PAT lines by 16-bit numbers.
    static constexpr std::size_t MaxPatLines = 0xFFFF;
    // Throws the limit when `count` more pages or PAT lines would not fit.
    void CheckRoomForPages(std::size_t count) const;
    void CheckRoomForPatLines(std::size_t count) const;

    bool IsOddPage() const { return (m_nPageNo & 1) != 0; }
    // The canvas row system `system` holds on `page`; none for 0xFFFF.
    std::optional<std::uint32_t> SystemRow(const tagCntDataPage& page, int system) const;
    // Holds a row and does something on the page.
    bool IsWorkingSystem(const tagCntDataPage& page, int system) const;
    // A function-line item at a system's row; 0 when it holds none.
    std::uint8_t FuncAtRow(funcline::ItemId item, std::optional<std::uint32_t> row) const;
    std::uint8_t PatCode(std::uint16_t patLine, std::size_t needle) const;
    // First and last needle of PAT line `patLine` whose code is a bit of
    // `bits`, merged into `first` and `last`.
    void GetPlanSpanOfBits(std::uint16_t patLine, std::uint16_t bits, std::int32_t& first,
                           std::int32_t& last) const;

    // The lines and pages a compile keeps to its end, tens of megabytes for
    // a large pattern, in blocks faulted in beside the compile; a small
    // compile's fit in the first.
    static constexpr std::size_t FirstKeptBlockBytes = std::size_t{1} << 20;
    platform::PrefaultedBlocks m_keptBlocks;
    std::pmr::monotonic_buffer_resource m_keptArena{FirstKeptBlockBytes, &m_keptBlocks};

    tagCntDataPage m_CurPage;
    tagCntDataPage m_PrevPage;
    CntPageList m_Pages{&m_keptArena};
    std::vector<tagStitchScopeGroup> m_scopeGroups;
    PatLineList m_PatLines{&m_keptArena};
    std::array<tagCarrierPair, CntCarriers> m_carrierRecords{};
    tagNeedleLoopTable m_FrontNeedles;
    tagNeedleLoopTable m_BackNeedles;
    std::uint16_t m_nPageNo = 1;

    // The two marks of a row that the driver arms: function line 17 items 1
    // and 6, and item 2.
    static constexpr std::uint8_t RowMarksOfItems1And6 = 1;
    static constexpr std::uint8_t RowMarksOfItem2 = 2;
    // Per canvas row: the system marks the driver armed and the carriers
    // stopped on it.
    std::vector<std::uint8_t> m_rowMarksArmed;
    std::vector<std::uint32_t> m_rowStoppedCarriers;
    // The page counter at which an economy(1) or economy(2) block opened;
    // 0 while none is open.
    std::uint16_t Econ1StartPage = 0;
    std::uint16_t Econ2StartPage = 0;
    // On machines that mark carriers out: the carriers in, and 255 once a
    // page took one out.
    std::uint32_t m_nCarrierMask = 0;
    std::uint8_t m_nCarrierOut = 0;
    // Carrier n + 1 is in work.
    std::array<std::uint8_t, 32> m_bCarrierIn{};
    std::uint32_t m_nCarriersStillIn = 0;
    std::uint32_t m_nYarnsSeen = 0;
    bool m_bSystemFlagsUsed = false;
    bool m_bNoCarrierOutYet = true;
    // Words 63 to 65 of the last page that was not empty.
    std::array<std::uint16_t, 3> m_savedRacking{0x80, 0, 0};
    int m_nSecondPageCountdown = 2;
    bool m_bRackingMode1 = false;
    // The needle width of the last row before the current one that had one.
    std::int32_t m_nPrevRowWidth = 0;

private:
    void MarkLastPageOfPart();
    void MarkCarriersOut(int system);
    void PlaceSystemMarks(int system, std::uint32_t row);
    std::array<std::uint16_t, CntMaxSystems> ReadDensities();
    void SetRacking();
    void SetMachineValues();
    void FitStitchScopes();
    void SetCam1Densities();
    void SetSystemItems();
    void StopCarriers();
    bool StopCarriersOfItem(int system, std::uint32_t row, std::uint8_t value);
    void StopCarrier(std::uint32_t row, int carrier);
    bool HasNeedlePositions(int system, int carrier) const;
    void OrderSystems();
    void UpdateCarrierMasks();
    void CheckEconomyPage() const;
    void MarkSecondPage();
    void MarkCombAction();
    void SetPageFlag15();
    void SetDefaultRackingMode();
    void PackSystems();
    void CollectWeaveBits();
    void CheckNarrowPage();
    void CollectSpanBits();
    void SetPageKindFlags();
    void MarkNoYarnActions();
    void KeepRackingWords();

    CoreState& m_state;
    const YarnTables& m_yarns;
};

}  // namespace compile
