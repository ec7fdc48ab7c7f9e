/*
 * Chooses which system of the current page takes each knit line, records the line's codes in that
 * system's entry, and writes the page out when no system can take them. A single line is
 * summarised first and then placed code by code; a front and back line pair is reduced to flags
 * and distinct code pairs, which are then placed the same way. Both paths share the system entries
 * of the row request, where line number 0 means a free system and state 2 a transfer. Carriers
 * must have been moved before a system is taken, because its yarn mask is set at that moment. When
 * nothing fits, the page is written, the carriers are tried again, and a system is then taken
 * without repeating the fit checks.
 */
#include "cntcompiler/engine/YarnArrangement.h"

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatLineList.h"
#include "cntcompiler/engine/PatternColours.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

namespace pellok {
namespace {

// Codes are nibbles, 0 to 15, so each has its own bit of the 16. Code 0 gets bit 0 as well: a mask
// of 1 means only empty codes were seen, not that nothing was seen.
std::uint16_t Bit(std::uint8_t code) {
    return static_cast<std::uint16_t>(1U << code);
}

// What the needles of a pass's front and back line show, as bits.
enum PairFlag : std::uint8_t {
    CodedPair = 1,     // a code on either line
    BothKnitPair = 2,  // knitting on both beds: front code 1 with back code 2
    CrossingPair = 4,  // a knit or tuck on the front (1 or 4) with one on the back (2 or 5)
};

// The flags of one needle by its front code in the high nibble and its back
// code in the low one.
constexpr std::array<std::uint8_t, 256> PairFlagsByCodes = [] {
    // Front 1 with back 2 is entry 0x12 and holds all three flags, 7; front 4 with back 2 is entry
    // 0x42 and holds CodedPair and CrossingPair, 5.
    std::array<std::uint8_t, 256> flags{};
    for (unsigned front = 0; front < 16; ++front) {
        for (unsigned back = 0; back < 16; ++back) {
            std::uint8_t& flag = flags[front << 4 | back];
            flag |= front != 0 || back != 0 ? CodedPair : 0;
            flag |= front == 1 && back == 2 ? BothKnitPair : 0;
            flag |= (front == 1 || front == 4) && (back == 2 || back == 5) ? CrossingPair : 0;
        }
    }
    return flags;
}();

// The nibbles of `word` that equal `code`, each as its high bit. Exact for
// every nibble: no carry crosses from one nibble into the next.
std::uint64_t NibblesOf(std::uint64_t word, std::uint8_t code) {
    constexpr std::uint64_t Ones = 0x1111111111111111ULL;
    constexpr std::uint64_t Low3 = 0x7777777777777777ULL;
    // A nibble equal to `code` becomes 0. Adding 7 to the low three bits of any other nibble sets
    // its high bit, unless only its high bit differed, which the OR with `differs` catches. For
    // code 1, nibble 1 gives 0 + 7 = 7 and is reported as 8; nibble 3 gives 2 + 7 = 9 and is
    // reported as 0.
    const std::uint64_t differs = word ^ (Ones * code);
    return ~(((differs & Low3) + Low3) | differs | Low3);
}

// The flags of sixteen needles at once, from a word of each line.
std::uint8_t WordPairFlags(const std::uint8_t* frontBytes, const std::uint8_t* backBytes) {
    std::uint64_t front = 0;
    std::uint64_t back = 0;
    // Eight bytes are read from each line, so the caller must have checked that both still hold
    // that many. The byte order of the machine does not matter, since both words are loaded alike
    // and only nibbles at the same place are compared.
    std::memcpy(&front, frontBytes, sizeof front);
    std::memcpy(&back, backBytes, sizeof back);
    const std::uint64_t frontKnits = NibblesOf(front, 1);
    const std::uint64_t backKnits = NibblesOf(back, 2);
    const std::uint64_t frontHolds = frontKnits | NibblesOf(front, 4);
    const std::uint64_t backHolds = backKnits | NibblesOf(back, 5);
    std::uint8_t flags = (front | back) != 0 ? CodedPair : 0;
    // Each match is the high bit of its own nibble, so the AND is non-zero only when the front and
    // back match on the same needle, not merely somewhere in the same word.
    flags |= (frontKnits & backKnits) != 0 ? BothKnitPair : 0;
    flags |= (frontHolds & backHolds) != 0 ? CrossingPair : 0;
    return flags;
}

// The flags of the first `width` needles of two packed lines; a needle
// beyond a line holds code 0 there. Asked for every needle of every pass:
// both needles of a byte at once, from one table.
std::uint8_t ScanLinePair(std::span<const std::uint8_t> frontLine,
                          std::span<const std::uint8_t> backLine, int width) {
    const auto needles = static_cast<std::size_t>(std::max(width, 0));
    // The high nibble of a byte is the first needle, the low nibble the second. Front byte 0x14
    // over back byte 0x25 looks up 0x12 for the first needle and 0x45 for the second.
    const auto flagsOf = [](std::uint8_t front, std::uint8_t back) {
        return static_cast<std::uint8_t>(
            PairFlagsByCodes[(front & 0xF0U) | static_cast<unsigned>(back >> 4)] |
            PairFlagsByCodes[(static_cast<unsigned>(front) << 4 & 0xF0U) | (back & 0x0FU)]);
    };
    std::uint8_t flags = 0;
    // The bytes of two whole needles that both lines hold.
    const std::size_t whole = std::min({needles / 2, frontLine.size(), backLine.size()});
    std::size_t at = 0;
    constexpr std::uint8_t EveryFlag = CodedPair | BothKnitPair | CrossingPair;
    // Stops while fewer than eight shared bytes are left, so no word reaches past either line; the
    // byte loop after it picks up at the same `at`.
    for (; at + sizeof(std::uint64_t) <= whole; at += sizeof(std::uint64_t)) {
        flags |= WordPairFlags(frontLine.data() + at, backLine.data() + at);
        if (flags == EveryFlag) {
            return flags;  // no further needle can add a flag
        }
    }
    for (; at < whole; ++at) {
        flags |= flagsOf(frontLine[at], backLine[at]);
    }
    // Covers what the shared whole bytes left out: needles past the shorter line and the last
    // needle of an odd width. With width 5 and two lines of three bytes, `whole` is 2 and byte 2
    // is read here with its low nibble cleared, since needle 5 is outside the width.
    for (at = whole; 2 * at < needles; ++at) {
        std::uint8_t front = at < frontLine.size() ? frontLine[at] : 0;
        std::uint8_t back = at < backLine.size() ? backLine[at] : 0;
        if (2 * at + 1 == needles) {  // the last needle of an odd width
            front &= 0xF0;
            back &= 0xF0;
        }
        flags |= flagsOf(front, back);
    }
    return flags;
}

// The codes each colour holds among the first `width` needles, and which
// colours hold a needle there at all: a row holds few of the 256 colours,
// and a walk over the colours visits those alone.
class CodesByColour {
public:
    void Add(std::uint8_t colour, std::uint16_t codes) {
        m_codes[colour] |= codes;
        // Colour 70, for example, is bit 6 of word 1.
        m_held[colour / HeldBits] |= std::uint64_t{1} << (colour % HeldBits);
    }

