// Completing the current page from the function lines of the rows its
// systems hold: carriers out and system marks, densities, racking, machine
// values, stitch scopes and carrier stops. The ordering, flag and append
// steps follow in PageEmissionOrder.cpp.

#include "compiler/core/PageList.h"
#include "compiler/core/RowActionTracker.h"
#include "compiler/core/StitchScopeFit.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>
#include <cstdlib>

namespace compile {
namespace {

constexpr std::uint16_t kCam1Density = 20;
constexpr std::uint16_t kMaxStitchItem = 16;
constexpr std::uint8_t kAllCarriersStop = 9;
constexpr std::uint8_t kAllCarriersStop2 = 99;

// Systems are numbered from 1, arrays from 0; the caller must not pass 0.
std::size_t SystemIndex(int system) {
    return static_cast<std::size_t>(system - 1);
}

bool IsSystemNumber(int value) {
    return value >= 1 && value <= CntMaxSystems;
}

// The systems a function-line 17 value names, bit v - 1 for system v: one
// digit 1-4, or above 10 two digits. With `pairRule` the units count only
// when they lie in the other pair of systems (1-2, 3-4) than the tens.
unsigned SystemsOfValue(std::uint8_t value, bool pairRule) {
    if (IsSystemNumber(value)) {
        return 1u << (value - 1);
    }
    if (value <= 10) {
        return 0;
    }
    const int tens = value / 10;
    const int units = value % 10;
    unsigned systems = IsSystemNumber(tens) ? 1u << (tens - 1) : 0;
    // With the pair rule 13 gives systems 1 and 3, bits 0101, but 12 gives only system 1, as both
    // digits lie in the first pair; without the rule 12 gives both. The tens need not name a
    // system for the units to count.
    if (IsSystemNumber(units) && (!pairRule || (tens - 1) / 2 != (units - 1) / 2)) {
        systems |= 1u << (units - 1);
    }
    return systems;
}

// Word 36 holds two bits per system: the first (`second` false) at 2(s-1).
std::uint16_t PairBitsOf(unsigned systems, bool second) {
    std::uint16_t bits = 0;
    for (int system = 1; system <= CntMaxSystems; ++system) {
        if ((systems & (1u << (system - 1))) != 0) {
            // Systems 1 and 3 give 0x11 as first bits and 0x22 as second bits, so the two marks
            // can share the word without overlapping.
            bits |= static_cast<std::uint16_t>(1u << (2 * (system - 1) + (second ? 1 : 0)));
        }
    }
    return bits;
}

// The sign of `total` picks between the 0xC0 and the 0x80 words, and modes 1, 2 and 3 add 1, 2 and
// 4. The distance itself is not in this word; SetRacking stores it apart.
std::uint16_t RackingWordOf(int total, int direction, std::uint16_t mode) {
    if (total < 0) {
        switch (mode) {
            case 1:
                return 0xC1;
            case 2:
                return 0xC2;
            case 3:
                return 0xC4;
            default:
                return 0xC0;
        }
    }
    switch (mode) {
        case 1:
            // A total of 0 has no sign, so in mode 1 the direction item decides: direction 1 gives
            // 0xC1, as a negative total would.
            return total == 0 && direction == 1 ? 0xC1 : 0x81;
        case 2:
            return 0x82;
        case 3:
            return 0x84;
        default:
            return 0x80;
    }
}

bool HasActionKind1(const tagCntDataPage& page) {
    for (int system = 1; system <= CntMaxSystems; ++system) {
        for (const bool front : {true, false}) {
            if (page.GetActionKind(system, front) == 1) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Turns the rows and plans of the current page into its finished words; the steps build on each
// other, so their order matters. False means a final call found no front PAT line waiting: the
// page is left uncompleted and the page appended last is marked as the end instead.
bool PageList::CompletePage(bool final) {
    if (final) {
        bool pending = false;
        for (int system = 1; system <= m_state.SystemCount(); ++system) {
            pending = pending || m_CurPage.GetPatLine(system, true) != 0;
        }
        if (!pending) {
            MarkLastPageOfPart();
            return false;
        }
        m_CurPage.SetWord(CntWord::LastPage, 1);
    }
    // MarkCarriersOut and PlaceSystemMarks add bits to what these words hold, so leftovers from
    // before must be cleared first.
    m_CurPage.SetDword(CntWord::CarriersInDword, 0);
    m_CurPage.SetDword(CntWord::CarriersOutDword, 0);
    for (const std::size_t word :
         {CntWord::SystemMarks, CntWord::SystemMarks2, CntWord::SystemMarks3}) {
        m_CurPage.SetWord(word, 0);
    }
    if (m_CurPage.GetWord(CntWord::AllSystemsRowMark) == 0) {
        // From the last system down, so where two systems hold one row, the higher numbered one
        // gets the first chance to place that row's marks.
        for (int system = m_state.SystemCount(); system >= 1; --system) {
            MarkCarriersOut(system);
        }
    }
    // Held back until the rows are checked below; the call also sets the page's stitch item.
    const std::array<std::uint16_t, CntMaxSystems> densities = ReadDensities();
    SetRacking();
    SetMachineValues();
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (SystemRow(m_CurPage, system)) {
            m_CurPage.SetDensityNo(system, true, densities[SystemIndex(system)]);
            m_CurPage.SetDensityNo(system, false, densities[SystemIndex(system)]);
        }
    }
    // Reads the densities just set as its default values, so it cannot move above the loop.
    // SetCam1Densities then overrides its result where a cam code asks for it.
    FitStitchScopes();
    SetCam1Densities();
    SetSystemItems();
    StopCarriers();
    CopyCarrierRecordsToPage();
    CompleteNeedlePositions();
    OrderSystems();
    UpdateCarrierMasks();
    CheckEconomyPage();
    MarkSecondPage();
    MarkCombAction();
    SetPageFlag15();
    SetDefaultRackingMode();
    PackSystems();
    CollectWeaveBits();
    CheckNarrowPage();
    CollectSpanBits();
    SetPageKindFlags();
    MarkNoYarnActions();
    return true;
}

// Defaults go in before the page is copied to the list, and the next page starts only after that,
// since starting it clears the current one. The three zeros mean no package words and a reset of
// the carrier records.
void PageList::AppendPage() {
    KeepRackingWords();
    m_CurPage.ApplyDefaults(m_state.SystemCount());
    CheckPackageRockingNeedle(m_CurPage, 0, 0, 0);
    StartNextPage();
    ++m_nPageNo;
}

void PageList::MarkLastPageOfPart() {
    if (!m_Pages.empty()) {
        m_Pages.back().SetWord(CntWord::LastPage, 1);
        // The page got its check sum when it was appended, so a word changed now needs a new one.
        m_Pages.back().UpdateCheckSum();
    }
}

void PageList::MarkCarriersOut(int system) {
    const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system);
    // Leaving here also leaves the row's marks armed, so another system that holds the row and has
    // a front PAT line can still place them.
    if (!row || m_CurPage.GetPatLine(system, true) == 0) {
        return;
    }
    std::uint32_t out = m_CurPage.GetDword(CntWord::CarriersOutDword);
    const std::uint32_t lastItem = m_state.IsOptionSet(OptionBrevane) ? 6 : 5;
    for (std::uint32_t item = 3; item <= lastItem; ++item) {
        const std::uint8_t carrier =
            m_yarns.GetColorYarnNo(m_state.GetFuncLineAt(funcline::ItemOf(17, item), *row));
        // Carriers count from 1 and 0 is none, so carrier 3 is bit 2. One that this system does
        // not use is not taken out here.
        if (carrier != 0 && (m_CurPage.GetYarnMask(system) >> (carrier - 1) & 1) != 0) {
            out |= 1u << (carrier - 1);
        }
    }
    m_CurPage.SetDword(CntWord::CarriersOutDword, out);
    PlaceSystemMarks(system, *row);
}

// Each of the two marks of a row is placed by the first system of that row
// that gives it a system, and not again until the driver arms it anew.
void PageList::PlaceSystemMarks(int system, std::uint32_t row) {
    if (row >= m_rowMarksArmed.size()) {
        return;
    }
    // A reference, so that a mark cleared here stays cleared for the other systems and for later
    // pages of the row.
    std::uint8_t& armed = m_rowMarksArmed[row];
    const std::uint16_t auxD = m_CurPage.GetSystemAuxD(system);
    std::uint16_t marks = m_CurPage.GetWord(CntWord::SystemMarks);
    std::uint16_t marks2 = m_CurPage.GetWord(CntWord::SystemMarks2);
    // Bit 0 of this word keeps the system from placing the first mark, bit 1 from placing the
    // second; the mark then stays armed for another system.
    if ((armed & RowMarksOfItems1And6) != 0 && (auxD & 1) == 0) {
        const std::uint8_t a = m_state.GetFuncLineAt(funcline::kTakeOutSide, row);
        const std::uint8_t b = m_state.GetFuncLineAt(funcline::kCarrierOut4, row);
        const unsigned first = SystemsOfValue(a, true);
        // With the option one value serves both words. The first word takes two bits a system and
        // the second word one: system 3 is bit 4 in `marks` but bit 2 in `marks2`.
        const unsigned second = SystemsOfValue(m_state.IsOptionSet(OptionBrevane) ? a : b, true);
        marks |= PairBitsOf(first, false);
        marks2 |= static_cast<std::uint16_t>(second);
        if ((first | second) != 0) {
            armed &= static_cast<std::uint8_t>(~RowMarksOfItems1And6);
        }
    }
    if ((armed & RowMarksOfItem2) != 0 && (auxD & 2) == 0) {
        // No pair rule here: 12 names systems 1 and 2, whose second bits are 1 and 3, together
        // 0x0A.
        const unsigned systems =
            SystemsOfValue(m_state.GetFuncLineAt(funcline::kExpansion, row), false);
        marks |= PairBitsOf(systems, true);
        if (systems != 0) {
            armed &= static_cast<std::uint8_t>(~RowMarksOfItem2);
        }
    }
    m_CurPage.SetWord(CntWord::SystemMarks, marks);
    m_CurPage.SetWord(CntWord::SystemMarks2, marks2);
}

// Also the largest stitch item of the rows, into word 141.
std::array<std::uint16_t, CntMaxSystems> PageList::ReadDensities() {
    // A system without a row keeps 0 here, and CompletePage does not write it to the page.
    std::array<std::uint16_t, CntMaxSystems> densities{};
    std::uint16_t stitchItem = 0;
    for (int system = m_state.SystemCount(); system >= 1; --system) {
        if (const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system)) {
            const std::uint32_t item = m_CurPage.IsSystemActionKind2(system) ? 2 : 1;
            densities[SystemIndex(system)] = m_state.GetFuncLineAt(funcline::ItemOf(7, item), *row);
            stitchItem = std::max<std::uint16_t>(
                stitchItem, m_state.GetFuncLineAt(funcline::kDensitySegments, *row));
        }
    }
    m_CurPage.SetWord(CntWord::StitchItem, std::min(stitchItem, kMaxStitchItem));
    return densities;
}

// One row supplies the racking of the whole page: that of the first system whose row racks
// needles, or, if none does, the last row held. With no row at all the items read as 0.
void PageList::SetRacking() {
    std::optional<std::uint32_t> rackingRow;
    std::optional<std::uint32_t> lastRow;
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system)) {
            lastRow = row;
            if (!rackingRow && m_state.GetRackingNeedlesAt(*row) != 0) {
                rackingRow = row;
            }
        }
    }
    if (!rackingRow) {
        rackingRow = lastRow;
    }
    std::uint8_t transfer = FuncAtRow(funcline::kSeparateSystems, rackingRow);
    // If the racking row leaves the item at 0, the first nonzero one from another row that racks
    // needles is taken.
    for (int system = 1; system <= m_state.SystemCount() && transfer == 0; ++system) {
        if (const std::optional<std::uint32_t> row = SystemRow(m_CurPage, system);
            row && m_state.GetRackingNeedlesAt(*row) != 0) {
            transfer = m_state.GetFuncLineAt(funcline::kSeparateSystems, *row);
        }
    }
    // One nonzero word in any system is enough. The racking items and the amount then all read as
    // 0, but the base offset of the page still counts in the total, and so does the transfer item
    // read above.
    bool weave = false;
    for (int system = 1; system <= CntMaxSystems; ++system) {
        weave = weave || m_CurPage.GetSystemAuxB(system) != 0;
    }
    const auto itemOf = [&](funcline::ItemId item) -> std::uint8_t {
        return weave ? 0 : FuncAtRow(item, rackingRow);
    };
    const int direction = itemOf(funcline::kRackingDirection);
    const int amount = weave || !rackingRow ? 0 : m_state.GetRackingNeedlesAt(*rackingRow);
    std::uint16_t mode = itemOf(funcline::kRackingFraction);

    // Direction 1 counts as negative. Amount 3 in direction 1 with an offset of 1 gives -2, stored
    // as amount 2 and, in mode 0, racking word 0xC0.
    const int total =
        (direction == 1 ? -amount : amount) + RowActionTracker::RackingBaseOffset(m_CurPage);
    const bool transferPage = m_CurPage.HasActionKind2() || m_CurPage.HasActionKind3();
    // A page with action kind 2 or 3 does not keep mode 1. This must be settled before the mode
    // and racking words are written, as both use it.
    if (mode == 1) {
        if (transferPage) {
            mode = 0;
        } else {
            m_bRackingMode1 = true;
        }
    }
    m_CurPage.SetWord(CntWord::RackingAmount, static_cast<std::uint16_t>(std::abs(total)));
    m_CurPage.SetWord(CntWord::RackingMode, mode);
    m_CurPage.SetWord(CntWord::RackingItem4, itemOf(funcline::kRackingOffset));
    m_CurPage.SetWord(CntWord::RackingItem5, itemOf(funcline::kRackingSpeed));
    m_CurPage.SetWord(CntWord::Racking, RackingWordOf(total, direction, mode));
    // On other pages the flag is left as it was, not cleared.
    if (transferPage) {
        m_CurPage.SetWord(CntWord::TransferFlag, transfer != 0 ? 1 : 0);
    }
}

