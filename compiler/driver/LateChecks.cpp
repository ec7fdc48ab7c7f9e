// The checks and marks over the finished page list: warnings that let the
// compile go on, the errors of open economy blocks and of beds that meet
// under racking, the page flags of the trailing and carrier-start pages and
// the list of the pages that knit the marked rows.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/ClosingStages.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/errors/CompileMessages.h"
#include "platform/support/ByteOrder.h"
#include "settings/boxes/Message.h"

#include <QStringList>

#include <algorithm>
#include <unordered_set>

namespace compile {
namespace {

// Runs over the page list once the rows are compiled, partly to warn, partly to stop the compile
// and partly to flag pages. The warnings show a box and return, while a collision of selected
// needles on the two beds throws and ends the compile. The marking stages set flag bits in the
// pages and refresh the checksum of each page they touch. They depend on the yarn tables, needle
// loops and system flags gathered earlier, so they belong after the last row and before the CNT
// part is written.
constexpr std::uint32_t kErrorRocking = 6;
constexpr std::uint32_t kWarningYarnNotReset = 65;
constexpr std::uint32_t kProgressNeedleCheck = 68;
constexpr std::uint32_t kProgressRowCheck = 73;
constexpr std::uint32_t kWarningDangerNeedle = 82;
constexpr std::uint32_t kWarningNipRow = 84;

// A loop held over more system passes than this is in danger of dropping.
constexpr std::int32_t kMaxHoldCount = 5;
constexpr int kMaxDangerEntries = 5;
// The nip row must lie this many rows above the first flagged row.
constexpr std::uint32_t kFineGauge = 8;
constexpr std::int32_t kNipRowsFine = 120;
constexpr std::int32_t kNipRowsCoarse = 80;

constexpr int kFlagCarrierStart = 0;
constexpr int kFlagTrailing = 1;
constexpr int kFirstCarriers = 8;

constexpr std::uint16_t kRackingMode1 = 1;
constexpr std::uint16_t kCamKeepsSelect0 = 4;
constexpr std::uint16_t kSelectCodeBits = 0x7FFF;
constexpr std::uint32_t kMarkedRowEntriesStep = 128;

// Under the compile boxes' caption, without an icon.
void ShowPlainWarning(const QString& text) {
    QString caption;
    GetCompileMessage(kHintCaption, caption);
    prefsmith::Message(text, caption, prefsmith::MB_OK);
}

}  // namespace

// Gathers needles from the front table and then the back one into a single message. The limit of
// five entries is shared, so a full front list leaves no room for the back.
void ClosingStages::WarnDangerNeedles() {
    if (m_state.m_pMachineInfo->glovesMachine != 0) {
        return;
    }
    QString message = FormatCompileMessage(kWarningDangerNeedle);
    int entries = 0;
    for (const tagNeedleLoopTable* table : {&m_pages.m_FrontNeedles, &m_pages.m_BackNeedles}) {
        for (std::size_t i = 0; i < table->Count() && entries < kMaxDangerEntries; ++i) {
            const tagNeedleLoop loop = table->Loop(i);
            if (loop.age > kMaxHoldCount) {
                // Both values are stored from 0 and shown from 1: valueB 11 and valueA 30 print as
                // (12, 31).
                message += QString::asprintf(" (%d, %d)", loop.valueB + 1, loop.valueA + 1);
                ++entries;
            }
        }
    }
    if (entries > 0) {
        ShowPlainWarning(message);
    }
}

// Compares the yarn table with its copy; any difference brings the warning, which names the
// carriers of the first eight yarns that differ. Yarns count from 1, table entries from 0.
void ClosingStages::WarnYarnsNotReset() {
    if (m_state.m_pMachineInfo->glovesMachine != 0 ||
        m_yarns.m_yarnTable == m_yarns.m_yarnTableCopy) {
        return;
    }
    QStringList carriers;
    for (std::uint8_t yarn = 1; yarn <= kFirstCarriers; ++yarn) {
        if (m_yarns.m_yarnTable[yarn - 1] != m_yarns.m_yarnTableCopy[yarn - 1]) {
            carriers << QString::number(m_yarns.GetYarnCarrierIndex(yarn));
        }
    }
    ShowPlainWarning(FormatCompileMessage(kWarningYarnNotReset) + carriers.join(u','));
}

void ClosingStages::WarnNipRowTooLow() {
    if (!m_pages.m_bSystemFlagsUsed || !m_state.IsOptionSet(OptionBrevane)) {
        return;
    }
    std::int32_t nipRow = 0;    // A: the page of the second flag bit
    std::int32_t firstRow = 0;  // B: the page of the first flag bit
    // Until both rows are known, a later page with the same bit replaces the earlier value. With
    // the second bit on rows 10 and 20 and the first bit on row 150, the pair is 20 and 150. Row 0
    // doubles as not found.
    for (const tagCntDataPage& page : m_pages.m_Pages) {
        if (page.HasSystemFlagBit1()) {
            nipRow = page.GetMaxSourceRow();
        }
        if (page.HasSystemFlagBit0()) {
            firstRow = page.GetMaxSourceRow();
        }
        if (nipRow != 0 && firstRow != 0) {
            break;
        }
    }
    if (nipRow == 0 || firstRow == 0) {
        return;
    }
    const std::int32_t needed =
        m_state.m_pMachineInfo->inch >= kFineGauge ? kNipRowsFine : kNipRowsCoarse;
    // The distance must reach the limit: at inch 8 or more, rows 20 and 140 pass with exactly 120,
    // while 20 and 139 warn. A negative distance warns as well.
    if (firstRow - nipRow < needed) {
        ShowPlainWarning(FormatCompileMessage(kWarningNipRow));
    }
}

// Spans the first to the last nonzero cell of the row. MarkTrailingPages relies on getting no
// value for an empty row and goes on to the next one.
std::optional<NeedleSpan> ClosingStages::KnitRowRange(std::uint32_t row) const {
    return FindNeedleSpan(m_state.Slot(KnitImageSlot).GetRowPtr(row),
                          [](std::uint8_t cell) { return cell != 0; });
}

// Counts back from the last page as long as pages are empty or every system in use works without
// yarn. A page that knits with yarn ends the run; if it also holds a no-yarn action, there is no
// value at all. Going back over one empty page, two no-yarn pages and then a plain knitting page
// gives 3.
std::optional<std::size_t> ClosingStages::CountTrailingNoYarnPages() const {
    const int systems = m_state.SystemCount();
    std::size_t count = 0;
    for (auto page = m_pages.m_Pages.rbegin(); page != m_pages.m_Pages.rend(); ++page) {
        if (!page->IsPageEmpty()) {
            for (int system = 1; system <= systems; ++system) {
                if (!page->IsSystemEmpty(system) && !page->IsSystemNoYarnAction(system)) {
                    // A knitting system beside one that knits without yarn
                    // breaks the run; alone it ends it before this page.
                    return page->HasNoYarnAction() ? std::nullopt : std::optional{count};
                }
            }
        }
        ++count;
    }
    return count;
}

// Flags the run of yarnless pages at the end, always an even number of them. It needs the yarn
// table to match its copy, and m_bTrailingPagesMarked stays false on each early return.
void ClosingStages::MarkTrailingPages() {
    m_bTrailingPagesMarked = false;
    if (m_yarns.m_yarnTable != m_yarns.m_yarnTableCopy || !m_pages.m_bSystemFlagsUsed ||
        m_state.m_nRows == 0) {
        return;
    }
    std::optional<NeedleSpan> lowest;
    for (std::uint32_t row = 0; row < m_state.m_nRows && !lowest; ++row) {
        lowest = KnitRowRange(row);
    }
    std::optional<NeedleSpan> highest;
    // Stops before row 0, as an unsigned row can't count below it. A pattern with cells only in
    // row 0 therefore has no highest row and gets no marks.
    for (std::uint32_t row = m_state.m_nRows - 1; row >= 1 && !highest; --row) {
        highest = KnitRowRange(row);
    }
    // One shared edge is enough. Spans 10 to 50 and 10 to 40 go on; 10 to 50 and 12 to 48 differ
    // at both ends and stop here.
    if (!lowest || !highest || (lowest->first != highest->first && lowest->last != highest->last)) {
        return;
    }
    // A broken run and a run of no pages are treated alike: neither is marked.
    std::size_t count = CountTrailingNoYarnPages().value_or(0);
    if (count < 2) {
        return;
    }
    // An odd run may lose only its earliest page, and only if that page is empty. With 20 pages
    // and a run of 5, index 15 is tested and 16 to 19 are flagged; if page 15 does something,
    // nothing is.
    if (count % 2 != 0) {
        if (!m_pages.m_Pages[m_pages.m_Pages.size() - count].IsPageEmpty()) {
            return;
        }
        --count;
    }
    for (std::size_t i = m_pages.m_Pages.size() - count; i < m_pages.m_Pages.size(); ++i) {
        m_pages.m_Pages[i].SetFlagBit(kFlagTrailing, true);
        m_pages.m_Pages[i].UpdateCheckSum();
    }
    m_bTrailingPagesMarked = true;
}

// Flags the pages where carriers come into use. The mask holds the carriers still waited for. The
// very first carrier used is dropped without a flag; another one has its first two pages flagged
// and then leaves the mask. The walk ends early once the mask is empty.
void ClosingStages::MarkCarrierStartPages() {
    if (!m_pages.m_bSystemFlagsUsed) {
        return;
    }
    const int systems = m_state.SystemCount();
    std::uint32_t mask = m_pages.m_nYarnsSeen & ~kCarrier8;
    std::array<int, kFirstCarriers> counters{};
    bool firstUse = true;
    for (auto page = m_pages.m_Pages.begin(); page != m_pages.m_Pages.end() && mask != 0; ++page) {
        if (IsStartPage(*page)) {
            continue;
        }
        std::uint32_t used = 0;
        for (int system = 1; system <= systems; ++system) {
            used |= page->GetYarnMask(system);
        }
        for (int carrier = 0; carrier < kFirstCarriers; ++carrier) {
            const std::uint32_t bit = 1u << carrier;
            if ((used & bit) == 0) {
                continue;
            }
            if ((mask & bit) == 0) {
                // A carrier outside the mask returns while some carrier has exactly one flagged
                // page. Say carrier 0 opens on page 5 and carrier 1 follows on page 7: if page 8
                // uses carrier 0 again, it is put back and page 8 is flagged too.
                if (std::find(counters.begin(), counters.end(), 1) == counters.end()) {
                    continue;
                }
                mask |= bit;
            }
            if (firstUse) {
                mask &= ~bit;
                firstUse = false;
                continue;
            }
            page->SetFlagBit(kFlagCarrierStart, true);
            page->UpdateCheckSum();
            if (++counters[static_cast<std::size_t>(carrier)] == 2) {
                mask &= ~bit;
            }
        }
    }
}

// Picks the pages where a collision matters and how it is reported: mode 1 for racking mode 1,
// mode 2 for action kinds 2 or 3 with no transfer flag. Racking mode 1 is tested first and so wins
// when both hold. The last page is left out.
void ClosingStages::CheckNeedles() {
    const std::size_t pages = m_pages.m_Pages.size();
    if (m_state.m_pProgress) {
        m_state.m_pProgress->SetRange(static_cast<int>(pages));
    }
    const int systems = m_state.SystemCount();
    for (std::size_t i = 0; i + 1 < pages; ++i) {
        if (m_state.m_pProgress) {
            m_state.m_pProgress->SetProgress(static_cast<int>(i + 1), kProgressNeedleCheck);
        }
        const tagCntDataPage& page = m_pages.m_Pages[i];
        int mode = 0;
        if (page.GetWord(CntWord::RackingMode) == kRackingMode1) {
            mode = 1;
        } else if ((page.HasActionKind3() || page.HasActionKind2()) &&
                   page.GetWord(CntWord::TransferFlag) == 0) {
            mode = 2;
        }
        if (mode == 0) {
            continue;
        }
        // The first collision throws, so when several systems of a page collide, the
        // highest-numbered one is reported.
        for (int system = systems; system >= 1; --system) {
            CheckSystemNeedles(system, page, mode);
        }
    }
}

// Gives one byte per needle, 1 where its PAT code is among the selected codes. Each select word is
// a bit set over codes: the value 6 selects codes 1 and 2. Bit 15 is masked off, so code 15 never
// selects.
std::vector<std::uint8_t> ClosingStages::SelectedNeedles(const tagCntDataPage& page, int system,
                                                         bool front) const {
    std::uint16_t bits = page.GetSelectWord(system, front, 1);
    // With this cam code the needles of select word 0 don't count; with others both words are
    // joined.
    if (page.GetCamCode(system, front) != kCamKeepsSelect0) {
        bits |= page.GetSelectWord(system, front, 0);
    }
    bits &= kSelectCodeBits;
    const std::uint16_t line = page.GetPatLine(system, front);
    std::vector<std::uint8_t> selected(m_state.m_nWidth, 0);
    for (std::size_t needle = 0; needle < selected.size(); ++needle) {
        selected[needle] = (bits >> m_pages.PatCode(line, needle) & 1) != 0 ? 1 : 0;
    }
    return selected;
}

void ClosingStages::CheckSystemNeedles(int system, const tagCntDataPage& page, int mode) const {
    // PAT lines count from 1, so 0 means none. The upper bound keeps the lookup in SelectedNeedles
    // within the stored lines. A system with a line on one bed only can't collide.
    const auto held = [&](bool front) {
        const std::uint16_t line = page.GetPatLine(system, front);
        return line != 0 && line <= m_pages.m_PatLines.size();
    };
    if (!held(false) || !held(true)) {
        return;
    }
    const std::vector<std::uint8_t> front = SelectedNeedles(page, system, true);
    const std::vector<std::uint8_t> back = SelectedNeedles(page, system, false);
    std::int32_t racking = page.GetWord(CntWord::RackingAmount);
    if (page.GetRackingDirection() == 1) {
        racking = -racking;
    }
    const auto width = static_cast<std::int32_t>(m_state.m_nWidth);
    // The front needle facing back needle `backNeedle`.
    for (std::int32_t backNeedle = std::max(racking, 0); backNeedle < width; ++backNeedle) {
        const std::int32_t frontNeedle = backNeedle - racking;
        if (frontNeedle >= width) {
            break;
        }
        if (front[static_cast<std::size_t>(frontNeedle)] == 0 ||
            back[static_cast<std::size_t>(backNeedle)] == 0) {
            continue;
        }
        const int row = page.GetRowNo(system, false);
        if (mode == 1) {
            throw CCompileException(kErrorRocking, {row, frontNeedle + 1});
        }
        throw CCompileException(kErrorTransfer, {row});
    }
}

// The caller passes the number of entries already stored, which is also the index of the new one.
// Entry 0 creates the part, and a full part grows by another step, so entries must be added
// without gaps.
void ClosingStages::AppendMarkedRowPage(std::uint16_t pageNumber, std::size_t entries) {
    tagDataBufferInfo& part = m_state.m_pHcdBuffers->parts[MarkedRowPagesSlot];
    const bool grown = entries == 0             ? part.Create(2, kMarkedRowEntriesStep, 0)
                       : entries == part.height ? part.AddRows(kMarkedRowEntriesStep)
                                                : true;
    const std::span<std::uint8_t> entry = part.GetRowPtr(static_cast<std::uint32_t>(entries));
    if (!grown || entry.size() < 2) {
        throw CCompileException(kErrorOutOfMemory);
    }
    platform::storeLe16(entry, 0, pageNumber);
}

// Turns the marked canvas rows into a list of page numbers, each listed once. The walk index only
// moves forward, which relies on the pages knitting rows in ascending order.
void ClosingStages::ListMarkedRowPages() {
    const int systems = m_state.SystemCount();
    std::vector<std::uint8_t> marked(m_state.m_nRows, 0);
    std::unordered_set<std::uint16_t> recorded;
    std::size_t walk = 0;
    // The pages hold user rows: rows the conversion inserted up to and
    // including a row do not count.
    std::uint32_t insertedRows = 0;
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        if (m_state.m_bSkipMarkedRows && m_state.GetFuncLineRaw(funcline::kInsertedRow, row) != 0) {
            ++insertedRows;
        }
        // When all rows so far were inserted there is no user row yet, and the subtraction below
        // would wrap. With row 0 inserted, row 0 is passed over and row 1 becomes user row 0.
        if (insertedRows > row || walk >= m_pages.m_Pages.size() ||
            m_state.GetFuncLineRaw(funcline::kMarkedPage, row) == 0) {
            continue;
        }
        const std::uint32_t userRow = row - insertedRows;
        // An inserted row shares its user row with the row before it: if row 6 is the first
        // inserted one, rows 5 and 6 both give 5. The second is ignored.
        if (marked[userRow] != 0) {
            continue;
        }
        marked[userRow] = 1;
        const auto knitsRow = [&](const tagCntDataPage& page) {
            for (int system = 1; system <= systems; ++system) {
                if (!page.IsSystemEmpty(system) && page.GetRowNo(system, true) == userRow) {
                    return true;
                }
            }
            return false;
        };
        while (walk < m_pages.m_Pages.size() && !knitsRow(m_pages.m_Pages[walk])) {
            ++walk;
        }
        if (walk == m_pages.m_Pages.size()) {
            continue;
        }
        const auto pageNumber = static_cast<std::uint16_t>(walk + 1);
        // Two marked rows knitted on one page give a single entry. After the insert, the set's
        // size less one is the index of the new entry.
        if (recorded.insert(pageNumber).second) {
            AppendMarkedRowPage(pageNumber, recorded.size() - 1);
        }
        // The next marked row may be knitted on this page too; after the
        // last page the walk is over.
        if (walk + 1 == m_pages.m_Pages.size()) {
            walk = m_pages.m_Pages.size();
        }
    }
}

// Only moves the progress display over the pages and reads none of them; without a progress window
// it does nothing.
void ClosingStages::CheckRows() {
    if (!m_state.m_pProgress) {
        return;
    }
    m_state.m_pProgress->SetRange(static_cast<int>(m_pages.m_Pages.size()));
    for (std::size_t i = 0; i + 1 < m_pages.m_Pages.size(); ++i) {
        m_state.m_pProgress->SetProgress(static_cast<int>(i + 1), kProgressRowCheck);
    }
}

}  // namespace compile
