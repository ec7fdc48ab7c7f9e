#pragma once

// Owns what the end stages keep between them: the page leads of the carriage walk and its scan
// count, and whether the trailing pages are marked. RunEndStages calls its stages in fixed order.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/EconomyBlocks.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PageList.h"
#include "compiler/core/YarnTables.h"
#include "compiler/records/PartBuffers.h"
#include "compiler/rows/GlovesRows.h"
#include "platform/support/Export.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace compile {

class VEK_EXPORT ClosingStages {
public:
    // `core` holds the page list, the PAT lines, the carriers and the bound records.
    ClosingStages(CoreState& state, PageList& pages, YarnTables& yarns, const GlovesRows& gloves,
                  const EconomyBlocks& economy)
        : m_state(state), m_pages(pages), m_yarns(yarns), m_gloves(gloves), m_economy(economy) {}
    ClosingStages(const ClosingStages&) = delete;
    ClosingStages& operator=(const ClosingStages&) = delete;

    // The stages over the finished page list between the carrier stages and
    // the part writers. The warnings are shown and the compile goes on.
    // Hold counts above 5 in the needle tables (82), at most five needles,
    // front bed first; not on gloves machines.
    void WarnDangerNeedles();
    // Yarns not back on the side the document started them on (65), with
    // the carriers of yarns 1 to 8 among them; not on gloves machines.
    void WarnYarnsNotReset();
    // Under compile option 17, the pages of the two system-flag bits lie
    // fewer rows apart than the gauge allows (84).
    void WarnNipRowTooLow();
    // Sets page flag bit 1 on an even run of trailing pages that knit
    // without yarn, when the pattern and the carriers end as they began.
    void MarkTrailingPages();
    // Sets page flag bit 0 on the pages that bring the carriers in.
    void MarkCarrierStartPages();
    // Throws 6 for a racked page, 52 for a transfer page, on which both
    // beds of a system select needles that face each other; the last page
    // is not checked.
    void CheckNeedles();
    // The page numbers of the rows marked by function line 19 item 2, each
    // once, into slot 20.
    void ListMarkedRowPages();
    void CheckRows();
    // What the report of a compile says: its pages without the start pages,
    // its PAT lines without the header, sequence and start lines, the share
    // of system slots its pages use (0 without a page) and the knit times.
    struct CompileReportFigures {
        std::uint64_t cntRows = 0;
        std::uint64_t patRows = 0;
        std::uint64_t efficiency = 0;
        std::uint32_t knitTimeHigh = 0;
        std::uint32_t knitTimeMiddle = 0;
        std::uint32_t knitTimeLow = 0;
    };
    CompileReportFigures GetCompileReportFigures() const;
    // The report's lines, an empty line between two, times as hh:mm:ss.
    static QString FormatCompileReport(const CompileReportFigures& figures);
    // Shows the report in a box captioned "hint".
    void ShowCompileReport();
    // The SET part in slot 5 of the document buffer set, replacing an earlier
    // one: a head that names the pattern width, every record zero. Throws 7
    // when it cannot be allocated, and then leaves the slot as it was.
    void InitSetPart();
    // Carriers still in after the last page of a compile that marks systems:
    // compile option 40 = 1 takes them out on the last pages that carry
    // them, 2 first knits closing pages for those that the last knitting
    // pages do not carry, any other value warns with their colours (69).
    void HandleYarnsLeftOut();
    // Every carrier used that still parks where the document put it ends
    // on the needle it started from: its travel is extended on its last or
    // its first page, by the side it parks on. Throws 16 for a system that
    // has no bed to extend the travel on.
    void MatchYarnCarrierPositions();
    // Drops the empty needle bytes that every PAT line has at both ends, an
    // even number in all, and moves the pages' needles with them.
    void TrimNeedleMargins();
    // With compile option 37 = 3, moves work between the systems of
    // consecutive pages so that the carriage turns sooner.
    void OptimizeSystems();
    std::int32_t GetLeadingFreeNeedles(std::size_t pageIndex, int system, int direction) const;
    // With compile option 18, clears idle action kinds and warns once of a
    // bed that has both an action kind and a cam code.
    void CheckSimpleActions();
    // With compile option 47, cam code 3 becomes 1.
    void ConvertCamCode3To1();
    // The knit time of the compile in seconds, at high, middle and low speed.
    void EstimateKnitTimes(std::uint32_t& high, std::uint32_t& middle, std::uint32_t& low);
    // The product of the repeats of the economy blocks holding the page.
    std::uint32_t GetPageRepeat(std::uint32_t pageNumber) const;
    // Puts the two sequence lines behind the PAT lines: needle n of the
    // pattern has code n mod 6 + 1 in the first and n mod 3 + 1 in the second.
    void AppendPatSequenceLines();
    // Puts the header line in front of the PAT lines, so that the line a page
    // numbers k is line k of the list. Its words: the needles of a line, the
    // lines behind it, and 12 when the machine marks pages without a comb.
    // Throws 18 for lines too short to hold these words.
    void InsertPatHeaderLine();
    // Each writer fills its part of the bound buffer set, in place of what the
    // slot held; it throws 7 when the part cannot be allocated, and then
    // leaves the slot empty. A part with nothing to hold leaves it empty too.
    // The PAT lines; with compile option 20 every needle counts double. The
    // part is written on a thread of its own while `stages` run, which must
    // leave the PAT lines and the PAT slot as they are. A PAT part that
    // cannot be written is told rather than a failure of `stages`.
    void WritePatPartWhile(const std::function<void()>& stages);
    // The economy blocks, at least 64 records of which the unused are zero.
    void WritePrmPart();
    void WriteScopePart();
    // Only on gloves machines.
    void WriteGlovesChainPart();
    // A byte per row under the end row: 1 for a row first knitted on the back
    // bed of an odd page, 2 for an even page.
    void WriteRowMapPart();
    // The header record, then every finished page.
    void WriteCntPart();
    // How many times a system's PAT lines were scanned for free needles.
    std::uint64_t LeadingFreeNeedleScans() const { return m_nLeadScans; }

