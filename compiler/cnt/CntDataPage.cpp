/*
 * Reads and writes the fields of a page by system and bed, and answers questions about what its
 * systems do. Each field access works out a word or dword number and goes through GetWord, SetWord
 * or their dword forms, so bounds and byte order are handled there; IsSystemEmpty alone loads most
 * of its words straight from the image. On top of these accessors stand the steps that change
 * several fields at once: filling defaults, dropping idle action kinds and exchanging two systems.
 * UpdateCheckSum covers the image as it stands, so it has to follow the last change to it.
 */
#include "compiler/cnt/CntDataPage.h"

#include "cntformat/CntRecords.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace compile {

namespace {

using CntLayout::ActionKinds;
using CntLayout::CamCodes;
using CntLayout::PatLines;
using CntLayout::SelectWords;
using CntLayout::YarnMasks;

// Per bed slot.
constexpr std::size_t Densities = 55;
// Eight words, 130 to 137, which end right before the SystemFlags word.
constexpr std::size_t BedWords = 130;

// Per system: the word of system s is the base + s.
constexpr std::size_t RowNumbers = 79;
// As systems count from 1, a base is one below the first word used: Word236 covers words 237 to
// 240, and Word240 goes on with 241 to 244.
constexpr std::size_t Word236 = 236;
constexpr std::size_t Word240 = 240;
constexpr std::size_t Word249 = 249;
// From here on the words lie behind the image, on the compile side. AuxA starts at word 291, as
// 290 is FollowUpCode, and AuxF ends at 319, the last side word.
constexpr std::size_t AuxA = 290;
constexpr std::size_t AuxB = 294;
constexpr std::size_t AuxC = 298;
constexpr std::size_t SourceRows = 302;
// The base skips from 302 to 307 because SourceRows takes words 303 to 306 and word 307 is
// AllSystemsRowMark.
constexpr std::size_t AuxD = 307;
constexpr std::size_t AuxE = 311;
constexpr std::size_t AuxF = 315;
// AuxG and AuxH fill words 482 to 489 and so end with the last tail word.
constexpr std::size_t AuxG = 481;
constexpr std::size_t AuxH = 485;
// SwapSystems walks this list, so a new per-system word field has to be added here or its values
// stay with the old system number.
constexpr std::array<std::size_t, 13> SystemWordBases = {
    RowNumbers, Word236, Word240, Word249, AuxA, AuxB, AuxC,
    SourceRows, AuxD,    AuxE,    AuxF,    AuxG, AuxH};

constexpr std::size_t SystemFlags = 138;  // bit s-1
constexpr std::size_t PageFlags = 143;
// System 1 has bit 4 and system 4 bit 7; the other bits of the word do not belong to a system.
constexpr int SystemBitsShift = 3;  // word 145 bit s+3
// Entries take two words each: the 20 of the first table fill words 85 to 124, right up to
// PackageWords, and the 12 of the second fill 146 to 169.
constexpr std::size_t FirstTicks = 85;
constexpr std::size_t SecondTicks = 146;
// The words that ApplyDefaults raises from 0 to 1.
constexpr std::array<std::size_t, 10> DefaultWords = {
    CntWord::MachineValue69, CntWord::MachineValue70, CntWord::MachineValue71,
    CntWord::MachineValue72, CntWord::MachineValue73, CntWord::MachineValue74,
    CntWord::MachineValue75, CntWord::MachineValue78, CntWord::MachineValue79,
    CntWord::MachineValue84};

// Reads 0 and is not written.
constexpr std::size_t NoWord = std::numeric_limits<std::size_t>::max();

// A selection word with this bit alone selects no needle, yet it is not 0. The tests below differ
// in whether they let it pass, so compare with care.
constexpr std::uint16_t SelectEmptyBit = 0x8000;
constexpr std::uint16_t TickSystemBits = 0x0300;

// The range check matters because base + 0 or base + 5 would be a word of some other field. NoWord
// lies beyond each numbered range, so GetWord gives 0 for it and SetWord does nothing.
std::size_t systemWord(std::size_t base, int system) {
    return IsCntSystem(system) ? base + static_cast<std::size_t>(system) : NoWord;
}

// The bit must be 0 to 15. The casts bring the result back to 16 bits after the integer promotion
// of the operators.
std::uint16_t withBit(std::uint16_t word, int bit, bool set) {
    const auto mask = static_cast<std::uint16_t>(1U << bit);
    return static_cast<std::uint16_t>(set ? word | mask : word & ~mask);
}

bool testBit(std::uint16_t word, int bit) {
    return ((word >> bit) & 1U) != 0;
}

// `system` with a and b exchanged.
int swappedSystem(int system, int a, int b) {
    if (system == a) {
        return b;
    }
    return system == b ? a : system;
}

}  // namespace

