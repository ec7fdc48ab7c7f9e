// The carrier stages after the last page: carriers left in the knitting are
// taken out (or named in a warning), and every carrier is brought back to
// the needle it started from.

#include "compiler/assist/CompileAssist.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/ClosingStages.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/errors/CompileMessages.h"

#include <QStringList>

#include <algorithm>
#include <new>

namespace compile {
namespace {

// Works on the page list in m_pages after it has been built. HandleYarnsLeftOut starts from the
// carriers in m_nCarriersStillIn and, by option, marks them out on existing pages, inserts page
// pairs that move them first, or only warns; a carrier marked out loses its bit in that mask.
// Inserted pages and pattern lines shift what lies behind them, so AddClosingPages renumbers line
// references and keeps the page parity. MatchYarnCarrierPositions compares a carrier's first start
// needle with its last end needle and stretches one of the two travels until they agree.
constexpr std::uint32_t kErrorCarrierTravel = 16;
constexpr std::uint32_t kWarningYarnsLeftIn = 69;

constexpr std::uint16_t kLeftwards = 1;
constexpr std::uint16_t kRightwards = 2;
// The needle code a carrier passes over without knitting.
constexpr std::uint8_t kCarrierPassCode = 15;
constexpr std::uint16_t kBareSelectBit = 0x8000;
constexpr std::uint16_t kFirstTickOfPair = 0x4000;
constexpr std::uint16_t kTickOwnerBits = 0x3FF;  // system - 1 and carrier - 1

// The marks that tell the machine which pages take the last carriers out,
// in words 36 and 37: one pair for the odd pages, one for the even ones.
constexpr std::uint16_t kOddOutMark = 64;
constexpr std::uint16_t kOddOutMark2 = 8;
constexpr std::uint16_t kEvenOutMark = 4;
constexpr std::uint16_t kEvenOutMark2 = 2;

constexpr int kOddPageFlag = 2;
constexpr int kEmptyPageFlag = 3;
constexpr int kYarnMoveFlag = 5;
constexpr int kInsertedPageFlag = 1;

// The words a closing page takes from the page it follows.
constexpr std::array<std::size_t, 6> kFollowedMachineWords{
    CntWord::MachineValue69, CntWord::MachineValue71, CntWord::MachineValue72,
    CntWord::MachineValue73, CntWord::MachineValue74, CntWord::MachineValue75};

// Carriers count from 1, so carrier 1 is bit 0 and carrier 32 is bit 31; a carrier number of 0
// would shift by -1, which is undefined.
std::uint32_t CarrierBit(int carrier) {
    return 1U << (carrier - 1);
}

std::uint16_t Opposite(std::uint16_t direction) {
    return direction == kLeftwards ? kRightwards : kLeftwards;
}

bool IsSubProgramPage(const tagCntDataPage& page) {
    return page.GetWord(CntWord::PackageWords) != 0 && page.GetWord(CntWord::PackageWords + 1) != 0;
}

// Gives 0 when no bed of the page names a line, since 0 stands for no line.
std::uint16_t LargestPatLine(const tagCntDataPage& page) {
    std::uint16_t largest = 0;
    for (int system = 1; system <= CntMaxSystems; ++system) {
        largest =
            std::max({largest, page.GetPatLine(system, true), page.GetPatLine(system, false)});
    }
    return largest;
}

// The row numbers and source rows of every system, as stored.
void CopySystemRows(const tagCntDataPage& from, tagCntDataPage& to) {
    for (int system = 1; system <= CntMaxSystems; ++system) {
        to.SetRowNo(system, from.GetRowNo(system, false), false);
        to.SetSourceRow(system, from.GetSourceRow(system, false), false);
    }
}

// Lines at `after` and before keep their numbers; the `count` lines
// inserted behind them push the later ones up. Numbers that name no line
// are left as they are.
void RaisePatLines(tagCntDataPage& page, std::size_t after, std::size_t count,
                   std::size_t linesBefore) {
    bool changed = false;
    for (int system = 1; system <= CntMaxSystems; ++system) {
        for (const bool front : {true, false}) {
            const std::uint16_t line = page.GetPatLine(system, front);
            if (line > after && line <= linesBefore) {
                page.SetPatLine(system, front, static_cast<std::uint16_t>(line + count));
                changed = true;
            }
        }
    }
    if (changed) {
        page.UpdateCheckSum();
    }
}

}  // namespace

// --- Carriers left in ---------------------------------------------------------

void ClosingStages::HandleYarnsLeftOut() {
    if (m_pages.m_nCarriersStillIn == 0 || !m_pages.m_bSystemFlagsUsed) {
        return;
    }
    switch ((*m_state.m_pParameter)[OptionAutoYarnOut]) {
        case 1:
            TakeOutAtLastPages();
            MarkLastCarrierOut();
            break;
        case 2:
            // The closing pages have to exist before the next call: their yarn masks name the
            // carriers they move, so the walk from the back meets them first and takes those
            // carriers out there.
            AddClosingPages();
            TakeOutAtLastPages();
            MarkLastCarrierOut();
            break;
        default:
            WarnYarnsLeftOut();
            break;
    }
}

void ClosingStages::WarnYarnsLeftOut() const {
    QStringList colours;
    for (int carrier = 1; carrier <= 32; ++carrier) {
        if ((m_pages.m_nCarriersStillIn & CarrierBit(carrier)) != 0) {
            colours.append(
                QString::number(CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(carrier))));
        }
    }
    ShowCompileMessage(kWarningYarnsLeftIn, {colours.join(u',')});
}

