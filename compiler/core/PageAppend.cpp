// The small page operations of the core: starting a page, appending a
// finished one, the carrier records and the fixed system of a page.

#include "compiler/assist/CompileAssist.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PageList.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>

namespace compile {
namespace {

// A capacity limit of the machine files, named by its value.
constexpr std::uint16_t kMaxDoubledNeedle = 0x7FFF;
constexpr std::uint32_t kErrorPackageRacking = 41;
// The same word RackingWordOf gives in mode 0 for a total that is not negative, so a cleared page
// starts out as one that racks nothing.
constexpr std::uint16_t kRightRacking = 0x80;

// Assigning a fresh page drops whatever the old one held; the carrier pairs and the racking word
// are then written explicitly, as both callers rely on these starting values.
void ClearPage(tagCntDataPage& page) {
    page = tagCntDataPage();
    page.Carriers().fill(tagCarrierPair{.startNeedle = 0, .endNeedle = 0});
    page.SetWord(CntWord::Racking, kRightRacking);
}

// A needle counted double: every used entry's needle, up to the end mark.
void DoubleTickNeedles(tagCntDataPage& page, TickTable table) {
    for (std::size_t i = 0; i < tagCntDataPage::TickCount(table); ++i) {
        tagIntarsiaTick tick = page.GetTick(table, i);
        if (tick.IsEndMark()) {
            return;
        }
        // An unused entry is passed over but does not end the walk; only the end mark does.
        if ((tick.Code & kUsedTick) != 0) {
            // Tested before doubling, since the needle is a 16-bit word: 0x7FFF still doubles to
            // 0xFFFE, while 0x8000 would wrap round to 0.
            if (tick.Needle > kMaxDoubledNeedle) {
                throw CCompileException(kErrorLimit, {0xFFFF});
            }
            tick.Needle = static_cast<std::uint16_t>(2 * tick.Needle);
            page.SetTick(table, i, tick);
        }
    }
}

}  // namespace

// Readies a page without giving its systems rows and without touching the current or the previous
// page, unlike StartNextPage.
void PageList::InitPage(tagCntDataPage& page) {
    ClearPage(page);
    page.SetWord(CntWord::MachineValue78, 1);
}

// The current page must be kept as the previous one before it is cleared. Its systems then get the
// present row, so the driver's row has to be set before this is called.
void PageList::StartNextPage() {
    m_PrevPage = m_CurPage;
    ClearPage(m_CurPage);
    // The row number shown leaves out the skipped rows, while the source row keeps them: at row
    // 120 with 20 skipped, 100 is shown and function lines are still looked up at 120.
    const auto shownRow = static_cast<std::uint16_t>(m_state.m_nRow - m_state.m_nSkippedRows);
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        m_CurPage.SetRowNo(system, shownRow, true);
        m_CurPage.SetSourceRow(system, static_cast<std::uint16_t>(m_state.m_nRow), true);
    }
}

// Appends a copy of `page` to the list; the edits below are made on the copy, so the caller's page
// stays as it was. With `a` 0, as AppendPage calls it, the carrier records are also reset for the
// next page.
void PageList::CheckPackageRockingNeedle(const tagCntDataPage& page, std::uint16_t a,
                                         std::uint16_t b, std::uint16_t c) {
    // Comes before the carrier records are reset, so that a full list throws with the records
    // unchanged.
    CheckRoomForPages(1);
    if (a == 0) {
        ResetCarrierRecords();
    }
    tagCntDataPage copy = page;
    // The three words are written together or not at all; `c` may be 0, but a 0 in `a` or `b`
    // leaves the words of the page as they are.
    if (a != 0 && b != 0) {
        copy.SetWord(CntWord::PackageWords, a);
        copy.SetWord(CntWord::PackageWords + 1, b);
        copy.SetWord(CntWord::PackageWords + 2, c);
    }
    // With this option racking is stored doubled, so an amount of 8 becomes 16 and 9 throws. Tick
    // needles are doubled along with it only where the page counts its ticks by needle position.
    if (m_state.IsOptionSet(OptionField20)) {
        const std::uint16_t amount = copy.GetWord(CntWord::RackingAmount);
        if (amount > 8) {
            std::uint16_t largestRow = 0;
            for (int system = 1; system < m_state.SystemCount(); ++system) {
                largestRow = std::max(largestRow, copy.GetSourceRow(system, false));
            }
            throw CCompileException(kErrorPackageRacking, {largestRow});
        }
        copy.SetWord(CntWord::RackingAmount, static_cast<std::uint16_t>(2 * amount));
        if (copy.GetWord(CntWord::TickFlag) == kTicksByNeedlePosition) {
            DoubleTickNeedles(copy, TickTable::First);
            DoubleTickNeedles(copy, TickTable::Second);
        }
    }
    // Must follow the last change to the copy, as the sum belongs to the words that are stored.
    copy.UpdateCheckSum();
    m_Pages.push_back(copy);
}

// The size is capped at MaxPages before the subtraction, which is unsigned and would otherwise
// wrap to a huge room. With one place left, a count of 1 passes and 2 throws.
void PageList::CheckRoomForPages(std::size_t count) const {
    if (count > MaxPages - std::min(m_Pages.size(), MaxPages)) {
        throw CCompileException(kErrorLimit, {static_cast<int>(MaxPages)});
    }
}

void PageList::CheckRoomForPatLines(std::size_t count) const {
    if (count > MaxPatLines - std::min(m_PatLines.size(), MaxPatLines)) {
        throw CCompileException(kErrorLimit, {static_cast<int>(MaxPatLines)});
    }
}