    // Calls visit(colour, codes) for each colour added, in colour order.
    template <class Visit>
    void ForEachHeld(Visit&& visit) const {
        for (std::size_t word = 0; word < m_held.size(); ++word) {
            // `bits & (bits - 1)` clears the lowest set bit, so each step moves on to the next
            // higher colour held in this word.
            for (std::uint64_t bits = m_held[word]; bits != 0; bits &= bits - 1) {
                const auto colour = static_cast<std::uint8_t>(
                    HeldBits * word + static_cast<unsigned>(std::countr_zero(bits)));
                visit(colour, m_codes[colour]);
            }
        }
    }

private:
    static constexpr std::size_t HeldBits = 64;
    std::array<std::uint16_t, 256> m_codes{};
    std::array<std::uint64_t, 256 / HeldBits> m_held{};
};

// The codes of needles [first, last) of a packed line, a bit each.
std::uint16_t CodesOfNeedles(std::span<const std::uint8_t> line, std::size_t first,
                             std::size_t last) {
    // The range must not be empty and the line must reach its last needle. For needles 3 to 6
    // (`first` 3, `last` 7), needle 3 comes from the low nibble of byte 1, needles 4 and 5 from
    // the whole of byte 2, and needle 6 from the high nibble of byte 3.
    std::uint16_t codes = 0;
    std::size_t needle = first;
    if (needle % 2 != 0) {  // the second needle of its byte
        codes = Bit(static_cast<std::uint8_t>(line[needle / 2] & 0x0F));
        ++needle;
    }
    // The bytes whose two needles both lie in the range.
    const std::span<const std::uint8_t> bytes = line.first(last / 2);
    for (std::size_t at = needle / 2; at < bytes.size();) {
        const std::uint8_t byte = bytes[at];
        codes = static_cast<std::uint16_t>(codes | Bit(static_cast<std::uint8_t>(byte >> 4)) |
                                           Bit(static_cast<std::uint8_t>(byte & 0x0F)));
        // Equal bytes would only set the same two bits again, so the whole run is passed over.
        at = platform::runEnd(bytes, at);
    }
    if (last % 2 != 0 && last - 1 >= needle) {  // the first needle of its byte
        codes = static_cast<std::uint16_t>(
            codes | Bit(static_cast<std::uint8_t>(line[(last - 1) / 2] >> 4)));
    }
    return codes;
}

CodesByColour CollectCodesByColour(std::span<const std::uint8_t> rowColours,
                                   std::span<const std::uint8_t> line, int width) {
    CodesByColour codes;
    const int colouredNeedles = std::min(width, static_cast<int>(rowColours.size()));
    const int codedNeedles = std::min(width, static_cast<int>(line.size() * 2));
    // Both needles of a packed byte hold a colour. A row holds long runs of
    // one colour, and a run's line long runs of one byte: the codes of a run
    // are gathered byte run by byte run and go to its colour's entry at once.
    const auto pairs =
        static_cast<std::size_t>(std::max(0, std::min(colouredNeedles, codedNeedles)) / 2);
    const std::span<const std::uint8_t> colours = rowColours.first(2 * pairs);
    for (std::size_t run = 0; run < colours.size();) {
        const std::size_t end = platform::runEnd(colours, run);
        codes.Add(colours[run], CodesOfNeedles(line, run, end));
        run = end;
    }
    // The rest: an odd last needle, and needles beyond the row colours (colour
    // 0) or beyond the line (code 0).
    for (auto needle = static_cast<int>(2 * pairs); needle < width; ++needle) {
        codes.Add(needlerow::At(rowColours, needle), Bit(PatLineList::GetNibble(line, needle)));
    }
    return codes;
}

// What a code of a jacquard pass's lines does on its bed: knit, or one of
// the two alternative actions. Codes the jacquard builder never writes do
// nothing.
struct PairCodeAction {
    bool knit = false;
    std::uint8_t altKind = 0;  // 0 none
};

// Each back code is its front code plus one: 2 knits, 5 and 12 take the
// alternatives; 15 knits on either bed.
PairCodeAction PairAction(std::uint8_t code, bool back) {
    // The same number means different things on the two beds: code 2 knits on the back but does
    // nothing on the front, and code 4 is alternative 1 on the front but nothing on the back.
    const int shift = back ? 1 : 0;
    if (code == 15 || code == 1 + shift) {
        return {.knit = true};
    }
    if (code == 4 + shift) {
        return {.altKind = 1};
    }
    if (code == 11 + shift) {
        return {.altKind = 2};
    }
    return {};
}

bool Acts(const PairCodeAction& action) {
    return action.knit || action.altKind != 0;
}

}  // namespace

YarnArrangement::YarnArrangement(CompileState& state, RowRequestChecks& checks,
                                 CarrierTravel& carriers, CntPageWriter& writer)
    : m_state(state), m_checks(checks), m_carriers(carriers), m_writer(writer) {}

// Places the codes one at a time, so one line may end up on several systems or pages. The first
// code on a system takes it together with the carriers; later codes that fit there are only merged
// into its entry.
ArrangeResult YarnArrangement::ArrangeKnitLine(bool placeEmpty,
                                               std::span<const std::uint8_t> rowColours, int width,
                                               std::span<const std::uint8_t> line, int lineNumber,
                                               int carrier, std::uint8_t tagA, std::uint8_t tagB) {
    const LineSummary summary = Summarise(rowColours, line, width);
    const bool exempt = m_checks.AnyRowExempt();
    const bool selfClash =
        m_checks.LineClashesWithItself(line, width, summary.frontCodes, summary.backCodes);
    // Counts the actions of every coded colour in the row, even where the line holds code 0 on its
    // needles, so it can be true for a line whose `coded` is false.
    const bool twoBeds = summary.frontMax != 0 && summary.backMax != 0;
    const bool crossing = summary.cross || selfClash;

    // Takes a system only to carry the line number, with no carrier move. Without `placeEmpty`
    // such a line goes on to the loop, where codes whose colour acts on neither bed are skipped
    // without taking a system.
    if (placeEmpty && !summary.coded) {
        return PlaceEmptyLines(lineNumber, lineNumber) ? ArrangeResult::Placed
                                                       : ArrangeResult::PageWriteFailed;
    }

    // A line on both beds in a racked pass is tried on no system of the current page; its codes go
    // straight to the page-writing fallback. The rack is read again at each call because a page
    // may have been written in between.
    const auto racked = [&] { return m_state.rowRequest.passRack != 0 && twoBeds; };
    // Each code of the line is placed once, at the first needle that holds it.
    for (const auto [code, needle] : m_firstNeedles.Of(line, width)) {
        const Code current{code, &ActionAt(rowColours, needle)};
        const auto f = current.action->frontAction;
        const auto b = current.action->backAction;
        if (f == 0 && b == 0) {
            continue;
        }
        const bool special = f == 3 || b == 3;
        const bool strong = f == 3 || f == 7 || b == 3 || b == 7 || twoBeds;
        const bool stitch = current.action->isStitch == 1;

        // Only a stitch needs yarn and can fail here for want of a carrier. Other codes just
        // rotate the history and always succeed.
        const auto takeCarriers = [&] {
            if (stitch) {
                return m_carriers.TakeHistoryCarriers(m_state.pageNumber, carrier & 0x0F);
            }
            m_carriers.RotateCarrierHistory();
            return true;
        };
        // Call it only after `takeCarriers` has succeeded: the mask is built from the carrier pair
        // as it stands then. Both beds get the same line number, which is how later codes of the
        // line recognise the system.
        const auto take = [&](int system) {
            auto& entry = System(system);
            entry.frontLine = static_cast<std::uint16_t>(lineNumber);
            entry.backLine = static_cast<std::uint16_t>(lineNumber);
            entry.carrierMask = stitch ? YarnMask(m_state.currentCarrierPair) : 0;
        };
        // Runs for every code placed, whether the system was just taken or already held the line.
        // Systems count from 1 and the tag arrays from 0, so system 3 writes slot 2.
        const auto finish = [&](int system) {
            Merge(system, current);
            if (selfClash) {
                m_state.rowRequest.bothBedsMark = PassMarkSet;
            }
            const auto slot = static_cast<std::size_t>(system - 1);
            m_state.rowRequest.systemTagA[slot] = tagA;
            m_state.rowRequest.systemTagB[slot] = tagB;
        };
        // Whether the other systems' transfers keep a crossing line out of `system`.
        const auto blockedByTransfer = [&](int system) {
            if (!crossing || exempt) {
                return false;
            }
            for (int other = 1; other <= SystemCount; ++other) {
                if (other != system && HoldsTransfer(other)) {
                    return true;
                }
            }
            return false;
        };
        const auto tryPlace = [&](int system) {
            const auto line16 = static_cast<std::uint16_t>(lineNumber);
            // A system that already holds this line takes the code without a second carrier move,
            // which would disturb the carrier history. A system holding another line is refused,
            // and a failed carrier move lets the caller go on to the next system.
            if (System(system).backLine == line16) {
                finish(system);
                return true;
            }
            if (System(system).backLine == 0 && takeCarriers()) {
                take(system);
                finish(system);
                return true;
            }
            return false;
        };
        // The racking check is left out for system 1. The clash checks get `crossing`, which is
        // also set when the line clashes with itself, not only when one colour works both beds.
        const auto fits = [&](int system) {
            if (blockedByTransfer(system)) {
                return false;
            }
            if (system > 1 && !m_checks.CanShareRacking(system, false, strong)) {
                return false;
            }
            return m_checks.SameArrangementAsOthers(system) && !HoldsTransfer(system) &&
                   m_checks.KnitTransferAllowed(system, false) &&
                   m_checks.TransferClashFree(system, crossing, special, width);
        };

        bool placed = false;
        // System 1 is open only while systems 2 and 3 are both empty; once either is taken,
        // further codes go to a later system or to a new page.
        if (System(2).backLine == 0 && System(3).backLine == 0 && !racked() && fits(1)) {
            placed = tryPlace(1);
        }
        for (int system = 2; system <= SystemCount && !placed; ++system) {
            // A non-zero `arrangementFlag` closes every system after the first.
            if (!racked() && m_state.arrangementFlag == 0 && fits(system)) {
                placed = tryPlace(system);
            }
        }
        if (placed) {
            continue;
        }
        if (const ArrangeResult fallback = TravelOnNextPages(takeCarriers);
            fallback != ArrangeResult::Placed) {
            return fallback;
        }
        // The fallback has just written the page and moved the carriers, so system 1 is taken
        // outright. Calling `tryPlace` here would move the carriers a second time.
        take(1);
        finish(1);
    }
    return ArrangeResult::Placed;
}

// Depends on nothing but the two lines and the width, so the facts can be worked out before
// placement and apart from the compile state.
YarnArrangement::LinePairFacts YarnArrangement::FactsOf(std::span<const std::uint8_t> frontLine,
                                                        std::span<const std::uint8_t> backLine,
                                                        int width) {
    return {.flags = ScanLinePair(frontLine, backLine, width),
            .codes = FirstPairCodes(frontLine, backLine, width)};
}

// The front line is `lineNumber` and the back line the one after it. `preferredSystem` is the only
// system tried unless speed optimisation is on, in which case every system is tried from the first
// up.
ArrangeResult YarnArrangement::ArrangeLinePair(int preferredSystem, int carrierByte,
                                               const LinePairFacts& facts, int lineNumber) {
    const std::uint8_t flags = facts.flags;
    const bool bothKnit = (flags & BothKnitPair) != 0;
    const bool crossing = (flags & CrossingPair) != 0;
    if ((flags & CodedPair) == 0) {
        return PlaceEmptyLines(lineNumber, lineNumber + 1) ? ArrangeResult::Placed
                                                           : ArrangeResult::PageWriteFailed;
    }
    const bool exempt = m_checks.AnyRowExempt();
    const auto line16 = static_cast<std::uint16_t>(lineNumber);
    for (const PairCodes& codes : facts.codes) {
        // A pair that does nothing on either bed takes no system and moves no carrier.
        if (!Acts(PairAction(codes.front, false)) && !Acts(PairAction(codes.back, true))) {
            continue;
        }
        bool placed = false;
        for (int system = 1; system <= SystemCount && !placed; ++system) {
            if (!PairFits(system, preferredSystem, crossing, exempt)) {
                continue;
            }
            const auto& entry = System(system);
            const bool free = system == 1 ? entry.frontLine == 0 : entry.backLine == 0;
            // An earlier code pair of these lines took this system, so its carriers are already in
            // place and only the masks grow. Otherwise the carriers are moved only once the system
            // is known to be free, since a move for a refused system would be lost.
            if (entry.frontLine == line16) {
                MergePair(system, codes);
                placed = true;
            } else if (free && m_carriers.MoveCarriers(carrierByte, m_state.pageNumber)) {
                TakeForPair(system, codes, lineNumber, carrierByte);
                placed = true;
            }
        }
        if (!placed) {
            const ArrangeResult fallback = TravelOnNextPages(
                [&] { return m_carriers.MoveCarriers(carrierByte, m_state.pageNumber); });
            if (fallback != ArrangeResult::Placed) {
                return fallback;
            }
            // On the new page the search order starts again at system 1. Without speed
            // optimisation the preferred system stays, as it is the only one `PairFits` accepts
            // for the pairs still to come.
            if (m_state.settings.speedOptimization) {
                preferredSystem = 1;
            }
            TakeForPair(preferredSystem, codes, lineNumber, carrierByte);
        }
        // Set after the placement, so that the mark goes to the request as it stands after any
        // page written by the fallback.
        if (bothKnit) {
            m_state.rowRequest.bothBedsMark = PassMarkSet;
        }
    }
    return ArrangeResult::Placed;
}

// Merges the two lists by needle and relies on both being in rising needle order. Front codes 1 1
// 4 over back codes 2 5 5 give three pairs: 1 with 2 at needle 0, back code 5 alone at needle 1,
// and front code 4 alone at needle 2.
YarnArrangement::PairCodeList YarnArrangement::FirstPairCodes(
    std::span<const std::uint8_t> frontLine, std::span<const std::uint8_t> backLine, int width) {
    const auto fronts = PatLineList::FirstNeedles(frontLine, width);
    const auto backs = PatLineList::FirstNeedles(backLine, width);
    PairCodeList pairs;
    auto front = fronts.begin();
    auto back = backs.begin();
    while (front != fronts.end() || back != backs.end()) {
        // A finished list counts as `width`, which is past every needle, so the minimum comes from
        // the list that still has entries. Each round moves at least one list forward, which ends
        // the loop.
        const int needle = std::min(front != fronts.end() ? front->needle : width,
                                    back != backs.end() ? back->needle : width);
        PairCodes& codes = pairs.push_back({});
        if (front != fronts.end() && front->needle == needle) {
            codes.front = (front++)->code;
        }
        if (back != backs.end() && back->needle == needle) {
            codes.back = (back++)->code;
        }
    }
    return pairs;
}

// Writes the page before each try, so a full page is never asked to take the carriers. After two
// failed tries the answer is a yarn error, with two pages already written; a failed write ends at
// once with its own result.
ArrangeResult YarnArrangement::TravelOnNextPages(const std::function<bool()>& travel) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Write()) {
            return ArrangeResult::PageWriteFailed;
        }
        if (travel()) {
            return ArrangeResult::Placed;
        }
    }
    return ArrangeResult::YarnError;
}

