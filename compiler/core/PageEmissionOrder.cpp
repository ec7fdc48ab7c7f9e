// The later steps of completing a page: needle positions of the carriers,
// the order of the systems, the carrier masks, the page marks and flags,
// and the racking words an empty page repeats.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PageList.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>
#include <limits>

namespace compile {
namespace {

// The passes here finish m_CurPage after the row stages have filled it: they read its rows, yarn
// masks and select words and write words, flags and tick entries back. They pass results on
// through the page itself, so OrderSystems has to store the fixed system before PackSystems tests
// it, and three passes OR their bits into the shared SystemBits word. What must outlast a page,
// such as carrier masks, saved racking words and the comb state, sits in PageList or CoreState
// members. CheckEconomyPage and MarkCombAction can end the compile with an exception.
constexpr std::uint32_t kErrorEconomy = 46;
constexpr std::uint32_t kErrorComb = 55;
constexpr std::uint16_t kFirstOfPair = 0x4000;
constexpr std::uint16_t kCombPage = 85;

bool HasSystemMarks(const tagCntDataPage& page) {
    return page.GetWord(CntWord::SystemMarks) != 0 || page.GetWord(CntWord::SystemMarks2) != 0 ||
           page.GetWord(CntWord::SystemMarks3) != 0;
}

// Bit n of the result stands for carrier n + 1. The loop runs to CntMaxSystems, not to the
// machine's own system count.
std::uint32_t CarriersOf(const tagCntDataPage& page) {
    std::uint32_t carriers = 0;
    for (int system = 1; system <= CntMaxSystems; ++system) {
        carriers |= page.GetYarnMask(system);
    }
    return carriers;
}

// A pair of entries at the list's end mark, with a new end mark behind it
// where there is room, or else in the first two unused entries before it.
bool PlaceTickPair(tagCntDataPage& page, TickTable table, tagIntarsiaTick first,
                   tagIntarsiaTick second) {
    const std::size_t count = tagCntDataPage::TickCount(table);
    std::size_t end = 0;
    while (end < count && !page.GetTick(table, end).IsEndMark()) {
        ++end;
    }
    // Both entries must fit before the old end mark is overwritten. A pair that fills the table
    // exactly leaves no end mark, so readers must also stop at the table's size.
    if (end + 1 < count) {
        page.SetTick(table, end, first);
        page.SetTick(table, end + 1, second);
        if (end + 2 < count) {
            page.SetTick(table, end + 2, {tagIntarsiaTick::EndMark, tagIntarsiaTick::EndMark});
        }
        return true;
    }
    // Only two neighbouring unused entries will do, because the pair has to stay together. With
    // the end mark at 9 in a table of 10, i runs from 0 to 7 and the mark itself is left alone.
    for (std::size_t i = 0; i + 1 < end; ++i) {
        if (page.GetTick(table, i).IsUnused() && page.GetTick(table, i + 1).IsUnused()) {
            page.SetTick(table, i, first);
            page.SetTick(table, i + 1, second);
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint8_t PageList::PatCode(std::uint16_t patLine, std::size_t needle) const {
    if (patLine == 0 || patLine > m_PatLines.size()) {
        return 0;
    }
    return GetNeedleCode(m_PatLines[patLine - 1], needle);
}

// Only widens the span, so the caller seeds first with a huge value and last with -1 and may call
// it for several lines in turn.
void PageList::GetPlanSpanOfBits(std::uint16_t patLine, std::uint16_t bits, std::int32_t& first,
                                 std::int32_t& last) const {
    if (patLine == 0 || patLine > m_PatLines.size()) {
        return;
    }
    // Each byte of a PAT line packs two needle codes.
    const std::size_t needles = 2 * m_PatLines[patLine - 1].size();
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t code = PatCode(patLine, needle);
        // Bit n of bits selects code n: 0x0006 picks the needles with codes 1 and 2. Code 0 is
        // ignored even if bit 0 is set.
        if (code != 0 && (bits >> code & 1) != 0) {
            first = std::min(first, static_cast<std::int32_t>(needle));
            last = std::max(last, static_cast<std::int32_t>(needle));
        }
    }
}

// Derives a start and an end needle for each carrier that has no entry yet, from the needles its
// system selects on either bed. Existing entries win, so running it again does not add a second
// pair for a carrier already placed.
void PageList::CompleteNeedlePositions() {
    if (m_CurPage.GetWord(CntWord::TickFlag) != kTicksByNeedlePosition ||
        !m_state.IsOptionSet(OptionCompileFinal)) {
        return;
    }
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        const std::uint32_t mask = m_CurPage.GetYarnMask(system);
        for (int carrier = 1; carrier <= 32; ++carrier) {
            if ((mask >> (carrier - 1) & 1) == 0 || HasNeedlePositions(system, carrier)) {
                continue;
            }
            std::int32_t left = std::numeric_limits<std::int32_t>::max();
            std::int32_t right = -1;
            // Both beds feed one span, so the carrier's path covers the outermost selected needle
            // of either.
            for (const bool front : {true, false}) {
                const auto bits =
                    static_cast<std::uint16_t>(m_CurPage.GetSelectWord(system, front, 1) |
                                               m_CurPage.GetSelectWord(system, front, 0));
                GetPlanSpanOfBits(m_CurPage.GetPatLine(system, front), bits, left, right);
            }
            // The seeds are still in place when no needle was selected, and such a carrier gets no
            // entry.
            if (left > right) {
                continue;
            }
            // System in the high byte, carrier in the low one, both from 0: system 2 with carrier
            // 3 gives 0x0102. HasNeedlePositions builds the same code, so the two must change
            // together.
            const auto code = static_cast<std::uint16_t>((system - 1) << 8 | (carrier - 1));
            // Odd pages run from left to right and even ones back, so a span of needles 10 to 50
            // starts at 10 on an odd page and at 50 on an even one.
            const auto start = static_cast<std::uint16_t>(IsOddPage() ? left : right);
            const auto end = static_cast<std::uint16_t>(IsOddPage() ? right : left);
            const tagIntarsiaTick first{static_cast<std::uint16_t>(kUsedTick | kFirstOfPair | code),
                                        start};
            const tagIntarsiaTick second{static_cast<std::uint16_t>(kUsedTick | code), end};
            if (!PlaceTickPair(m_CurPage, TickTable::First, first, second)) {
                PlaceTickPair(m_CurPage, TickTable::Second, first, second);
            }
        }
    }
}

// A used entry of the system and carrier; one marked as no pair (bit 13)
// does not count.
bool PageList::HasNeedlePositions(int system, int carrier) const {
    const auto code = static_cast<std::uint16_t>(kUsedTick | (system - 1) << 8 | (carrier - 1));
    for (const TickTable table : {TickTable::First, TickTable::Second}) {
        for (std::size_t i = 0; i < tagCntDataPage::TickCount(table); ++i) {
            const tagIntarsiaTick tick = m_CurPage.GetTick(table, i);
            if (tick.IsEndMark()) {
                break;
            }
            // Masking out the first-of-pair bit lets either half of a pair match; any other extra
            // bit makes the comparison fail.
            if ((tick.Code & ~kFirstOfPair) == code) {
                return true;
            }
        }
    }
    return false;
}

// A fixed system changes places with system 1; without one an odd page
// runs its systems in reverse.
void PageList::OrderSystems() {
    // Fixed system 1 already stands in its place, so neither branch below moves anything for it.
    const int fixed = GetPageFixedSystem();
    m_CurPage.SetWord(CntWord::FixedSystem, static_cast<std::uint16_t>(fixed));
    if (fixed >= 2) {
        SwapPageSystems(m_CurPage, 1, fixed);
    } else if (fixed == 0 && IsOddPage()) {
        const int systems = m_state.SystemCount();
        // Swaps from the outside in and stops at the middle: four systems exchange 1 with 4 and 2
        // with 3, while three exchange 1 with 3 and leave 2.
        for (int system = 1; system < systems + 1 - system; ++system) {
            SwapPageSystems(m_CurPage, system, systems + 1 - system);
        }
    }
}

void PageList::UpdateCarrierMasks() {
    const std::uint32_t carriers = CarriersOf(m_CurPage);
    const std::uint32_t out = m_CurPage.GetDword(CntWord::CarriersOutDword);
    if (m_state.m_pMachineInfo->cntMarks != 0 && m_state.m_pMachineInfo->cntMachineValue8 != 0) {
        // Removal comes last, so a carrier both used and taken out on this page ends as out. With
        // 0011 in, 0100 used and 0001 out, the mask becomes 0110.
        m_nCarrierMask = (m_nCarrierMask | carriers) & ~out;
        if (out != 0) {
            m_nCarrierOut = 255;
        }
    }
    ResetUsedSystemMarks();
    m_nCarriersStillIn = (m_nCarriersStillIn | carriers) & ~out;
    m_nYarnsSeen |= carriers;
    // This flag and the next are latches: once a page has changed them, later pages cannot change
    // them back here.
    m_bSystemFlagsUsed = m_bSystemFlagsUsed || HasSystemMarks(m_CurPage);
    m_bNoCarrierOutYet = m_bNoCarrierOutYet && out == 0;
}

// An economy repeat block repeats its pages: none of them may take a
// carrier out or mark systems.
void PageList::CheckEconomyPage() const {
    const bool inBlock = Econ1StartPage != 0 || Econ2StartPage != 0;
    if (inBlock && m_state.m_pMachineInfo->cntMarks != 0 &&
        (m_CurPage.GetDword(CntWord::CarriersOutDword) != 0 || HasSystemMarks(m_CurPage))) {
        throw CCompileException(kErrorEconomy, {m_state.CurrentUserRow()});
    }
}

// Starting from 2, the first call only counts down, the second marks its page, and at 0 later
// calls do nothing.
void PageList::MarkSecondPage() {
    if (m_nSecondPageCountdown == 0) {
        return;
    }
    if (m_nSecondPageCountdown == 1) {
        m_CurPage.SetWord(CntWord::SecondPage, 1);
    }
    --m_nSecondPageCountdown;
}

// A comb action waits for the first even page that reaches its row.
void PageList::MarkCombAction() {
    // State 1 means an action is still pending. Moving to 2 below ends the search, so later pages
    // are not marked while the state stays there.
    if (m_state.m_nCombState != 1) {
        return;
    }
    // Written before the rows are searched, so pages that are still waiting carry it as well as
    // the page that reaches the row.
    m_CurPage.SetWord(CntWord::PackageWords + 1, 1);
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system);
        if (!row || m_state.GetFuncLineAt(funcline::kCombAction, *row) != 1) {
            continue;
        }
        // An odd page that reaches the row is an error; the action is not put off to the next
        // page.
        if (IsOddPage()) {
            throw CCompileException(kErrorComb, {*row + 1});
        }
        m_state.m_nCombState = 2;
        m_CurPage.SetWord(CntWord::PackageWords + 2, kCombPage);
        return;
    }
}

// Looks at the same function-line item as the comb action, but for value 11; one matching system
// is enough for the page.
void PageList::SetPageFlag15() {
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system);
            row && m_state.GetFuncLineAt(funcline::kCombAction, *row) == 11) {
            m_CurPage.SetFlagBit(15, true);
            return;
        }
    }
}