// The end of the last travel becomes the start of the next. System 0 marks a carrier as used by no
// system, which ToggleCarrierDirections skips; the direction is kept.
void PageList::ResetCarrierRecords() {
    for (tagCarrierPair& carrier : m_carrierRecords) {
        carrier.startNeedle = carrier.endNeedle;
        carrier.system = 0;
    }
}

// Has to run before the page is appended, because appending resets the records and the spans of
// this page would be lost.
void PageList::CopyCarrierRecordsToPage() {
    m_CurPage.Carriers() = m_carrierRecords;
}

void PageList::ToggleCarrierDirections() {
    for (tagCarrierPair& carrier : m_carrierRecords) {
        // 3 - 1 is 2 and 3 - 2 is 1, so the two directions swap; another value is left alone.
        if (carrier.system != 0 && (carrier.direction == 1 || carrier.direction == 2)) {
            carrier.direction = static_cast<std::uint16_t>(3 - carrier.direction);
        }
    }
}

void PageList::ArmRowSystemMarks() {
    if (m_state.m_nRow >= 0xFFFF) {
        return;  // no page holds such a row
    }
    // Rows added by growing hold 0, which PlaceSystemMarks reads as not armed.
    if (m_rowMarksArmed.size() <= m_state.m_nRow) {
        m_rowMarksArmed.resize(std::size_t{m_state.m_nRow} + 1);
    }
    m_rowMarksArmed[m_state.m_nRow] = RowMarksOfItems1And6 | RowMarksOfItem2;
}

// Finds the carriers this page brings in and keeps m_bCarrierIn up to date from page to page. It
// reads the carriers-out word, so MarkCarriersOut must have filled that first.
void PageList::ResetUsedSystemMarks() {
    std::uint32_t used = 0;
    for (int system = 1; system <= CntMaxSystems; ++system) {
        used |= m_CurPage.GetYarnMask(system);
    }
    std::uint32_t broughtIn = 0;
    const std::uint32_t out = m_CurPage.GetDword(CntWord::CarriersOutDword);
    for (std::size_t carrier = 0; carrier < m_bCarrierIn.size(); ++carrier) {
        const std::uint32_t bit = 1u << carrier;
        // In before out: a carrier first used and taken out on one page is noted as brought in and
        // ends as not in, so its next use brings it in again.
        if ((used & bit) != 0 && m_bCarrierIn[carrier] == 0) {
            broughtIn |= bit;
            m_bCarrierIn[carrier] = 1;
        }
        if ((used & out & bit) != 0) {
            m_bCarrierIn[carrier] = 0;
        }
    }
    m_CurPage.SetDword(CntWord::CarriersInDword, broughtIn);
}

std::int32_t PageList::GetRowNeedleWidth(std::uint32_t row) const {
    if (m_state.GetFuncLineAt(funcline::kNarrowingMark, row) != 0) {
        return 0;
    }
    const std::optional<NeedleSpan> span =
        FindNeedleSpan(m_state.Slot(KnitImageSlot).GetRowPtr(row),
                       [](std::uint8_t colour) { return !IsPlainKnitColor(colour); });
    return span ? static_cast<std::int32_t>(span->Width()) : 0;
}

int PageList::GetRowFixedSystem(std::uint32_t row) const {
    const std::uint8_t system = m_state.GetFuncLineAt(funcline::kFixedSystem, row);
    return system >= 1 && system <= CntMaxSystems ? system : 0;
}

int PageList::GetPageFixedSystem() const {
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system)) {
            if (const int fixed = GetRowFixedSystem(*row); fixed != 0) {
                // The first row that names a system decides. On a machine with two systems a row
                // fixed to 3 gives 0, even if the next system's row names 1.
                return fixed <= m_state.SystemCount() ? fixed : 0;
            }
        }
    }
    return 0;
}

void PageList::SwapPageSystems(tagCntDataPage& page, int a, int b) {
    page.SwapSystems(a, b);
    // The page holds only the number of its scope group, counted from 1, with 0 for none. The
    // group's keys are system numbers, so they must be swapped too or the ranges would apply to
    // the wrong system.
    const std::uint16_t group = page.GetWord(CntWord::ScopeGroup);
    if (group >= 1 && group <= m_scopeGroups.size()) {
        m_scopeGroups[group - 1].SwapKeys(static_cast<std::uint16_t>(a),
                                          static_cast<std::uint16_t>(b));
    }
}

void PageList::AddPagesToCntHeader(tagCntFileHeader& header) const {
    std::uint32_t number = 0;
    for (const tagCntDataPage& page : m_Pages) {
        AddPageToCntHeader(header, page, m_state.SystemCount(), ++number);
    }
}

std::optional<std::uint32_t> PageList::SystemRow(const tagCntDataPage& page, int system) const {
    const std::uint16_t row = page.GetSourceRow(system, true);
    // 0xFFFF is the source row of a system that holds none, which is why ArmRowSystemMarks refuses
    // rows from there on.
    if (row == 0xFFFF) {
        return std::nullopt;
    }
    return row;
}

bool PageList::IsWorkingSystem(const tagCntDataPage& page, int system) const {
    return SystemRow(page, system).has_value() && !page.IsSystemEmpty(system);
}

std::uint8_t PageList::FuncAtRow(funcline::ItemId item, std::optional<std::uint32_t> row) const {
    return row ? m_state.GetFuncLineAt(item, *row) : 0;
}

bool PageList::HasFrontPatLine() const {
    for (int system = 1; system <= CntMaxSystems; ++system) {
        if (m_CurPage.GetPatLine(system, true) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace compile