// Checks only whether the system may be used, not whether it is free; the caller tests that,
// because a system already holding the same pair must pass too.
bool YarnArrangement::PairFits(int system, int preferredSystem, bool crossing, bool exempt) {
    if (m_state.rowRequest.passRack != 0 ||
        (!m_state.settings.speedOptimization && system != preferredSystem) ||
        (system > 1 && m_state.arrangementFlag != 0)) {
        return false;
    }
    // A pair never goes in front of a system already in use: with system 3 taken, systems 1 and 2
    // are refused.
    for (int other = system + 1; other <= SystemCount; ++other) {
        if (System(other).frontLine != 0) {
            return false;
        }
    }
    for (int other = 1; other < system; ++other) {
        // Only earlier systems need this test, since the loop above has already refused the system
        // if a later one holds a front line.
        if (crossing && !exempt && HoldsTransfer(other)) {
            return false;
        }
    }
    return !HoldsTransfer(system) && m_checks.SameArrangementAsOthers(system) &&
           m_checks.KnitTransferAllowed(system, false);
}

// The caller must have moved the carriers of `carrierByte` already; this only records them in the
// mask.
void YarnArrangement::TakeForPair(int system, const PairCodes& codes, int lineNumber,
                                  int carrierByte) {
    FillSystem(system, lineNumber, lineNumber + 1);
    System(system).carrierMask = YarnMask(carrierByte);
    MergePair(system, codes);
}

