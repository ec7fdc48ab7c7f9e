/*
 * Draws the rows a ribbing starts from, in the way chosen by a setting. Each way is a chain of
 * one-row calls that ends at the first one without room, so the order of the calls is the order of
 * the rows and Rows() - 1 is the row just drawn. Patterns come from the ribbing kind's triple, and
 * each method changes its own copy. Common knit is written once for both beds, with a table of
 * functions and codes for each. The one-by-one way also flips a phase in the bottom state, which
 * outlives the call.
 */
#include "flatmachine/craft/generator/CraftCxRibbingStart.h"

#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <array>

namespace velmar {
namespace {

enum Way { FullNeedle = 0, CommonKnit = 1, OneByOne = 2, WideNeedle = 3, CommonKnit2 = 4 };

using Codes = std::span<std::uint8_t>;
using Source = std::span<const std::uint8_t>;

}  // namespace

// Way 1 knits the start on the back bed and moves the front needles over;
// way 4 is the same with the beds exchanged.
struct CraftCxStartBeds {
    // Called with BothToThisBed for the pattern of the first rows and with OnlyThisBed for the
    // rows after the transfer.
    void (*toBed)(Codes, RibbingBedMode);
    void (*toCodes)(Source, Codes);
    void (*transfer)(Codes, bool);
    // Without a ribbing kind these two codes fill a first row, and the same two in reverse order
    // fill a second.
    std::array<std::uint8_t, 2> pair;
    // A 3x3 ribbing marks a pair of these codes with `mark` (left edge) or
    // `otherMark` (right edge).
    std::uint8_t pairCode;
    std::uint8_t mark;
    std::uint8_t otherMark;
    // The two transfer codes of the bed that moves.
    std::uint8_t transfer1;
    // The codes one and two above the transfer codes are written at the piece's edges too, so a
    // change here moves those as well.
    std::uint8_t transfer2;
};

namespace {

// Declared ahead because the tables stand at the end. The struct is outside the unnamed namespace
// since member functions take it as a parameter.
const CraftCxStartBeds& BedsOf(int way);

}  // namespace

int CraftCxRibbingStart::Setting(int key) const {
    return m_run.Setting(key);
}

RibbingTriple CraftCxRibbingStart::Triple() const {
    return RibbingTriple::Of(m_run.Fields().RibbingKind, m_run.Fields().RibbingSide);
}

void CraftCxRibbingStart::Recode(int row, bool last, std::uint8_t from, std::uint8_t to) const {
    const LockedCanvas& knit = m_run.Knit();
    const int line = m_run.LineOfRow(row);
    const int column = m_run.Values().BaseColumn + (last ? m_run.StartNeedles() - 1 : 0);
    // Only a cell that still holds `from` is changed, so a call does nothing on another code, an
    // absent line or a column off the canvas.
    if (knit.HasLine(line) && column >= 0 && column < knit.width &&
        knit.Line(line)[column] == from) {
        knit.Line(line)[column] = to;
    }
}

bool CraftCxRibbingStart::Row(const std::function<void(const platform::Rect&)>& fill, int section,
                              int yarn) {
    // Without room nothing is drawn, marked or advanced. The section is set before the counter
    // moves, so it lands on the row just filled.
    if (!m_run.HasRoom(1)) {
        return false;
    }
    fill(m_run.FullRows(m_run.Rows()));
    m_run.SetRowSections(m_run.Rows(), section, yarn);
    m_run.Advance(1);
    return true;
}

bool CraftCxRibbingStart::EdgeRow(const RibbingTriple& triple, int section, int yarn) {
    return EdgeRow(triple.Edges(m_run.GetRibbingMode() != 0), section, yarn);
}

bool CraftCxRibbingStart::EdgeRow(const EdgePattern& edges, int section, int yarn) {
    return Row([&](const platform::Rect& rect) { FillRectEdgePattern(m_run.Knit(), rect, edges); },
               section, yarn);
}

bool CraftCxRibbingStart::ColorRow(std::uint8_t colour, int section, int yarn) {
    return Row([&](const platform::Rect& rect) { FillRectColor(m_run.Knit(), rect, colour); },
               section, yarn);
}

bool CraftCxRibbingStart::FallCodesRow(std::uint8_t colour, const RibbingTriple& codes, int section,
                                       int yarn) {
    const int kind = m_run.Fields().RibbingKind;
    // These two kinds are coloured across the full width, without looking at the codes.
    if (kind == kNoRibbing || kind == kRibbingSingle) {
        return ColorRow(colour, section, yarn);
    }
    const EdgePattern edges = codes.Edges(m_run.GetRibbingMode() != 0);
    return Row(
        [&](const platform::Rect& rect) {
            FillRectColorByCodes(m_run.Knit(), rect, colour, edges);
        },
        section, yarn);
}

// Marks the row just drawn, so it must be called directly after the yarn's last row. A single
// ribbing is left out because its yarn 1 goes on into the ribbing, which marks the end itself.
void CraftCxRibbingStart::MarkEnd(int yarn) {
    if (m_run.IsFinal() && m_run.Fields().RibbingKind != kRibbingSingle) {
        m_run.MarkYarnOut(m_run.Rows() - 1, yarn);
    }
}

bool CraftCxRibbingStart::FallRows(bool secondOnOneSystem, bool split) {
    const std::uint8_t fall = GetFallColor(m_run.Fields().FrontFall != 0);
    const int splitSection = Setting(CraftCxSectionSplitYarn);
    if (!ColorRow(fall, splitSection, 0)) {
        return false;
    }
    // On one system a single fall row is enough for the full needle way; the one-by-one way asks
    // for the second row all the same. Both rows carry yarn 0.
    if (m_run.IsOneSystem() && !secondOnOneSystem) {
        return true;
    }
    return ColorRow(fall, split ? splitSection : Setting(CraftCxSectionMainYarn), 0);
}

bool CraftCxRibbingStart::Draw() {
    const int way = Setting(CraftCxRubbishStart);
    switch (way) {
        case FullNeedle:
        case OneByOne:
            return DrawFullNeedle(way == OneByOne);
        case CommonKnit:
        case CommonKnit2:
            return DrawCommonKnit(BedsOf(way));
        case WideNeedle:
            return DrawWideNeedle();
        // An unknown setting draws no rows and still counts as success, so the ribbing can follow.
        default:
            return true;
    }
}

bool CraftCxRibbingStart::DrawFullNeedle(bool oneByOne) {
    const tagCraftCxFields& f = m_run.Fields();
    const bool frontFall = f.FrontFall != 0;
    const int yarn1 = Setting(CraftCxYarn1);
    const int fullNeedle = Setting(CraftCxSectionFullNeedle);
    const int splitSection = Setting(CraftCxSectionSplitYarn);
    const bool split = Setting(CraftCxSplitYarn) != 0;
    const LockedCanvas& knit = m_run.Knit();
    const bool drawn =
        oneByOne ? Row(
                       [&](const platform::Rect& rect) {
                           const std::array<std::uint8_t, 2> pair =
                               m_bottom.phase ? std::array{kFrontRibbing, kBackRibbing}
                                              : std::array{kBackRibbing, kFrontRibbing};
                           SetRowPattern(knit, rect.top, rect.left, pair, m_run.StartNeedles());
                       },
                       fullNeedle, yarn1)
                 : Row([&](const platform::Rect& rect) { FillRectFullNeedle(knit, rect); },
                       fullNeedle, yarn1);
    if (!drawn) {
        return false;
    }
    if (oneByOne) {
        // Flipped only once the row is drawn, so the next one-by-one start begins with the other
        // bed and a failed one leaves the phase as it was.
        m_bottom.phase = !m_bottom.phase;
    }
    const RibbingTriple codes = RibbingTriple::From(Triple(), [&](Source source, Codes target) {
        RibbingRowToCode100(source, target, frontFall);
    });
    // The row of codes, with yarn 0, is left out without a ribbing kind, for a single ribbing, and
    // for kRibbingAll unless its side is 3 to 5. Leaving it out is no failure: the method returns
    // false only when EdgeRow was called and found no room.
    const int kind = f.RibbingKind;
    const bool backSide = f.RibbingSide >= 3 && f.RibbingSide <= 5;
    if (kind != kNoRibbing && kind != kRibbingSingle && (kind != kRibbingAll || backSide) &&
        !EdgeRow(codes, fullNeedle, 0)) {
        return false;
    }
    // With FrontFall the three rows are front, front and back; without it back, back and front.
    // Only the third one goes by the ribbing's codes.
    const std::uint8_t first = frontFall ? kFrontRibbing : kBackRibbing;
    const std::uint8_t last = frontFall ? kBackRibbing : kFrontRibbing;
    if (!ColorRow(first, splitSection, yarn1) || !ColorRow(first, splitSection, yarn1) ||
        !FallCodesRow(last, codes, splitSection, yarn1)) {
        return false;
    }
    // When the split yarn uses the same carrier, two more rows of it follow the fall rows, so it
    // is not marked out yet. The mark has to be set before FallRows, which would move the last row
    // on.
    if (!split || yarn1 != Setting(CraftCxYarn2)) {
        MarkEnd(yarn1);
    }
    if (!FallRows(oneByOne, split)) {
        return false;
    }
    // Only a final piece with split yarn gets the two rows above the fall.
    if (!m_run.IsFinal() || !split) {
        return true;
    }
    const int yarn2 = Setting(CraftCxYarn2);
    if (!FallCodesRow(last, codes, splitSection, yarn2) ||
        !FallCodesRow(last, codes, splitSection, yarn2)) {
        return false;
    }
    const int upper = m_run.Rows() - 1;
    if (m_run.Values().LeftWidening > 0) {
        FillRowBlankLeft(knit, m_run.LineOfRow(upper));
    }
    if (f.PullBoard != 0 && Setting(CraftCxYarn1Out) != 0) {
        m_run.SetValue(upper, funcline::kCarrierMark, yarn2);
    }
    return true;
}

bool CraftCxRibbingStart::DrawCommonKnit(const CraftCxStartBeds& beds) {
    RibbingTriple triple = Triple();
    triple.Apply([&](Codes codes) { beds.toBed(codes, RibbingBedMode::BothToThisBed); });
    // Taken before the transfers, which rewrite `triple` in place.
    const RibbingTriple codes = RibbingTriple::From(triple, beds.toCodes);
    const int yarn1 = Setting(CraftCxYarn1);
    const int fullNeedle = Setting(CraftCxSectionFullNeedle);
    const LockedCanvas& knit = m_run.Knit();
    if (m_run.Fields().RibbingKind == kNoRibbing) {
        const std::array<std::uint8_t, 2> swapped{beds.pair[1], beds.pair[0]};
        // A needle that gets one code of the pair in the first row gets the other in the second.
        // For way 1 that is the back code and 20, then 20 and the back code.
        for (const auto& pair : {beds.pair, swapped}) {
            if (!Row(
                    [&](const platform::Rect& rect) {
                        FillRectPatternPhase(knit, rect, pair, false);
                    },
                    fullNeedle, yarn1)) {
                return false;
            }
        }
        if (!EdgeRow(triple, fullNeedle, yarn1) || !EdgeRow(triple, fullNeedle, yarn1)) {
            return false;
        }
    } else if (!EdgeRow(codes, fullNeedle, 0) || !DrawCommonKnitTransfers(beds, triple)) {
        return false;
    }
    MarkEnd(yarn1);
    return true;
}

bool CraftCxRibbingStart::DrawCommonKnitTransfers(const CraftCxStartBeds& beds,
                                                  RibbingTriple& triple) {
    const bool ribbing3x3 = m_run.Fields().RibbingKind == kRibbing3x3;
    const int yarn1 = Setting(CraftCxYarn1);
    const int fullNeedle = Setting(CraftCxSectionFullNeedle);
    if (ribbing3x3) {
        const Codes left = triple.Left();
        // Searches from the inner end for the last two neighbouring pair codes and marks the left
        // one of them: x, P, P becomes x, mark, P. A left part shorter than two cells is never
        // entered.
        for (int p = triple.leftLength - 2; p >= 0; --p) {
            const auto at = static_cast<std::size_t>(p);
            if (left[at] == beds.pairCode && left[at + 1] == beds.pairCode) {
                left[at] = beds.mark;
                break;
            }
        }
        if (triple.cycleLength > 1) {
            // Six needles make one 3x3 cycle. With 32 start needles and no left part the rest is
            // 2, which selects otherMark; with 30 it is 0, which selects mark.
            const int rest = (m_run.StartNeedles() - triple.leftLength) % 6;
            triple.cycle[1] = rest == 2 ? beds.otherMark : beds.mark;
        }
        const Codes right = triple.Right();
        // The mirror of the left search: the first pair from the inner end gets its right cell
        // marked, so P, P, x becomes P, otherMark, x.
        for (int p = 1; p < triple.rightLength; ++p) {
            const auto at = static_cast<std::size_t>(p);
            if (right[at] == beds.pairCode && right[at - 1] == beds.pairCode) {
                right[at] = beds.otherMark;
                break;
            }
        }
    }
    // A 3x3 ribbing's marks at the two ends turn towards the piece.
    const auto fixMarks = [&](int row) {
        Recode(row, false, beds.otherMark, beds.mark);
        Recode(row, true, beds.mark, beds.otherMark);
    };
    if (!EdgeRow(triple, fullNeedle, yarn1)) {
        return false;
    }
    if (ribbing3x3) {
        fixMarks(m_run.Rows() - 1);
    }
    // Comes after the first row is drawn, since it turns the same triple into the transfer row.
    // The cycle is handled like the left part for a 3x3, or when there is no left part.
    beds.transfer(triple.Left(), true);
    beds.transfer(triple.Cycle(), ribbing3x3 || triple.leftLength == 0);
    beds.transfer(triple.Right(), false);
    if (!EdgeRow(triple, fullNeedle, yarn1)) {
        return false;
    }
    // Kept because two more rows are drawn before this one is recoded for the last time.
    const int transferRow = m_run.Rows() - 1;
    if (ribbing3x3) {
        fixMarks(transferRow);
    } else {
        // A lone transfer at an edge becomes the edge's own transfer code.
        const LockedCanvas& knit = m_run.Knit();
        const int line = m_run.LineOfRow(transferRow);
        const int first = m_run.Values().BaseColumn;
        const int last = first + m_run.StartNeedles() - 1;
        // For way 1, a 21 on the first needle becomes 31, or 32 when the needle beside it holds
        // 31. On the last needle a 31 becomes 21, or 22 beside a 21.
        Recode(transferRow, false, beds.transfer1,
               GetPixel(knit, line, first + 1) == beds.transfer2 ? CellValue(beds.transfer2 + 1)
                                                                 : beds.transfer2);
        Recode(transferRow, true, beds.transfer2,
               GetPixel(knit, line, last - 1) == beds.transfer1 ? CellValue(beds.transfer1 + 1)
                                                                : beds.transfer1);
    }
    triple.Apply([&](Codes codes) { beds.toBed(codes, RibbingBedMode::OnlyThisBed); });
    if (!EdgeRow(triple, fullNeedle, yarn1) || !EdgeRow(triple, fullNeedle, yarn1)) {
        return false;
    }
    // For way 1, a 21 still on the first needle of a 3x3 becomes 33 and a 31 on the last becomes
    // 23.
    if (ribbing3x3) {
        Recode(transferRow, false, beds.transfer1, CellValue(beds.transfer2 + 2));
        Recode(transferRow, true, beds.transfer2, CellValue(beds.transfer1 + 2));
    }
    return true;
}

namespace {

constexpr CraftCxStartBeds kCommonKnitBeds{.toBed = RibbingRowToBack,
                                           .toCodes = RibbingRowToCode100Both,
                                           .transfer = RibbingRowFrontTransfer,
                                           .pair = {kBackRibbing, 20},
                                           .pairCode = kFrontRibbing,
                                           .mark = 51,
                                           .otherMark = 41,
                                           .transfer1 = 21,
                                           .transfer2 = 31};
// The tables mirror each other: the marks of one are the transfer codes of the other, here 31 and
// 21 against 51 and 41 above. A code changed in one table has to be changed in the other as well.
constexpr CraftCxStartBeds kCommonKnit2Beds{.toBed = RibbingRowToFront,
                                            .toCodes = RibbingRowToMask,
                                            .transfer = RibbingRowBackTransfer,
                                            .pair = {40, kFrontRibbing},
                                            .pairCode = kBackRibbing,
                                            .mark = 31,
                                            .otherMark = 21,
                                            .transfer1 = 41,
                                            .transfer2 = 51};

const CraftCxStartBeds& BedsOf(int way) {
    // Any way but CommonKnit gets the second table; Draw asks only for ways 1 and 4.
    return way == CommonKnit ? kCommonKnitBeds : kCommonKnit2Beds;
}

}  // namespace

}  // namespace velmar