// Fills the image only; the side and tail words, the carriers and the stitch scope start from
// their defaults. The fixed extent of the span guarantees that the source has exactly the size of
// the image.
tagCntDataPage::tagCntDataPage(std::span<const std::uint8_t, CntPageBytes> image) {
    std::copy(image.begin(), image.end(), m_image.begin());
}

// --- Words -------------------------------------------------------------------

// --- Per system and bed ------------------------------------------------------

void tagCntDataPage::SetPatLine(int system, bool front, std::uint16_t line) {
    // The per-bed fields have no check of their own: a system outside 1-4 gets slot 0, which is
    // also the back bed of system 1, so callers keep the number in range.
    SetWord(CntLayout::BedWord(PatLines, system, front), line);
}

void tagCntDataPage::SetSelectWord(int system, bool front, int selector, std::uint16_t bits) {
    SetWord(CntLayout::SelectWord(system, front, selector), bits);
}

void tagCntDataPage::OrSelectWord(int system, bool front, int selector, std::uint16_t bits) {
    const std::size_t word = CntLayout::SelectWord(system, front, selector);
    SetWord(word, static_cast<std::uint16_t>(GetWord(word) | bits));
}

void tagCntDataPage::SetYarnMask(int system, std::uint32_t mask) {
    // The check comes first because system - 1 would wrap for system 0 and reach the dword before
    // the masks for it after the addition.
    if (IsCntSystem(system)) {
        SetDword(YarnMasks + static_cast<std::size_t>(system - 1), mask);
    }
}

void tagCntDataPage::SetActionKind(int system, bool front, std::uint16_t kind) {
    SetWord(CntLayout::BedWord(ActionKinds, system, front), kind);
}

void tagCntDataPage::SetCamCode(int system, bool front, std::uint16_t code) {
    // To put a 3 in place of a 1, call ClearCamCode first. Each other code overwrites what is
    // there, and a 3 overwrites each code but 1.
    if (code == 3 && GetCamCode(system, front) == 1) {
        return;
    }
    SetWord(CntLayout::BedWord(CamCodes, system, front), code);
}

void tagCntDataPage::ClearCamCode(int system, bool front) {
    SetWord(CntLayout::BedWord(CamCodes, system, front), 0);
}

std::uint16_t tagCntDataPage::GetDensityNo(int system, bool front) const {
    return GetWord(CntLayout::BedWord(Densities, system, front));
}

void tagCntDataPage::SetDensityNo(int system, bool front, std::uint16_t density) {
    SetWord(CntLayout::BedWord(Densities, system, front), density);
}

std::uint16_t tagCntDataPage::GetBedWord(int system, bool front) const {
    return GetWord(CntLayout::BedWord(BedWords, system, front));
}

void tagCntDataPage::SetBedWord(int system, bool front, std::uint16_t value) {
    SetWord(CntLayout::BedWord(BedWords, system, front), value);
}

// --- Per system --------------------------------------------------------------

std::uint16_t tagCntDataPage::GetRowNo(int system, bool plusOne) const {
    // With plusOne, row 12 is stored as 13 and read back as 12. A stored 0 wraps to 0xFFFF on
    // reading, and the same flag has to be used for writing and reading.
    const std::uint16_t stored = GetWord(systemWord(RowNumbers, system));
    return plusOne ? static_cast<std::uint16_t>(stored - 1) : stored;
}