void YarnArrangement::MergePair(int system, const PairCodes& codes) {
    auto& entry = System(system);
    // Each bed keeps its own code as the bit: front code 1 sets bit 1 of the front knit mask, and
    // its partner, back code 2, sets bit 2 of the back knit mask. A code that does nothing on its
    // bed leaves that side unchanged.
    const auto set = [](const PairCodeAction& action, std::uint8_t code, std::uint16_t& knitMask,
                        std::uint8_t& state, std::uint16_t& altMask, std::uint8_t& altKind) {
        if (action.knit) {
            knitMask = static_cast<std::uint16_t>(knitMask | Bit(code));
            state = 1;
        } else if (action.altKind != 0) {
            altMask = static_cast<std::uint16_t>(altMask | Bit(code));
            altKind = action.altKind;
        }
    };
    set(PairAction(codes.front, false), codes.front, entry.frontKnitMask, entry.frontState,
        entry.frontAltMask, entry.frontAltKind);
    set(PairAction(codes.back, true), codes.back, entry.backKnitMask, entry.backState,
        entry.backAltMask, entry.backAltKind);
    m_state.StampRows(entry);
}

YarnArrangement::LineSummary YarnArrangement::Summarise(std::span<const std::uint8_t> rowColours,
                                                        std::span<const std::uint8_t> line,
                                                        int width) const {
    constexpr std::uint16_t StitchCodes = 0xFFFE;  // code 0 marks a needle without a stitch
    LineSummary summary;
    CollectCodesByColour(rowColours, line, width)
        .ForEachHeld([&](std::uint8_t colour, std::uint16_t codes) {
            if (codes == 0 || colour == UncodedColour) {
                return;
            }
            const auto& action = m_state.colourActions[colour];
            // The maxima and the code masks also take in colours that hold only code 0, while
            // `cross` and `coded` need a real stitch. A colour with codes 0 and 1 has mask 3, and
            // 3 & 0xFFFE leaves 2, so it counts as stitched.
            summary.frontMax = std::max(summary.frontMax, action.frontAction);
            summary.backMax = std::max(summary.backMax, action.backAction);
            if (action.frontAction != 0) {
                summary.frontCodes |= codes;
            }
            if (action.backAction != 0) {
                summary.backCodes |= codes;
            }
            if ((codes & StitchCodes) != 0) {
                summary.cross = summary.cross || (KnitsOrTucks(action.frontAction) &&
                                                  KnitsOrTucks(action.backAction));
                summary.coded = summary.coded || action.frontAction != 0 || action.backAction != 0;
            }
        });
    return summary;
}