// Walking from the back puts each carrier's out bit on the last page whose yarn mask names it,
// because TakeOutOnPage clears the carrier from m_nCarriersStillIn as soon as it is placed. A
// carrier that no page names keeps its bit.
void ClosingStages::TakeOutAtLastPages() {
    for (auto page = m_pages.m_Pages.rbegin();
         page != m_pages.m_Pages.rend() && m_pages.m_nCarriersStillIn != 0; ++page) {
        TakeOutOnPage(*page, m_pages.m_nCarriersStillIn);
    }
}

// Only carriers that are both in `carriers` and in the yarn mask of one of the page's systems
// leave here. The caller's mask shrinks by them, and out bits already on the page are kept.
void ClosingStages::TakeOutOnPage(tagCntDataPage& page, std::uint32_t& carriers) const {
    std::uint32_t out = 0;
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        out |= page.GetYarnMask(system) & carriers;
    }
    if (out == 0) {
        return;
    }
    page.SetDword(CntWord::CarriersOutDword, page.GetDword(CntWord::CarriersOutDword) | out);
    page.UpdateCheckSum();
    carriers &= ~out;
}

void ClosingStages::MarkLastCarrierOut() {
    bool oddFound = false;
    bool evenFound = false;
    // Page numbers count from 1 here, which gives the parity directly and ends the loop cleanly on
    // an empty list, where an unsigned index could not go below 0.
    for (std::size_t number = m_pages.m_Pages.size(); number >= 1 && !(oddFound && evenFound);
         --number) {
        tagCntDataPage& page = m_pages.m_Pages[number - 1];
        const std::uint16_t marks = page.GetWord(CntWord::SystemMarks);
        // A mark that is already set on a page met on the way counts as found, so no second one of
        // that kind is added in front of it.
        oddFound = oddFound || (marks & kOddOutMark) != 0;
        evenFound = evenFound || (marks & kEvenOutMark) != 0;
        const bool odd = number % 2 != 0;
        bool& found = odd ? oddFound : evenFound;
        // Each parity is marked once, on its last page with carriers going out. If carriers leave
        // on pages 5 and 6 of 7, page 7 is passed over, page 6 takes the even marks and page 5 the
        // odd ones.
        if (found || page.GetDword(CntWord::CarriersOutDword) == 0) {
            continue;
        }
        page.SetWord(CntWord::SystemMarks, marks | (odd ? kOddOutMark : kEvenOutMark));
        page.SetWord(CntWord::SystemMarks2,
                     page.GetWord(CntWord::SystemMarks2) | (odd ? kOddOutMark2 : kEvenOutMark2));
        page.UpdateCheckSum();
        found = true;
    }
}