void tagCntDataPage::SetRowNo(int system, std::uint16_t row, bool plusOne) {
    SetWord(systemWord(RowNumbers, system), plusOne ? static_cast<std::uint16_t>(row + 1) : row);
}

std::uint16_t tagCntDataPage::GetSourceRow(int system, bool plusOne) const {
    const std::uint16_t stored = GetWord(systemWord(SourceRows, system));
    return plusOne ? static_cast<std::uint16_t>(stored - 1) : stored;
}

void tagCntDataPage::SetSourceRow(int system, std::uint16_t row, bool plusOne) {
    // Row 0xFFFF with plusOne wraps to a stored 0, the mark for no source row.
    SetWord(systemWord(SourceRows, system), plusOne ? static_cast<std::uint16_t>(row + 1) : row);
}

bool tagCntDataPage::GetSystemFlag(int system) const {
    // System 3, for example, is bit 2 of word 138.
    return IsCntSystem(system) && testBit(GetWord(SystemFlags), system - 1);
}

void tagCntDataPage::SetSystemFlag(int system, bool set) {
    if (IsCntSystem(system)) {
        SetWord(SystemFlags, withBit(GetWord(SystemFlags), system - 1, set));
    }
}

std::uint16_t tagCntDataPage::GetSystemWord236(int system) const {
    return GetWord(systemWord(Word236, system));
}

void tagCntDataPage::SetSystemWord236(int system, std::uint16_t value) {
    SetWord(systemWord(Word236, system), value);
}

std::uint16_t tagCntDataPage::GetSystemWord240(int system) const {
    return GetWord(systemWord(Word240, system));
}

void tagCntDataPage::SetSystemWord240(int system, std::uint16_t value) {
    SetWord(systemWord(Word240, system), value);
}

std::uint16_t tagCntDataPage::GetSystemWord249(int system) const {
    return GetWord(systemWord(Word249, system));
}