// Fills the free systems so that a page goes out with all three taken. Except when all were idle
// at the start, fillers are also left on the following page, which stays pending for a later
// write.
bool YarnArrangement::FillIdleSystems(int lineNumber) {
    const int fill = lineNumber == 0 ? 1 : lineNumber;
    const auto busy = [this](int system) { return System(system).frontLine != 0; };
    const auto fillAndMark = [&](std::initializer_list<int> systems) {
        for (const int system : systems) {
            FillSystem(system, fill, fill);
        }
        m_state.rowRequest.fillerPassMark = 1;
    };
    if (!busy(1) && !busy(2) && !busy(3)) {
        fillAndMark({1, 2, 3});
        return Write();
    }
    if (busy(1) && !busy(2) && !busy(3)) {
        FillSystem(2, fill, fill);
        FillSystem(3, fill, fill);
        if (!Write()) {
            return false;
        }
        // The page that held the real line is out by now. System 1 gets its filler and the mark is
        // set only after the write, so they belong to the next page.
        fillAndMark({1});
        return true;
    }
    if (busy(1) && busy(2) && !busy(3)) {
        FillSystem(3, fill, fill);
        if (!Write()) {
            return false;
        }
        fillAndMark({1, 2});
        return true;
    }
    // Reached when all three systems are busy, and also for gaps such as system 2 busy alone; the
    // page is then written as it stands, without fillers.
    if (!Write()) {
        return false;
    }
    fillAndMark({1, 2, 3});
    return true;
}