// From the first system that holds a row and carries a yarn, else system 1.
void PageList::SetMachineValues() {
    // May stay empty if system 1 holds no row and no system with a row has a yarn; the values then
    // read as 0.
    std::optional<std::uint32_t> row = SystemRow(m_CurPage, 1);
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        const std::optional<std::uint32_t> held = SystemRow(m_CurPage, system);
        if (held && m_CurPage.GetYarnMask(system) != 0) {
            row = held;
            break;
        }
    }
    const bool pureTransfer = !HasActionKind1(m_CurPage) && m_CurPage.HasActionKind2();
    const std::uint32_t valueItem = pureTransfer ? 2 : 1;
    m_CurPage.SetWord(CntWord::MachineValue78, FuncAtRow(funcline::kMainRoller, row));
    m_CurPage.SetWord(CntWord::MachineValue79, FuncAtRow(funcline::kSubRoller, row));
    m_CurPage.SetWord(CntWord::MachineValue69, FuncAtRow(funcline::ItemOf(9, valueItem), row));
    m_CurPage.SetWord(CntWord::MachineValue71, FuncAtRow(funcline::ItemOf(10, valueItem), row));
    m_CurPage.SetWord(CntWord::MachineValue72, FuncAtRow(funcline::ItemOf(11, valueItem), row));
    m_CurPage.SetWord(CntWord::MachineValue73, FuncAtRow(funcline::ItemOf(12, valueItem), row));
    m_CurPage.SetWord(CntWord::MachineValue74, 0);
    m_CurPage.SetWord(CntWord::MachineValue75, 0);
    m_CurPage.SetWord(CntWord::MachineValue70,
                      row ? m_state.GetFuncLineRaw(funcline::kPageGroup, *row) : 0);
    // At least 1, also when there is no row to read.
    m_CurPage.SetWord(CntWord::MachineValue84,
                      std::max<std::uint16_t>(1, FuncAtRow(funcline::kKnittingSpeed, row)));
}