// Fills in code 1 only where the racking code is still 0, so a code set earlier is kept.
void PageList::SetDefaultRackingMode() {
    if (m_state.IsOptionSet(OptionAutoStar) && !m_CurPage.HasActionKind2() &&
        !m_CurPage.HasActionKind3() && !m_CurPage.IsPageEmpty() &&
        m_CurPage.GetWord(CntWord::Overlap) == 0 && m_CurPage.GetRackingCode() == 0) {
        m_CurPage.SetRackingCode(1);
    }
}

// Moves the working systems together at the front (odd pages) or the back
// (even pages), in their order, until one is already in its place.
void PageList::PackSystems() {
    if (m_CurPage.GetWord(CntWord::FixedSystem) != 0) {
        return;
    }
    const std::int32_t packing = (*m_state.m_pParameter)[OptionCntAlign];
    // The page is not in the list yet: with an even count already emitted, it will get an odd
    // number.
    const bool oddNumber = m_Pages.size() % 2 == 0;
    const int systems = m_state.SystemCount();
    if (packing == 1 && oddNumber) {
        int place = 1;
        for (int system = 1; system <= systems; ++system) {
            if (!IsWorkingSystem(m_CurPage, system)) {
                continue;
            }
            // Only the first working system found can meet this test, since after one move place
            // stays behind system. With 2 and 4 working they move to 1 and 2; with 1 and 3 working
            // nothing moves.
            if (system == place) {
                return;
            }
            SwapPageSystems(m_CurPage, place++, system);
        }
    } else if (packing == 2 && !oddNumber) {
        int place = systems;
        for (int system = systems; system >= 1; --system) {
            if (!IsWorkingSystem(m_CurPage, system)) {
                continue;
            }
            // Mirror of the case above: with four systems, 1 and 3 working move to 3 and 4, system
            // 3 first.
            if (system == place) {
                return;
            }
            SwapPageSystems(m_CurPage, place--, system);
        }
    }
}