// Gives no value when a page write failed, true when `check` is set and system 1 held a transfer
// that was written out, and false otherwise.
std::optional<bool> YarnArrangement::CloseRackingPass(bool check) {
    if (m_state.rowRequest.passRack != 0 && !Write()) {
        return std::nullopt;
    }
    // Reads the entries as the write above left them, so a second page goes out only if system 2
    // is still in use.
    if ((System(2).frontLine != 0 || System(2).backLine != 0) && !Write()) {
        return std::nullopt;
    }
    if (!check) {
        return false;
    }
    if (System(1).frontState == 2 || System(1).backState == 2) {
        return Write() ? std::optional<bool>{true} : std::nullopt;
    }
    return false;
}

// Returns at the first system in use, as one write covers the whole page. With nothing pending and
// no rack it writes nothing and succeeds.
bool YarnArrangement::FlushPendingPages() {
    if (m_state.rowRequest.passRack != 0 && !Write()) {
        return false;
    }
    for (int system = 1; system <= SystemCount; ++system) {
        if (System(system).frontLine != 0) {
            return Write();
        }
    }
    return true;
}

tagCntSystemEntry& YarnArrangement::System(int system) {
    return m_state.rowRequest.System(system);
}

bool YarnArrangement::HoldsTransfer(int system) {
    const auto& entry = System(system);
    return entry.frontState == 2 || entry.backState == 2;
}