// --- Closing pages --------------------------------------------------------------

void ClosingStages::AddClosingPages() {
    const std::optional<std::size_t> found = FindLastKnittingPage();
    if (!found || m_state.SystemCount() < 1) {
        return;
    }
    std::size_t position = *found;
    // Carriers that can leave on the last knitting page or the one before it need no closing
    // pages, so they are dropped from the mask before the pairs are counted.
    if (m_state.m_pMachineInfo->cntMachineValue8 == 0 || !m_pages.m_bNoCarrierOutYet) {
        TakeOutOnPage(m_pages.m_Pages[position], m_pages.m_nCarriersStillIn);
        if (position > 0) {
            TakeOutOnPage(m_pages.m_Pages[position - 1], m_pages.m_nCarriersStillIn);
        }
    }
    if (m_pages.m_nCarriersStillIn == 0) {
        return;
    }

    // Odd pages run rightwards: after an odd page the carriers that went
    // right come back first, then those that went left, each group closed
    // by an empty page so that the pages behind keep their parity.
    const std::uint16_t firstDirection = position % 2 == 0 ? kRightwards : kLeftwards;
    // Each pair of pages moves at most one carrier per system, so the count is rounded up: 5
    // carriers on 2 systems give (5 + 2 - 1) / 2 = 3 pairs. The system count was checked above,
    // which keeps this from dividing by zero.
    const auto pairsFor = [this](std::uint16_t direction) {
        return (CountCarriersByDirection(m_pages.m_nCarriersStillIn, direction) +
                m_state.SystemCount() - 1) /
               m_state.SystemCount();
    };
    // Both counts are taken before any page is inserted, because AddClosingPagePairs rewrites the
    // directions in the carrier records.
    const int firstPairs = pairsFor(firstDirection);
    const int secondPairs = pairsFor(Opposite(firstDirection));
    // Two pages per pair plus the two empty ones: 2 first pairs and 1 second pair ask for 2 * 3 +
    // 2 = 8. Each carrier needs two lines, one for either page of its pair.
    m_pages.CheckRoomForPages(2 * static_cast<std::size_t>(firstPairs + secondPairs) + 2);
    m_pages.CheckRoomForPatLines(
        2 * static_cast<std::size_t>(
                CountCarriersByDirection(m_pages.m_nCarriersStillIn, kLeftwards) +
                CountCarriersByDirection(m_pages.m_nCarriersStillIn, kRightwards)));

    // The new lines go right behind the highest line of the last knitting page. With 12 in use,
    // the first new line is stored at index 12 and numbered 13.
    const std::size_t linesInUse =
        std::min<std::size_t>(LargestPatLine(m_pages.m_Pages[position]), m_pages.m_PatLines.size());
    const std::size_t linesBefore = m_pages.m_PatLines.size();
    const std::size_t firstInserted = position + 1;
    // This has to be read before the insertion, which puts another page at the back of the list.
    const bool closesThePart = firstInserted == m_pages.m_Pages.size() &&
                               m_pages.m_Pages.back().GetWord(CntWord::LastPage) != 0;
    std::size_t lineIndex = linesInUse;
    // A working copy: m_nCarriersStillIn itself stays whole, so that TakeOutAtLastPages can still
    // take out the carriers that the new pages move.
    std::uint32_t remaining = m_pages.m_nCarriersStillIn;
    try {
        // Pages come in twos plus two empty ones, so an even number is inserted. With position 4
        // (page 5) and one pair each way, pages 6 and 7 are the first pair, 8 is empty, 9 and 10
        // are the second pair, 11 is empty, and the old page 6 becomes page 12.
        AddClosingPagePairs(firstPairs, remaining, firstDirection, position, lineIndex);
        InsertEmptyPage(position);
        AddClosingPagePairs(secondPairs, remaining, Opposite(firstDirection), position, lineIndex);
        InsertEmptyPage(position);
    } catch (const std::bad_alloc&) {
        throw CCompileException(kErrorOutOfMemory);
    }

    const std::size_t insertedPages = position + 1 - firstInserted;
    const std::size_t insertedLines = lineIndex - linesInUse;
    // The inserted pages are left out because their line numbers are final already. The other
    // pages are raised against the line count from before the insertion, so that numbers which
    // named no line then are not moved.
    for (std::size_t index = 0; index < m_pages.m_Pages.size(); ++index) {
        if (index < firstInserted || index >= firstInserted + insertedPages) {
            RaisePatLines(m_pages.m_Pages[index], linesInUse, insertedLines, linesBefore);
        }
    }
    if (closesThePart) {
        // The part now ends on the last closing page.
        tagCntDataPage& formerLast = m_pages.m_Pages[firstInserted - 1];
        formerLast.SetWord(CntWord::LastPage, 0);
        formerLast.UpdateCheckSum();
        m_pages.m_Pages.back().SetWord(CntWord::LastPage, 1);
        m_pages.m_Pages.back().UpdateCheckSum();
    }
}