void tagCntDataPage::SetSystemWord249(int system, std::uint16_t value) {
    SetWord(systemWord(Word249, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxA(int system) const {
    return GetWord(systemWord(AuxA, system));
}

void tagCntDataPage::SetSystemAuxA(int system, std::uint16_t value) {
    SetWord(systemWord(AuxA, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxB(int system) const {
    return GetWord(systemWord(AuxB, system));
}

void tagCntDataPage::SetSystemAuxB(int system, std::uint16_t value) {
    SetWord(systemWord(AuxB, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxC(int system) const {
    return GetWord(systemWord(AuxC, system));
}

void tagCntDataPage::SetSystemAuxC(int system, std::uint16_t value) {
    SetWord(systemWord(AuxC, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxD(int system) const {
    return GetWord(systemWord(AuxD, system));
}

void tagCntDataPage::SetSystemAuxD(int system, std::uint16_t value) {
    SetWord(systemWord(AuxD, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxE(int system) const {
    return GetWord(systemWord(AuxE, system));
}

void tagCntDataPage::SetSystemAuxE(int system, std::uint16_t value) {
    SetWord(systemWord(AuxE, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxF(int system) const {
    return GetWord(systemWord(AuxF, system));
}

void tagCntDataPage::SetSystemAuxF(int system, std::uint16_t value) {
    SetWord(systemWord(AuxF, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxG(int system) const {
    return GetWord(systemWord(AuxG, system));
}

void tagCntDataPage::SetSystemAuxG(int system, std::uint16_t value) {
    SetWord(systemWord(AuxG, system), value);
}

std::uint16_t tagCntDataPage::GetSystemAuxH(int system) const {
    return GetWord(systemWord(AuxH, system));
}

void tagCntDataPage::SetSystemAuxH(int system, std::uint16_t value) {
    SetWord(systemWord(AuxH, system), value);
}

tagSystemSummary tagCntDataPage::GetSystemSummary(int system) const {
    // One fallback for the whole summary keeps its parts from the same system: GetYarnMask alone
    // would give 0 for a bad number, while the bed words would come from system 1.
    const int s = IsCntSystem(system) ? system : 1;
    const auto bed = [&](bool front) {
        return tagBedSummary{.patLine = GetPatLine(s, front),
                             .actionKind = GetActionKind(s, front),
                             .camCode = GetCamCode(s, front),
                             .select1 = GetSelectWord(s, front, 1),
                             .select0 = GetSelectWord(s, front, 0)};
    };
    return tagSystemSummary{.yarnMask = GetYarnMask(s),
                            .densityFront = GetDensityNo(s, true),
                            .densityBack = GetDensityNo(s, false),
                            .word236 = GetSystemWord236(s),
                            .rowWord = GetRowNo(s, false),
                            .front = bed(true),
                            .back = bed(false)};
}

// --- Page --------------------------------------------------------------------

bool tagCntDataPage::GetFlagBit(int bit) const {
    // The range check also keeps the shift in testBit valid.
    return bit >= 0 && bit < 16 && testBit(GetWord(PageFlags), bit);
}

void tagCntDataPage::SetFlagBit(int bit, bool set) {
    if (bit >= 0 && bit < 16) {
        SetWord(PageFlags, withBit(GetWord(PageFlags), bit, set));
    }
}

int tagCntDataPage::GetRackingDirection() const {
    // The whole rest of the word above the low nibble is compared, so 0x00C1 gives 1, but 0x01C1
    // gives 0.
    switch (GetWord(CntWord::Racking) >> 4) {
        case 0xC:
            return 1;
        case 0x8:
            return 2;
        default:
            return 0;
    }
}

int tagCntDataPage::GetRackingCode() const {
    // The machine reads the same nibble as quarter pitches.
    return cntfile::rackQuarterOf(static_cast<std::uint8_t>(GetWord(CntWord::Racking)));
}

void tagCntDataPage::SetRackingCode(int code) {
    // Codes 1, 2 and 3 are stored as one bit each, so code 3 becomes 4 and not 3.
    static constexpr std::array<std::uint16_t, 4> stored = {0, 1, 2, 4};
    const std::uint16_t nibble =
        code >= 1 && code <= 3 ? stored[static_cast<std::size_t>(code)] : 0;
    // Only the low nibble is replaced, which keeps the racking direction: 0xC1 with code 3 becomes
    // 0xC4.
    SetWord(CntWord::Racking,
            static_cast<std::uint16_t>((GetWord(CntWord::Racking) & ~0xFU) | nibble));
}

void tagCntDataPage::MarkYarnUsed(int yarn) {
    if (yarn < 1 || yarn > 32) {
        return;
    }
    // Yarn 1 is bit 0 and yarn 32 bit 31; the constant is unsigned so that the shift by 31 stays
    // defined.
    const std::uint32_t bit = 1U << (yarn - 1);
    const std::uint32_t used = GetDword(CntWord::YarnsUsedDword);
    if ((used & bit) == 0) {
        SetDword(CntWord::YarnsUsedDword, used | bit);
    }
}

std::size_t tagCntDataPage::TickCount(TickTable table) {
    return table == TickTable::First ? TickTable1Count : TickTable2Count;
}

namespace {

// Entry 3 of the first table has its code in word 91 and its needle in word 92. The index must
// have been checked against TickCount: entry 20 would already be word 125, the first of
// PackageWords.
std::size_t tickWord(TickTable table, std::size_t index) {
    return (table == TickTable::First ? FirstTicks : SecondTicks) + 2 * index;
}

}  // namespace

tagIntarsiaTick tagCntDataPage::GetTick(TickTable table, std::size_t index) const {
    if (index >= TickCount(table)) {
        // Gives an entry with code and needle 0, which IsUnused accepts, so reading past the end
        // looks like a free entry.
        return {};
    }
    const std::size_t word = tickWord(table, index);
    return {.Code = GetWord(word), .Needle = GetWord(word + 1)};
}

void tagCntDataPage::SetTick(TickTable table, std::size_t index, tagIntarsiaTick tick) {
    if (index >= TickCount(table)) {
        return;
    }
    const std::size_t word = tickWord(table, index);
    SetWord(word, tick.Code);
    SetWord(word + 1, tick.Needle);
}

std::size_t tagCntDataPage::CarrierIndex(int carrier) {
    return carrier >= 1 && carrier <= CntCarriers ? static_cast<std::size_t>(carrier - 1) : 0;
}

// --- Tests -------------------------------------------------------------------

bool tagCntDataPage::IsActionKind1or3(int system, bool front) const {
    const std::uint16_t kind = GetActionKind(system, front);
    return kind == 1 || kind == 3;
}

bool tagCntDataPage::HasCamCode(int system, bool front) const {
    const std::uint16_t code = GetCamCode(system, front);
    // Other codes do not count as a cam here, though IsSystemEmpty takes each code but 0 as a sign
    // of work.
    return (code >= 1 && code <= 5) || code == 100 || code == 101;
}

bool tagCntDataPage::IsSystemSelectEmpty(int system) const {
    for (const bool front : {false, true}) {
        for (const int selector : {1, 0}) {
            // Bit 15 is masked out, so 0x8000 passes as empty and 0x8001 does not.
            if ((GetSelectWord(system, front, selector) & ~SelectEmptyBit) != 0) {
                return false;
            }
        }
    }
    return true;
}

bool tagCntDataPage::IsSystemEmpty(int system) const {
    // Needed before the direct reads below, as GetBedSlot would answer with slot 0 and the test
    // would judge the back bed of system 1.
    if (!IsCntSystem(system)) {
        return true;
    }
    // The completion of every page asks this of each system several times,
    // so the words are read straight from the image; a bed's two select
    // words lie side by side.
    const std::size_t back = GetBedSlot(system, false);
    // For system 3 the slots are 4 and 6, so its front selection words are 8 + 12 and the one
    // after it, words 20 and 21.
    const std::size_t front = GetBedSlot(system, true);
    const auto word = [this](std::size_t index) { return platform::loadLe16(m_image, 2 * index); };
    const auto wordPair = [this](std::size_t index) {
        return platform::loadLe32(m_image, 2 * index);
    };
    // The OR is 0 only if all parts are 0. A selection word with bit 15 alone therefore makes the
    // system non-empty, unlike in IsSystemSelectEmpty. Densities, rows and pattern lines are not
    // looked at, so they may hold values on an empty system.
    return (wordPair(SelectWords + 2 * back) | wordPair(SelectWords + 2 * front) |
            word(ActionKinds + back) | word(ActionKinds + front) | word(CamCodes + back) |
            word(CamCodes + front) | GetDword(YarnMasks + static_cast<std::size_t>(system - 1))) ==
           0;
}

bool tagCntDataPage::IsPageEmpty() const {
    for (int s = 1; s <= CntMaxSystems; ++s) {
        if (!IsSystemEmpty(s)) {
            return false;
        }
    }
    return true;
}

bool tagCntDataPage::IsSystemNoYarnAction(int system) const {
    if (IsSystemEmpty(system) || GetYarnMask(system) != 0) {
        return false;
    }
    for (const bool front : {true, false}) {
        // The word of selector 0 must be exactly 0 on both beds, so even bit 15 alone rules the
        // system out.
        if (HasCamCode(system, front) || GetSelectWord(system, front, 0) != 0) {
            return false;
        }
    }
    // One bed is enough. Kind 1 with a selector 1 word of 0x8003 counts; with 0x8000 it does not,
    // as no needle bit is left.
    const auto selectsWithoutYarn = [&](bool front) {
        const std::uint16_t kind = GetActionKind(system, front);
        return (kind == 1 || kind == 4) && (GetSelectWord(system, front, 1) & ~SelectEmptyBit) != 0;
    };
    return selectsWithoutYarn(true) || selectsWithoutYarn(false);
}

bool tagCntDataPage::HasNoYarnAction() const {
    for (int s = 1; s <= CntMaxSystems; ++s) {
        if (IsSystemNoYarnAction(s)) {
            return true;
        }
    }
    return false;
}

bool tagCntDataPage::IsSystemYarnOnly(int system) const {
    if (IsSystemEmpty(system) || GetYarnMask(system) == 0) {
        return false;
    }
    for (const bool front : {false, true}) {
        for (const int selector : {1, 0}) {
            const std::uint16_t bits = GetSelectWord(system, front, selector);
            // Action kinds and cam codes are not considered, so a system with a cam code can still
            // be yarn only.
            if (bits != 0 && bits != SelectEmptyBit) {
                return false;
            }
        }
    }
    return true;
}

bool tagCntDataPage::IsPageYarnOnly() const {
    for (int s = 1; s <= CntMaxSystems; ++s) {
        // Empty systems are passed over, so a page with no work at all also gives true; ask
        // IsPageEmpty as well where that matters.
        if (!IsSystemEmpty(s) && !IsSystemYarnOnly(s)) {
            return false;
        }
    }
    return true;
}

bool tagCntDataPage::IsSystemActionKind2(int system) const {
    return GetActionKind(system, true) == 2 || GetActionKind(system, false) == 2;
}

bool tagCntDataPage::HasActionKind2() const {
    for (int s = 1; s <= CntMaxSystems; ++s) {
        if (IsSystemActionKind2(s)) {
            return true;
        }
    }
    return false;
}

bool tagCntDataPage::IsSystemActionKind3(int system) const {
    for (const bool front : {false, true}) {
        if (GetActionKind(system, front) == 3 || GetCamCode(system, front) == 4) {
            return true;
        }
    }
    return false;
}

bool tagCntDataPage::HasActionKind3() const {
    for (int s = 1; s <= CntMaxSystems; ++s) {
        if (IsSystemActionKind3(s)) {
            return true;
        }
    }
    return false;
}

bool tagCntDataPage::HasSystemFlagBit0() const {
    // Reads the SystemMarks word, not the one behind GetSystemFlag. With two bits a system, 0x55
    // picks the lower bit of all four pairs and 0xAA, in the next test, the upper one.
    return (GetWord(CntWord::SystemMarks) & 0x55) != 0;
}

bool tagCntDataPage::HasSystemFlagBit1() const {
    return (GetWord(CntWord::SystemMarks) & 0xAA) != 0;
}

std::uint16_t tagCntDataPage::GetMaxSourceRow() const {
    std::uint16_t largest = 0;
    for (int s = 1; s <= CntMaxSystems; ++s) {
        const std::uint16_t row = GetSourceRow(s, true);
        // A system without a source row stores 0 and reads as 0xFFFF here; if it were not skipped
        // it would win over each real row. The result 0 can mean no row or row 0.
        if (row != 0xFFFF) {
            largest = std::max(largest, row);
        }
    }
    return largest;
}

// --- Compound ----------------------------------------------------------------

void tagCntDataPage::UpdateCheckSum() {
    // Cleared first so that the old check sum does not enter the new one.
    SetDword(CntWord::CheckSumDword, 0);
    std::uint32_t sum = 0;
    for (std::size_t d = 0; d < CntPageDwords; ++d) {
        sum += GetDword(d);
    }
    // Unsigned arithmetic wraps at 32 bits, so this is the value that brings the total to 0: a sum
    // of 5 stores 0xFFFFFFFB.
    SetDword(CntWord::CheckSumDword, 0U - sum);
}

void tagCntDataPage::ApplyDefaults(int systems) {
    for (const std::size_t word : DefaultWords) {
        // Values set earlier stay, so a second call changes nothing more.
        if (GetWord(word) == 0) {
            SetWord(word, 1);
        }
    }
    // A count above four is cut to four, and one of 0 or less skips the loop.
    for (int s = 1; s <= std::min(systems, CntMaxSystems); ++s) {
        if (IsSystemEmpty(s)) {
            continue;
        }
        for (const bool front : {false, true}) {
            // Both beds get a density number as soon as the system does anything, even if only one
            // bed works. Empty systems keep their 0.
            if (GetDensityNo(s, front) == 0) {
                SetDensityNo(s, front, 1);
            }
        }
    }
}

void tagCntDataPage::ClearIdleActionKind(int system, bool front) {
    const std::uint16_t cam = GetCamCode(system, front);
    // Cam code 4 is left out; IsSystemActionKind3 treats it like action kind 3. Without a cam code
    // the action kind stays too.
    const bool plainCam = (cam >= 1 && cam <= 3) || cam == 5;
    // The selector 1 word must be exactly bit 15: a word of 0 does not clear the kind. The word of
    // selector 0 is not checked.
    if (GetActionKind(system, front) == 1 && GetSelectWord(system, front, 1) == SelectEmptyBit &&
        plainCam) {
        SetActionKind(system, front, 0);
    }
}

void tagCntDataPage::SwapSystems(int a, int b) {
    // Both numbers are checked before anything moves, so a bad one leaves the page as it was.
    if (!IsCntSystem(a) || !IsCntSystem(b)) {
        return;
    }
    const auto swapWords = [this](std::size_t x, std::size_t y) {
        const std::uint16_t kept = GetWord(x);
        SetWord(x, GetWord(y));
        SetWord(y, kept);
    };
    const auto swapBits = [this](std::size_t word, int x, int y) {
        const std::uint16_t value = GetWord(word);
        // Both new bits come from the value read before the change; taking the second from the
        // changed word would copy one bit over the other. For bits 4 and 6, 0x10 becomes 0x40.
        SetWord(word, withBit(withBit(value, x, testBit(value, y)), y, testBit(value, x)));
    };

    for (const bool front : {false, true}) {
        // The words are exchanged directly and not through the setters, as SetCamCode would refuse
        // a 3 where the other system has a 1.
        for (const std::size_t base : {PatLines, ActionKinds, CamCodes, Densities, BedWords}) {
            swapWords(CntLayout::BedWord(base, a, front), CntLayout::BedWord(base, b, front));
        }
        for (const int selector : {1, 0}) {
            swapWords(CntLayout::SelectWord(a, front, selector),
                      CntLayout::SelectWord(b, front, selector));
        }
    }
    // The masks are dwords, so swapWords would move only half of one.
    const std::uint32_t yarnsA = GetYarnMask(a);
    SetYarnMask(a, GetYarnMask(b));
    SetYarnMask(b, yarnsA);
    for (const std::size_t base : SystemWordBases) {
        swapWords(systemWord(base, a), systemWord(base, b));
    }
    swapBits(SystemFlags, a - 1, b - 1);
    swapBits(CntWord::SystemBits, a + SystemBitsShift, b + SystemBitsShift);

    SwapTickSystems(a, b);
    for (tagCarrierPair& carrier : m_carriers) {
        // A carrier record assigned to neither system keeps its number.
        carrier.system = static_cast<std::uint16_t>(swappedSystem(carrier.system, a, b));
    }
    m_stitchScope.SwapKeys(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
}

void tagCntDataPage::SwapTickSystems(int a, int b) {
    for (const TickTable table : {TickTable::First, TickTable::Second}) {
        for (std::size_t k = 0; k < TickCount(table); ++k) {
            tagIntarsiaTick tick = GetTick(table, k);
            // These entries hold no system, but their bits would decode as one: the end mark
            // 0x5555 reads as system 2 and an unused 0 as system 1. Rewriting them would destroy
            // the end mark or make a free entry look used.
            if (tick.IsEndMark() || tick.IsUnused()) {
                continue;
            }
            const int system = ((tick.Code & TickSystemBits) >> TickSystemShift) + 1;
            const int swapped = swappedSystem(system, a, b);
            // Only bits 8-9 change, so the flags and the carrier stay. With systems 2 and 4
            // exchanged, 0xC102 becomes 0xC302.
            tick.Code = static_cast<std::uint16_t>((tick.Code & ~TickSystemBits) |
                                                   (swapped - 1) << TickSystemShift);
            SetTick(table, k, tick);
        }
    }
}

}  // namespace compile