void PageList::FitStitchScopes() {
    // A page without a scope of its own keeps its densities: every range
    // below comes from one.
    if (m_CurPage.StitchScope().CountUsed() == 0) {
        return;
    }
    const bool evenPage = !IsOddPage();
    tagStitchScopeBlock group;
    bool anyRanges = false;
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        const auto key = static_cast<std::uint16_t>(system);
        const std::uint16_t defaultValue = m_CurPage.GetDensityNo(system, true);
        tagStitchScopeBlock own;
        own.MergeFrom(m_CurPage.StitchScope(), key, defaultValue);
        std::vector<tagScopeRange> ranges;
        for (std::size_t i = 0; const std::optional<tagStitchScope> range = own.GetNth(key, i);
             ++i) {
            // A range may be held with its ends either way round, so 40 to 12 becomes 12 to 40
            // before the ranges are sorted by their start.
            ranges.push_back({.from = std::min(range->from, range->to),
                              .to = std::max(range->from, range->to),
                              .value = range->value});
        }
        if (ranges.empty()) {
            continue;
        }
        anyRanges = true;
        std::ranges::sort(ranges, {}, &tagScopeRange::from);
        const int first = m_CurPage.GetSystemAuxG(system);
        // A first needle of 0 means no needles, and -1 as the last makes the span empty.
        const int last = first == 0 ? -1 : m_CurPage.GetSystemAuxH(system);
        for (const tagScopeRange& range :
             FitScopeRanges(ranges, first, last, defaultValue,
                            (*m_state.m_pParameter)[OptionStitchScope], evenPage)) {
            group.Add(key, static_cast<std::uint16_t>(range.from),
                      static_cast<std::uint16_t>(range.to), range.value);
        }
    }
    // Without a range in any system no group is stored, and the page keeps its group word and
    // densities.
    if (!anyRanges) {
        return;
    }
    group.SortAll(evenPage);
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        const auto key = static_cast<std::uint16_t>(system);
        // A system that got no range keeps the density CompletePage gave it.
        if (group.CountKey(key) != 0) {
            m_CurPage.SetDensityNo(system, true, group.GetValue(key));
            m_CurPage.SetDensityNo(system, false, group.GetValue(key));
        }
    }
    m_scopeGroups.push_back(group);
    // The size after adding is the group's number from 1, which leaves 0 for no group;
    // SwapPageSystems subtracts the 1 again.
    m_CurPage.SetWord(CntWord::ScopeGroup, static_cast<std::uint16_t>(m_scopeGroups.size()));
}