// Builds each pair as a page that gives up to one carrier to each system and a second page that
// runs the other way with copies of the same lines. `position`, `lineIndex` and `remaining` move
// on for the caller, so the next group continues where this one ended.
void ClosingStages::AddClosingPagePairs(int pairs, std::uint32_t& remaining,
                                        std::uint16_t direction, std::size_t& position,
                                        std::size_t& lineIndex) {
    // A line byte holds two needle codes, so a plan of 100 bytes covers needles 0 to 199.
    const std::size_t needles = std::size_t{m_state.m_nPlanBytes} * 2;
    for (int pair = 0; pair < pairs && remaining != 0; ++pair) {
        m_pages.ResetCarrierRecords();
        // `position` names the page inserted last, so from the second pair on the density and row
        // numbers come from the pair before.
        const tagCntDataPage followed = m_pages.m_Pages[position];
        tagCntDataPage page;
        m_pages.InitPage(page);
        int system = 0;
        for (std::size_t step = 0; step < needles && system < m_state.SystemCount(); ++step) {
            // Leftward carriers are looked for from needle 0 up and rightward ones from the last
            // needle down, so system 1 gets the carrier nearest that end. Carriers on the same
            // needle are taken in order of their number.
            const std::size_t needle = direction == kLeftwards ? step : needles - 1 - step;
            for (int carrier = 1; carrier <= CntCarriers && system < m_state.SystemCount();
                 ++carrier) {
                tagCarrierPair& record =
                    m_pages.m_carrierRecords[static_cast<std::size_t>(carrier - 1)];
                if ((remaining & CarrierBit(carrier)) == 0 || record.direction != direction ||
                    record.startNeedle != needle) {
                    continue;
                }
                ++system;
                std::vector<std::uint8_t> line(m_state.m_nPlanBytes, 0);
                SetNeedleCode(line, needle, kCarrierPassCode);
                page.SetYarnMask(system, CarrierBit(carrier));
                page.SetActionKind(system, true, 1);
                page.SetSelectWord(system, true, 1, kBareSelectBit);
                page.SetPatLine(system, true, InsertPatLine(lineIndex, line));
                page.SetDensityNo(system, true, followed.GetDensityNo(system, true));
                page.SetRowNo(system, followed.GetRowNo(system, false), false);
                page.SetSourceRow(system, followed.GetSourceRow(system, false), false);
                // Clearing the bit keeps the carrier from being placed again on a later pair. Its
                // turned record is saved with the page below, so this has to come before the
                // records are copied.
                remaining &= ~CarrierBit(carrier);
                record.direction = Opposite(direction);
                record.system = static_cast<std::uint16_t>(system);
            }
        }
        if (system == 0) {
            return;  // the carriers left stand on no needle of the line
        }
        for (const std::size_t word : kFollowedMachineWords) {
            page.SetWord(word, followed.GetWord(word));
        }
        page.SetFlagBit(kOddPageFlag, direction == kLeftwards);
        page.SetFlagBit(kYarnMoveFlag, true);
        page.SetFlagBit(kInsertedPageFlag, true);
        page.ApplyDefaults(m_state.SystemCount());
        page.Carriers() = m_pages.m_carrierRecords;
        InsertPageAfter(position, page);

        // InsertPageAfter took its own copy, so `page` can be changed into the second page of the
        // pair. The records are copied again because the directions have just been toggled.
        m_pages.ToggleCarrierDirections();
        page.Carriers() = m_pages.m_carrierRecords;
        for (int used = 1; used <= system; ++used) {
            const std::uint16_t own = page.GetPatLine(used, true);
            page.SetPatLine(used, true, InsertPatLine(lineIndex, m_pages.m_PatLines[own - 1]));
        }
        page.SetFlagBit(kOddPageFlag, direction != kLeftwards);
        InsertPageAfter(position, page);
    }
}