    // The knit times EstimateKnitTimes found, for the CNT header and the
    // report.
    std::uint32_t m_nKnitTimeHigh = 0;
    std::uint32_t m_nKnitTimeMiddle = 0;
    std::uint32_t m_nKnitTimeLow = 0;

private:
    void CheckSystemNeedles(int system, const tagCntDataPage& page, int mode) const;
    static std::int32_t GetMaxOfSystems(std::span<const std::int32_t> values);
    bool IsPageSystemWorking(std::size_t pageIndex, int system) const;
    // Moves the work of a page one system down (direction 1) or up; refused
    // on a page with a fixed system.
    bool ShiftPageSystems(std::size_t pageIndex, int direction);
    static bool IsTransferPage(const tagCntDataPage& page);
    // Where the systems sit on the carriage and how far it runs, in needles.
    struct CarriageGeometry {
        std::array<std::int32_t, CntMaxSystems + 1> offsets{};
        std::int32_t runOut = 0;
        std::int32_t slowZone = 0;
        std::int32_t needlesPerUnit = 1;
    };
    // One page of the carriage walk: its travel a, the next page's b and the
    // run c into the page after that, when there is one.
    struct CarriageStep {
        std::size_t page = 0;
        int direction = 0;
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::optional<std::int32_t> c;
    };
    // Needles the carriage travels, knitting and transferring, with the
    // slow parts at the ends of the passes.
    struct CarriageTravel {
        std::int64_t knit = 0;
        std::int64_t knitSlow = 0;
        std::int64_t transfer = 0;
        std::int64_t transferSlow = 0;
    };
    CarriageGeometry Geometry() const;
    CarriageTravel ComputeCarriageTravel(bool fromFabric);
    std::int32_t PageTravel(std::size_t pageIndex, int direction,
                            const CarriageGeometry& geometry) const;
    template <typename Step>
    void WalkCarriagePages(std::uint32_t progressCode, Step&& step);
    // The leading free needles of a page's systems by direction (0 from
    // the right, 1 from the left), scanned for every page as a carriage
    // walk starts.
    struct PageLeads {
        std::array<std::array<std::int32_t, CntMaxSystems>, 2> byDirection{};
    };
    void ScanPageLeads();
    std::int32_t LeadOf(std::size_t pageIndex, int system, int direction) const;
    bool ShiftWalkedPage(std::size_t pageIndex, int direction);
    // Slot `slot` of the bound set made `bytes` bytes long: zero bytes, or
    // bytes left unset for writers that set every one in bands side by side.
    enum class PartBytes { Zeroed, SetInBands };
    std::span<std::uint8_t> AllocPart(std::size_t slot, std::uint64_t bytes,
                                      PartBytes start = PartBytes::Zeroed);
    // The same of `part`; false, and the part empty, when it cannot be.
    static bool TryAllocPart(tagDataBufferInfo& part, std::uint64_t bytes,
                             PartBytes start = PartBytes::Zeroed);
    bool NeedlesDoubled() const;
    void FillCntHeader(tagCntFileHeader& header) const;
    // A page of the list and the system on it that carries a carrier.
    struct CarrierPlace {
        std::size_t page = 0;
        int system = 0;
    };
    void WarnYarnsLeftOut() const;
    void TakeOutAtLastPages();
    // Takes out on `page` every carrier of `carriers` that one of its
    // systems carries and drops it from `carriers`.
    void TakeOutOnPage(tagCntDataPage& page, std::uint32_t& carriers) const;
    void AddClosingPages();
    // Up to `pairs` pairs of pages after the page at `position` that bring
    // the carriers of `remaining` last moved in `direction` back, as many a
    // page as there are systems; `position` and `lineIndex` (the PAT list
    // place of the next new line) move past what was inserted.
    void AddClosingPagePairs(int pairs, std::uint32_t& remaining, std::uint16_t direction,
                             std::size_t& position, std::size_t& lineIndex);
    void InsertEmptyPage(std::size_t& position);
    void InsertPageAfter(std::size_t& position, tagCntDataPage page);
    std::uint16_t InsertPatLine(std::size_t& lineIndex, std::span<const std::uint8_t> line);
    int CountCarriersByDirection(std::uint32_t carriers, std::uint16_t direction) const;
    // Every working system knits without yarn or does nothing, and uses no cam.
    bool IsYarnlessPage(const tagCntDataPage& page) const;
    std::optional<std::size_t> FindLastKnittingPage() const;
    void MarkLastCarrierOut();
    std::optional<CarrierPlace> FindFirstCarrierPlace(int carrier) const;
    std::optional<CarrierPlace> FindLastCarrierPlace(int carrier) const;
    // Makes the system's carrier pass over needles `from` to `to` on `page`
    // and moves its start (with `start`, else its end) to `from` (with
    // `useFrom`, else to `to`).
    void ExtendCarrierTravel(tagCntDataPage& page, int carrier, int system, std::uint16_t from,
                             std::uint16_t to, bool useFrom, bool start);
    static void UpdateNeedlePositionEntry(tagCntDataPage& page, int carrier, int system,
                                          bool start);
    // Start pages carry both start marks.
    static bool IsStartPage(const tagCntDataPage& page);
    // The system does nothing on the page: no yarn, line, action, cam or
    // selection on either bed.
    static bool IsSystemSlotEmpty(const tagCntDataPage& page, int system);
    // The first and last non-zero needle of a knit-canvas row; none for a
    // row without one.
    std::optional<NeedleSpan> KnitRowRange(std::uint32_t row) const;
    // The trailing pages that knit without yarn, from the last backwards;
    // none when a page ends the run with a system that knits.
    std::optional<std::size_t> CountTrailingNoYarnPages() const;
    // The selection of one bed of the system under its select words.
    std::vector<std::uint8_t> SelectedNeedles(const tagCntDataPage& page, int system,
                                              bool front) const;
    // Appends a page number to slot 20, growing it by 128 entries when full.
    void AppendMarkedRowPage(std::uint16_t pageNumber, std::size_t entries);

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    const GlovesRows& m_gloves;
    const EconomyBlocks& m_economy;
    std::vector<PageLeads> m_pageLeads;
    std::uint64_t m_nLeadScans = 0;
    bool m_bTrailingPagesMarked = false;
};

}  // namespace compile