void PageList::SetCam1Densities() {
    bool found = false;
    for (int system = m_state.SystemCount(); system >= 1; --system) {
        if (m_CurPage.GetSystemAuxC(system) == 0 || !SystemRow(m_CurPage, system)) {
            continue;
        }
        for (const bool front : {true, false}) {
            // Each bed is tested on its own, so one bed may take the fixed density while the other
            // keeps the value of its row or scope.
            if (m_CurPage.GetCamCode(system, front) == 1) {
                m_CurPage.SetDensityNo(system, front, kCam1Density);
                found = true;
            }
        }
    }
    if (found && m_state.IsOptionSet(OptionJacquardLycar)) {
        // Counts on these words lying next to each other, and overwrites what SetMachineValues put
        // there, so it must run after it.
        for (std::size_t word = CntWord::MachineValue69; word <= CntWord::MachineValue75; ++word) {
            m_CurPage.SetWord(word, kCam1Density);
        }
    }
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        // Done last, so that a system with no front PAT line ends with density 0 on both beds,
        // whatever was set before.
        if (m_CurPage.GetPatLine(system, true) == 0) {
            m_CurPage.SetDensityNo(system, true, 0);
            m_CurPage.SetDensityNo(system, false, 0);
        }
    }
}

void PageList::SetSystemItems() {
    std::uint16_t firstItem = 0;
    bool transferSystems = false;
    bool otherSystems = false;
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (!IsWorkingSystem(m_CurPage, system)) {
            continue;
        }
        const std::uint32_t row = *SystemRow(m_CurPage, system);
        const bool transfer = m_CurPage.IsSystemActionKind2(system);
        (transfer ? transferSystems : otherSystems) = true;
        // The first nonzero value in system order counts for the page; later ones are not looked
        // at.
        if (firstItem == 0) {
            firstItem = m_state.GetFuncLineAt(funcline::kBackingValue, row);
        }
        m_CurPage.SetSystemFlag(
            system, m_state.GetFuncLineAt(funcline::ItemOf(18, transfer ? 4 : 3), row) != 0);
        // The change of kind below is only for systems that carry a yarn and have no cam code on
        // either bed.
        if (m_CurPage.GetYarnMask(system) == 0 || m_CurPage.GetCamCode(system, true) != 0 ||
            m_CurPage.GetCamCode(system, false) != 0) {
            continue;
        }
        const std::uint8_t line5 = m_state.GetFuncLineAt(funcline::kKnitCode, row);
        for (const bool front : {true, false}) {
            // Value 11 turns the front bed from kind 1 to kind 5 and 12 the other bed, so a row
            // changes at most one of them, and only where the bed has a selection word.
            if (m_CurPage.GetSelectWord(system, front, 1) != 0 &&
                m_CurPage.GetActionKind(system, front) == 1 && line5 == (front ? 11 : 12)) {
                m_CurPage.SetActionKind(system, front, 5);
            }
        }
    }
    m_CurPage.SetWord(CntWord::FirstSystemItem, firstItem);
    if (!m_state.IsOptionSet(OptionSinkEnableTransition) || !transferSystems || !otherSystems) {
        return;
    }
    // On a page that mixes both sorts of system, the flags the first loop gave to those not of
    // action kind 2 are taken back. That needs the whole page to have been seen, hence a second
    // loop.
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (IsWorkingSystem(m_CurPage, system) && !m_CurPage.IsSystemActionKind2(system)) {
            m_CurPage.SetSystemFlag(system, false);
        }
    }
}