// The empty page takes its rows from the page in front and the carrier records as they stand after
// the last pair. It is inserted even when its group had no carriers, as the parity depends on both
// empty pages.
void ClosingStages::InsertEmptyPage(std::size_t& position) {
    tagCntDataPage page;
    m_pages.InitPage(page);
    CopySystemRows(m_pages.m_Pages[position], page);
    // The page's place gives its direction, as on every other page.
    page.SetFlagBit(kOddPageFlag, position % 2 != 0);
    page.SetFlagBit(kEmptyPageFlag, true);
    page.SetFlagBit(kInsertedPageFlag, true);
    page.ApplyDefaults(m_state.SystemCount());
    page.Carriers() = m_pages.m_carrierRecords;
    InsertPageAfter(position, page);
}

// The checksum is set on the copy before it is stored, so callers finish the page's words first.
// `position` then names the new page. The insertion may move the whole list, so references into
// m_Pages from before the call must not be used after it.
void ClosingStages::InsertPageAfter(std::size_t& position, tagCntDataPage page) {
    m_pages.CheckRoomForPages(1);
    page.UpdateCheckSum();
    m_pages.m_Pages.insert(m_pages.m_Pages.begin() + static_cast<std::ptrdiff_t>(position + 1),
                           page);
    ++position;
    ++m_pages.m_nPageNo;
}

// Stores the line at `lineIndex` and returns its number counted from 1, which is the index after
// the step: index 12 gives 13. Pages naming later lines are not adjusted here; AddClosingPages
// does that once for the whole set.
std::uint16_t ClosingStages::InsertPatLine(std::size_t& lineIndex,
                                           std::span<const std::uint8_t> line) {
    m_pages.CheckRoomForPatLines(1);
    m_pages.m_PatLines.emplace(m_pages.m_PatLines.begin() + static_cast<std::ptrdiff_t>(lineIndex),
                               line.begin(), line.end());
    return static_cast<std::uint16_t>(++lineIndex);
}

int ClosingStages::CountCarriersByDirection(std::uint32_t carriers, std::uint16_t direction) const {
    int count = 0;
    for (int carrier = 1; carrier <= CntCarriers; ++carrier) {
        if ((carriers & CarrierBit(carrier)) != 0 &&
            m_pages.m_carrierRecords[static_cast<std::size_t>(carrier - 1)].direction ==
                direction) {
            ++count;
        }
    }
    return count;
}