void PageList::CollectWeaveBits() {
    // Starts from the word as it stands, so bits set by other passes survive.
    std::uint16_t bits = m_CurPage.GetWord(CntWord::SystemBits);
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system);
        if (!row || m_CurPage.GetYarnMask(system) == 0) {
            continue;
        }
        const std::uint8_t weaveMode = m_state.GetFuncLineAt(funcline::kWeaveMode, *row);
        // Mode 91 takes its bits from the page's own system entry, while mode 101 with 142 takes
        // them from the function line of the row.
        if (weaveMode == 91) {
            bits |= m_CurPage.GetSystemAuxE(system);
        } else if (weaveMode == 101 && m_state.GetFuncLineAt(funcline::kWeaveMode2, *row) == 142) {
            bits |= m_state.GetFuncLineAt(funcline::kWeaveValue, *row);
        }
    }
    m_CurPage.SetWord(CntWord::SystemBits, bits);
}

// A page whose widest knitting row falls well short of the row before.
void PageList::CheckNarrowPage() {
    if (m_nPrevRowWidth <= 0) {
        return;
    }
    std::int32_t widest = 0;
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (IsWorkingSystem(m_CurPage, system) && !m_CurPage.IsSystemActionKind2(system)) {
            // The row can be dereferenced because a working system holds one by definition.
            widest = std::max(widest, GetRowNeedleWidth(*SystemRow(m_CurPage, system)));
        }
    }
    const std::int64_t percent = (*m_state.m_pParameter)[OptionPartKint];
    // Compares by cross-multiplying in 64 bits, which avoids rounding and overflow. At 80 percent
    // and a previous width of 200, a width of 159 sets the bit and 160 does not. A width of 0
    // means nothing was measured and is not narrow.
    if (widest > 0 && std::int64_t{widest} * 100 < percent * m_nPrevRowWidth) {
        m_CurPage.SetWord(CntWord::SystemBits, m_CurPage.GetWord(CntWord::SystemBits) | 4);
    }
}