void PageList::StopCarriers() {
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (!IsWorkingSystem(m_CurPage, system)) {
            continue;
        }
        const std::uint32_t row = *SystemRow(m_CurPage, system);
        for (std::uint32_t item = 4; item <= 7; ++item) {
            if (StopCarriersOfItem(system, row,
                                   m_state.GetFuncLineAt(funcline::ItemOf(16, item), row))) {
                break;
            }
        }
        const bool transfer = m_CurPage.IsSystemActionKind2(system);
        m_CurPage.SetSystemWord236(system,
                                   m_state.GetFuncLineRaw(funcline::kMicroSystemValue, row));
        m_CurPage.SetSystemWord240(
            system, m_state.GetFuncLineAt(funcline::ItemOf(18, transfer ? 2 : 1), row));
    }
}

// True when the item stopped the system's own carriers and ends the items.
bool PageList::StopCarriersOfItem(int system, std::uint32_t row, std::uint8_t value) {
    if (value == kAllCarriersStop || value == kAllCarriersStop2) {
        const std::uint32_t mask = m_CurPage.GetYarnMask(system);
        // Walks all 32 bits of the mask; StopCarrier itself turns away numbers above CntCarriers.
        for (int carrier = 1; carrier <= 32; ++carrier) {
            if ((mask >> (carrier - 1) & 1) != 0) {
                StopCarrier(row, carrier);
            }
        }
        // A system without yarns has stopped nothing, so its remaining items are still read.
        return mask != 0;
    }
    const std::uint8_t carrier = m_yarns.GetColorYarnNo(value);
    if (carrier == 0 || !m_CurPage.IsSystemActionKind2(system)) {
        return false;
    }
    // True for a carrier whose table entry is 1 on an odd page, and for one with another entry on
    // an even page; in the other two cases nothing is stopped.
    const bool onLeadingSide = (m_yarns.m_yarnTable[carrier - 1] == 1) == IsOddPage();
    if (onLeadingSide) {
        StopCarrier(row, carrier);
    }
    return false;
}

// Only a carrier whose travel has an end, once a row.
void PageList::StopCarrier(std::uint32_t row, int carrier) {
    // The number is tested first, as it guards the array access after it. NoNeedle as the end
    // means the carrier has no travel to stop.
    if (carrier > CntCarriers ||
        m_carrierRecords[static_cast<std::size_t>(carrier - 1)].endNeedle ==
            tagCarrierPair::NoNeedle) {
        return;
    }
    // Grown as rows come; a new row holds 0, no carrier stopped yet.
    if (m_rowStoppedCarriers.size() <= row) {
        m_rowStoppedCarriers.resize(std::size_t{row} + 1);
    }
    const std::uint32_t bit = 1u << (carrier - 1);
    // The bits are kept by row and not by page, so a carrier named by several items or systems, or
    // again on a later page of the row, is marked only the first time.
    if ((m_rowStoppedCarriers[row] & bit) == 0) {
        m_rowStoppedCarriers[row] |= bit;
        m_CurPage.MarkYarnUsed(carrier);
    }
}

}  // namespace compile