// A working system rules the page out if a bed has a cam code, an action kind other than 0 and 1,
// or kind 1 together with yarn. Kind 1 without yarn does not count as knitting, and a page with no
// working system passes as yarnless.
bool ClosingStages::IsYarnlessPage(const tagCntDataPage& page) const {
    for (int system = 1; system <= m_state.SystemCount(); ++system) {
        if (!m_pages.IsWorkingSystem(page, system)) {
            continue;
        }
        const bool carriesYarn = page.GetYarnMask(system) != 0;
        for (const bool front : {true, false}) {
            const std::uint16_t kind = page.GetActionKind(system, front);
            if ((kind != 0 && (kind != 1 || carriesYarn)) || page.GetCamCode(system, front) != 0) {
                return false;
            }
        }
    }
    return true;
}

std::optional<std::size_t> ClosingStages::FindLastKnittingPage() const {
    for (std::size_t index = m_pages.m_Pages.size(); index >= 1; --index) {
        const tagCntDataPage& page = m_pages.m_Pages[index - 1];
        if (!page.IsPageEmpty() && !IsYarnlessPage(page)) {
            return index - 1;
        }
    }
    return std::nullopt;
}

// --- Carrier positions ------------------------------------------------------------

void ClosingStages::MatchYarnCarrierPositions() {
    if (m_state.m_pMachineInfo->glovesMachine != 0 ||
        (m_state.m_pMachineInfo->cntMarks != 0 && m_pages.m_bSystemFlagsUsed)) {
        return;
    }
    for (int carrier = 1; carrier <= CntCarriers; ++carrier) {
        const auto yarn = static_cast<std::size_t>(carrier - 1);
        // Only carriers that were seen and whose table entry still equals its copy are matched; a
        // changed entry leaves the travel as it is.
        if ((m_pages.m_nYarnsSeen & CarrierBit(carrier)) == 0 ||
            m_yarns.m_yarnTable[yarn] != m_yarns.m_yarnTableCopy[yarn]) {
            continue;
        }
        const std::optional<CarrierPlace> first = FindFirstCarrierPlace(carrier);
        const std::optional<CarrierPlace> last = FindLastCarrierPlace(carrier);
        if (!first || !last) {
            continue;
        }
        const std::uint16_t start = m_pages.m_Pages[first->page].Carrier(carrier).startNeedle;
        const std::uint16_t end = m_pages.m_Pages[last->page].Carrier(carrier).endNeedle;
        if (start == end || start == tagCarrierPair::NoNeedle || end == tagCarrierPair::NoNeedle) {
            continue;
        }
        // A carrier that parks on the right comes back to the right end of
        // its travel, one on the left to the left end.
        const bool parksLeft = m_yarns.m_yarnTable[yarn] == kLeftSide;
        // Parking left with start 10 and end 50 stretches the last travel so that it ends at 10;
        // parking right with the same needles stretches the first so that it starts at 50. With
        // start 50 and end 10 the choice of page is the other way round.
        const bool extendLast = parksLeft == (start < end);
        const CarrierPlace& place = extendLast ? *last : *first;
        ExtendCarrierTravel(m_pages.m_Pages[place.page], carrier, place.system,
                            std::min(start, end), std::max(start, end), parksLeft, !extendLast);
    }
}

// Sub program pages are passed over, and within a page the lowest system that holds the carrier is
// taken.
std::optional<ClosingStages::CarrierPlace> ClosingStages::FindFirstCarrierPlace(int carrier) const {
    for (std::size_t index = 0; index < m_pages.m_Pages.size(); ++index) {
        const tagCntDataPage& page = m_pages.m_Pages[index];
        if (IsSubProgramPage(page)) {
            continue;
        }
        for (int system = 1; system <= m_state.SystemCount(); ++system) {
            if ((page.GetYarnMask(system) & CarrierBit(carrier)) != 0) {
                return CarrierPlace{index, system};
            }
        }
    }
    return std::nullopt;
}