void PageList::CollectSpanBits() {
    std::uint16_t bits = m_CurPage.GetWord(CntWord::SystemBits);
    for (int system = 1; system <= CntMaxSystems; ++system) {
        if (m_CurPage.GetSystemAuxF(system) != 0) {
            // System 1 sets 16, system 2 sets 32 and so on, which keeps clear of the narrow-page
            // bit 4.
            bits |= static_cast<std::uint16_t>(16 << (system - 1));
        }
    }
    m_CurPage.SetWord(CntWord::SystemBits, bits);
}

void PageList::SetPageKindFlags() {
    m_CurPage.SetFlagBit(2, IsOddPage());
    // An empty page returns here, leaving flags 4 and 5 as they were.
    if (m_CurPage.IsPageEmpty()) {
        m_CurPage.SetFlagBit(3, true);
        return;
    }
    bool onlyTransfers = true;
    bool onlyYarns = true;
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        // Yarn-only systems are skipped, so they neither clear onlyYarns nor stand in the way of
        // onlyTransfers.
        if (!IsWorkingSystem(m_CurPage, system) || m_CurPage.IsSystemYarnOnly(system)) {
            continue;
        }
        onlyYarns = false;
        for (const bool front : {true, false}) {
            onlyTransfers = onlyTransfers && !m_CurPage.IsActionKind1or3(system, front) &&
                            !m_CurPage.HasCamCode(system, front);
        }
    }
    m_CurPage.SetFlagBit(4, m_CurPage.HasActionKind2() && onlyTransfers);
    m_CurPage.SetFlagBit(5, onlyYarns);
}

// In this mode, an action of kind 1 that selects needles in a system without any carrier becomes
// kind 4.
void PageList::MarkNoYarnActions() {
    if ((*m_state.m_pParameter)[OptionFallMode] != 1) {
        return;
    }
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (m_CurPage.GetYarnMask(system) != 0) {
            continue;
        }
        for (const bool front : {true, false}) {
            if (m_CurPage.GetActionKind(system, front) == 1 &&
                m_CurPage.GetSelectWord(system, front, 1) != 0) {
                m_CurPage.SetActionKind(system, front, 4);
            }
        }
    }
}

// A page with content stores its words and an empty one takes the last stored; empty pages before
// the first such page get the initial 0x80, 0, 0.
void PageList::KeepRackingWords() {
    for (std::size_t i = 0; i < m_savedRacking.size(); ++i) {
        if (m_CurPage.IsPageEmpty()) {
            m_CurPage.SetWord(CntWord::Racking + i, m_savedRacking[i]);
        } else {
            m_savedRacking[i] = m_CurPage.GetWord(CntWord::Racking + i);
        }
    }
}

}  // namespace compile