void YarnArrangement::Merge(int system, const Code& code) {
    auto& entry = System(system);
    const auto bit = Bit(code.code);
    const auto f = code.action->frontAction;
    const auto b = code.action->backAction;
    // Actions 1 and 3 knit, and the state keeps the higher, so a later 1 does not undo a 3.
    // Actions above 3 go to the alternative mask with their kind counted from 1: action 4 gives 1
    // and action 7 gives 4. Action 2 changes nothing here.
    if (f == 1 || f == 3) {
        entry.frontKnitMask = static_cast<std::uint16_t>(entry.frontKnitMask | bit);
        entry.frontState = std::max(entry.frontState, f);
    } else if (f > 3) {
        entry.frontAltMask = static_cast<std::uint16_t>(entry.frontAltMask | bit);
        entry.frontAltKind = static_cast<std::uint8_t>(f - 3);
    }
    if (b == 1 || b == 3) {
        entry.backKnitMask = static_cast<std::uint16_t>(entry.backKnitMask | bit);
        entry.backState = std::max(entry.backState, b);
    } else if (b > 3) {
        entry.backAltMask = static_cast<std::uint16_t>(entry.backAltMask | bit);
        entry.backAltKind = static_cast<std::uint8_t>(b - 3);
    }
    m_state.StampRows(entry);
}