std::optional<ClosingStages::CarrierPlace> ClosingStages::FindLastCarrierPlace(int carrier) const {
    for (std::size_t index = m_pages.m_Pages.size(); index >= 1; --index) {
        const tagCntDataPage& page = m_pages.m_Pages[index - 1];
        for (int system = 1; system <= m_state.SystemCount(); ++system) {
            if ((page.GetYarnMask(system) & CarrierBit(carrier)) != 0) {
                return CarrierPlace{index - 1, system};
            }
        }
    }
    return std::nullopt;
}

// Lengthens one travel over the needles `from` to `to`, both included, and moves the start or end
// needle of the carrier's record to one of these two. The line, the record, the action and the
// tick entries have to change together to describe the same travel.
void ClosingStages::ExtendCarrierTravel(tagCntDataPage& page, int carrier, int system,
                                        std::uint16_t from, std::uint16_t to, bool useFrom,
                                        bool start) {
    const auto qualifies = [&](bool front) {
        return page.GetPatLine(system, front) != 0 && page.GetActionKind(system, front) != 2;
    };
    const bool front = qualifies(true);  // else the back bed
    const std::uint16_t lineNo = page.GetPatLine(system, front);
    // Either bed needs a line and an action kind other than 2. A line number of 0 fails this test,
    // so the index `lineNo - 1` below cannot wrap.
    if ((!front && !qualifies(false)) || lineNo > m_pages.m_PatLines.size()) {
        throw CCompileException(kErrorCarrierTravel, {page.GetRowNo(system, true) + 1});
    }
    PatLine& line = m_pages.m_PatLines[lineNo - 1];
    for (std::size_t needle = from; needle <= to && needle / 2 < line.size(); ++needle) {
        // Only needles with code 0 take the pass code, so stitches already in the line stay.
        // Needles beyond the end of the line are not written.
        if (m_pages.PatCode(lineNo, needle) == 0) {
            SetNeedleCode(line, needle, kCarrierPassCode);
        }
    }
    tagCarrierPair& record = page.Carrier(carrier);
    (start ? record.startNeedle : record.endNeedle) = useFrom ? from : to;
    const std::uint16_t kind = page.GetActionKind(system, front);
    // Kinds 0 and 3 become 1, the kind the closing pages use for a passing carrier; other kinds
    // are kept. The select bit is added to those already set.
    if (kind == 0 || kind == 3) {
        page.SetActionKind(system, front, 1);
    }
    page.OrSelectWord(system, front, 1, kBareSelectBit);
    // This runs after the record was changed, because the tick entry takes its new needle from
    // there.
    if (page.GetWord(CntWord::TickFlag) == kTicksByNeedlePosition) {
        UpdateNeedlePositionEntry(page, carrier, system, start);
    }
    page.UpdateCheckSum();
}

void ClosingStages::UpdateNeedlePositionEntry(tagCntDataPage& page, int carrier, int system,
                                              bool start) {
    const tagCarrierPair& record = page.Carrier(carrier);
    const std::uint16_t needle = start ? record.startNeedle : record.endNeedle;
    // The owner is packed as in the tick code, with the system above the low eight bits: system 2
    // and carrier 5 give 1 << 8 | 4 = 0x104.
    const auto owner = static_cast<std::uint16_t>((system - 1) << 8 | (carrier - 1));
    for (const TickTable table : {TickTable::First, TickTable::Second}) {
        for (std::size_t i = 0; i < tagCntDataPage::TickCount(table); ++i) {
            tagIntarsiaTick tick = page.GetTick(table, i);
            if (tick.IsEndMark()) {
                break;
            }
            const bool isStart = (tick.Code & kFirstTickOfPair) != 0;
            // An entry is changed only if it is in use, belongs to this system and carrier, and is
            // the wanted end of its pair. `tick` is a copy, so the new needle has to be written
            // back with SetTick.
            if ((tick.Code & kUsedTick) != 0 && (tick.Code & kTickOwnerBits) == owner &&
                isStart == start) {
                tick.Needle = needle;
                page.SetTick(table, i, tick);
            }
        }
    }
}

}  // namespace compile