// Takes the first system without a front line. On a full page it writes the page and uses system
// 1, so it fails only when that write fails.
bool YarnArrangement::PlaceEmptyLines(int frontLine, int backLine) {
    for (int system = 1; system <= SystemCount; ++system) {
        if (System(system).frontLine == 0) {
            FillSystem(system, frontLine, backLine);
            return true;
        }
    }
    if (!Write()) {
        return false;
    }
    FillSystem(1, frontLine, backLine);
    return true;
}

bool YarnArrangement::Write() {
    return m_writer.WritePage(0);
}

// Sets only the line numbers and the row stamp. Masks, states and carriers keep what the entry
// held before.
void YarnArrangement::FillSystem(int system, int frontLine, int backLine) {
    auto& entry = System(system);
    entry.frontLine = static_cast<std::uint16_t>(frontLine);
    entry.backLine = static_cast<std::uint16_t>(backLine);
    m_state.StampRows(entry);
}

const tagCntColorAction& YarnArrangement::ActionAt(std::span<const std::uint8_t> rowColours,
                                                   int needle) const {
    return m_state.colourActions[needlerow::At(rowColours, needle)];
}

// Each nibble is a carrier number counted from 1, with 0 for none: 0x31 names carriers 1 and 3 and
// gives 1 + 4 = 5. The same carrier in both nibbles sets one bit, and only carriers 1 to 8 fit in
// the mask.
std::uint8_t YarnArrangement::YarnMask(int carrierByte) {
    unsigned mask = 0;
    for (const int carrier : {carrierByte & 0x0F, (carrierByte >> 4) & 0x0F}) {
        if (carrier != 0) {
            mask |= 1U << (carrier - 1);
        }
    }
    return static_cast<std::uint8_t>(mask & 0xFFU);
}

}  // namespace pellok
