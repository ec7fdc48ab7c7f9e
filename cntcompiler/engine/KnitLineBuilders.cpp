#include "cntcompiler/engine/KnitLineBuilders.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatLineList.h"
#include "cntcompiler/engine/PatternColours.h"
#include "cntcompiler/engine/TransferLineBuilders.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace pellok {
namespace {

using needlerow::AnyNonZero;
using needlerow::Needles;

using Row = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> NoYarnColours{15, 17, 249, 188, 189, 190, 250, 251};

constexpr int FirstNewCode = 4;
constexpr int LastNewKnitCode = 10;
// Past code 10 every further new odd-needle colour of a one-by-one coded-bed
// line shares this code.
constexpr std::uint8_t SharedOddCode = 15;
// Colours below 18 are the basic stitches: they always knit in the stitch
// pass and keep one code for both needle parities.

// Asked for every needle of every row: a table rather than a search.
constexpr std::array<bool, 256> NoYarnColourTable = [] {
    std::array<bool, 256> table{};
    for (const std::uint8_t colour : NoYarnColours) {
        table[colour] = true;
    }
    return table;
}();

bool IsNoYarnColour(std::uint8_t colour) {
    return NoYarnColourTable[colour];
}

// The loops a needle keeps after its no-yarn stitch.
std::uint8_t BedStateAfter(std::uint8_t colour, std::uint8_t bedState) {
    switch (colour) {
        case 15:
        case 250:
            return static_cast<std::uint8_t>(bedState & ~FrontLoop);
        case 17:
        case 251:
            return static_cast<std::uint8_t>(bedState & ~BackLoop);
        case 249:
            return 0;
        default:
            return bedState;
    }
}

// Whether a coded-bed line whose next new code is `next` holds no code: a
// line without one goes nowhere. Each colour takes a new code at its first
// needle.
bool CodedNone(int next) {
    return next == FirstNewCode;
}

// Codes 11 to 14 are given only when the new codes have run out.
bool IsOverflowCode(std::uint8_t code) {
    return code >= 11 && code <= 14;
}

// The code each colour has been given in one line; unset until it gets one.
class CodeMap {
public:
    constexpr CodeMap() { m_codes.fill(Unset); }

    constexpr std::optional<std::uint8_t> Find(std::uint8_t colour) const {
        const std::uint8_t code = m_codes[colour];
        return code == Unset ? std::nullopt : std::optional(code);
    }
    constexpr void Set(std::uint8_t colour, std::uint8_t code) { m_codes[colour] = code; }

private:
    // Codes go up to 15.
    static constexpr std::uint8_t Unset = 0xFF;
    std::array<std::uint8_t, 256> m_codes{};
};

// The colours whose codes are the same in every knit line of cable pass 0.
constexpr CodeMap FixedKnitCodes = [] {
    CodeMap codes;
    for (const std::uint8_t colour : std::array<std::uint8_t, 4>{0, 1, 2, 3}) {
        codes.Set(colour, colour);
    }
    codes.Set(16, 15);
    return codes;
}();

// The codes of one knit line: one map per cable pass, and in the one-by-one
// form one per cable pass and needle parity, all drawing on one run of new
// codes.
class KnitCodes {
public:
    KnitCodes(const ColourActionTable& table, bool byParity)
        : m_table(table), m_byParity(byParity) {
        m_maps[0] = {FixedKnitCodes, FixedKnitCodes};
    }

    // The code of `colour` at `position` (a needle index or a place in a run:
    // only its parity counts). A `shared` colour keeps one code for both
    // parities.
    std::uint8_t Give(int pass, std::uint8_t colour, int position, bool shared) {
        // The plain form codes every needle as an odd one of one map.
        const std::size_t parity =
            m_byParity && !shared ? static_cast<std::size_t>(position % 2) : 1;
        auto& maps = m_maps[static_cast<std::size_t>(pass)];
        if (const auto known = maps[parity].Find(colour)) {
            return *known;
        }
        const std::uint8_t code = m_next <= LastNewKnitCode ? static_cast<std::uint8_t>(m_next++)
                                                            : OverflowCode(colour, parity);
        maps[parity].Set(colour, code);
        if (shared) {
            maps[1 - parity].Set(colour, code);
        }
        return code;
    }

private:
    std::uint8_t OverflowCode(std::uint8_t colour, std::size_t parity) const {
        const bool back = m_table[colour].backAction != 0;
        if (parity == 0) {
            return back ? 12 : 11;
        }
        return back ? 14 : 13;
    }

    const ColourActionTable& m_table;
    bool m_byParity;
    std::array<std::array<CodeMap, 2>, 2> m_maps{};
    int m_next = FirstNewCode;
};

// A knit line's colours in each cable pass; the second is empty, or all 0,
// in a row without crossings.
using PassColours = std::array<std::span<const std::uint8_t>, 2>;

// Codes the needles of both cable passes of a knit line: first the stitches,
// then the rest of the knitting and the racked moves.
class KnitLineCoder {
public:
    // `needleCodes` is the coder's working row.
    KnitLineCoder(const ColourActionTable& table, const ColourActionQueries& colours, bool byParity,
                  int width, Row& needleCodes)
        : m_table(table),
          m_colours(colours),
          m_byParity(byParity),
          m_width(width),
          m_codes(table, byParity),
          m_needleCodes(needleCodes) {
        m_needleCodes.assign(2 * LineAssignment::PackedBytes(width), 0);
    }

    // Codes the line into `line`; true when the rest pass ran out of new codes.
    bool Code(const PassColours& passColours, Row& line) && {
        // The second cable pass holds colours only in rows with crossings.
        const bool secondPass = AnyNonZero(passColours[1]);
        for (int pass = 0; pass < 1 + int{secondPass}; ++pass) {
            CodeStitches(pass, passColours[static_cast<std::size_t>(pass)]);
        }
        for (int pass = 0; pass < 1 + int{secondPass}; ++pass) {
            CodeRest(pass, passColours[static_cast<std::size_t>(pass)]);
        }
        line.resize(m_needleCodes.size() / 2);
        LineAssignment::PackCodes(m_needleCodes, line);
        return m_restOverflow;
    }

private:
    // The row's colours a pass walks: rows of plain knitting are long runs
    // of one colour, taken a run at a time.
    std::span<const std::uint8_t> Colours(std::span<const std::uint8_t> row) const {
        return row.first(std::min(row.size(), Needles(m_width)));
    }

    // A colour's code at a needle parity is given at the run's first needle
    // of that parity; the run's further needles repeat the code two before.
    void CodeStitches(int pass, std::span<const std::uint8_t> row) {
        const std::span<const std::uint8_t> colours = Colours(row);
        for (std::size_t run = 0; run < colours.size();) {
            const std::size_t end = platform::runEnd(colours, run);
            const std::uint8_t colour = colours[run];
            if (TakesStitchPass(colour)) {
                const std::size_t given = std::min(end, run + 2);
                for (std::size_t i = run; i < given; ++i) {
                    const auto needle = static_cast<int>(i);
                    CodeNeedle(pass, needle, colour, needle, colour < BasicColourLimit);
                }
                platform::repeatForward(m_needleCodes, run, 2, end);
            }
            run = end;
        }
    }

    void CodeRest(int pass, std::span<const std::uint8_t> row) {
        const std::span<const std::uint8_t> colours = Colours(row);
        for (std::size_t run = 0; run < colours.size();) {
            const std::size_t end = platform::runEnd(colours, run);
            const std::uint8_t colour = colours[run];
            if (TakesRestPass(colour)) {
                // Coding a needle codes none before it, so each step goes
                // straight to the next needle still without a code.
                for (std::size_t i = UncodedFrom(run, end); i < end; i = UncodedFrom(i + 1, end)) {
                    CodeRestAt(pass, row, static_cast<int>(i), colour);
                }
            }
            run = end;
        }
    }

    // The first needle from `from` on, below `end`, that holds no code yet;
    // `end` when every one does.
    std::size_t UncodedFrom(std::size_t from, std::size_t end) const {
        if (from >= end) {
            return end;
        }
        const void* uncoded = std::memchr(m_needleCodes.data() + from, 0, end - from);
        return uncoded == nullptr
                   ? end
                   : static_cast<std::size_t>(static_cast<const std::uint8_t*>(uncoded) -
                                              m_needleCodes.data());
    }

    void CodeRestAt(int pass, std::span<const std::uint8_t> row, int i, std::uint8_t colour) {
        // Every code given is 1 or more: a needle holding one is coded.
        if (m_needleCodes[static_cast<std::size_t>(i)] != 0) {
            return;
        }
        const std::uint8_t side = m_table[colour].rackSide;
        if (m_byParity && side == 'L') {
            CodeRuns(pass, row, colour, m_width - 1, i - 1, -1);
        } else if (m_byParity && side == 'R') {
            CodeRuns(pass, row, colour, i, m_width, 1);
        } else {
            CodeRestNeedle(pass, i, colour, i);
        }
    }

    // Racked colours of the one-by-one form are coded run by run, each run
    // counted from the end its stitches move away from.
    void CodeRuns(int pass, std::span<const std::uint8_t> row, std::uint8_t colour, int from,
                  int end, int step) {
        int position = 0;
        for (int j = from; j != end; j += step) {
            if (row[static_cast<std::size_t>(j)] == colour) {
                CodeRestNeedle(pass, j, colour, position++);
            } else {
                position = 0;
            }
        }
    }

    void CodeRestNeedle(int pass, int needle, std::uint8_t colour, int position) {
        if (IsOverflowCode(CodeNeedle(pass, needle, colour, position, false))) {
            m_restOverflow = true;
        }
    }

    std::uint8_t CodeNeedle(int pass, int needle, std::uint8_t colour, int position, bool shared) {
        const std::uint8_t code = m_codes.Give(pass, colour, position, shared);
        m_needleCodes[static_cast<std::size_t>(needle)] = code;
        return code;
    }

    bool TakesStitchPass(std::uint8_t colour) const {
        const auto& action = m_table[colour];
        if (colour == 0 || (action.frontAction == 0 && action.backAction == 0)) {
            return false;
        }
        return colour < BasicColourLimit || m_colours.HasAction3(colour) ||
               m_colours.HasAction8(colour) || action.codedBed != 0;
    }

    bool TakesRestPass(std::uint8_t colour) const {
        const auto& action = m_table[colour];
        return colour != 0 &&
               (action.frontAction != 0 || action.backAction != 0 || action.rackCode != 0);
    }

    const ColourActionTable& m_table;
    const ColourActionQueries& m_colours;
    bool m_byParity;
    int m_width;
    KnitCodes m_codes;
    Row& m_needleCodes;  // a code a byte, packed into the line at the end
    bool m_restOverflow = false;
};

}  // namespace

KnitLineBuilders::KnitLineBuilders(CompileState& state, const ColourActionQueries& colours,
                                   const CableCrossings& cables, LineAssignment& assignment,
                                   YarnArrangement& arrangement, RackedTransferArrangement& racked)
    : m_state(state),
      m_colours(colours),
      m_cables(cables),
      m_assignment(assignment),
      m_arrangement(arrangement),
      m_racked(racked) {}

NoYarnResult KnitLineBuilders::BuildNoYarnLines(std::span<std::uint8_t> bedState,
                                                std::span<const std::uint8_t> planRow,
                                                std::span<std::uint8_t> rowColours,
                                                std::span<std::uint8_t> savedRow, int width) {
    const std::size_t needles = std::min(Needles(width), rowColours.size());
    std::copy_n(rowColours.begin(), std::min(needles, savedRow.size()), savedRow.begin());
    Row& noYarn = m_rows.noYarn;
    bool moved = false;
    const auto colours = rowColours.first(needles);
    for (std::size_t run = 0; run < needles;) {
        const std::size_t end = platform::runEnd(colours, run);
        const std::uint8_t colour = colours[run];
        if (IsNoYarnColour(colour)) {
            if (!moved) {
                noYarn.assign(Needles(width), 0);
            }
            for (std::size_t i = run; i < end; ++i) {
                noYarn[i] = colour;
                colours[i] = 0;
                if (i < bedState.size()) {
                    bedState[i] = BedStateAfter(colour, bedState[i]);
                }
            }
            moved = true;
        }
        run = end;
    }
    NoYarnResult result;
    if (!moved) {
        return result;
    }
    result.knitLine = BuildKnitLine(planRow, 0, noYarn, width, 0, 0, 0, 0).result;
    result.onlyNoYarn = !AnyNonZero(rowColours.first(needles));
    return result;
}

bool KnitLineBuilders::BuildCodedBedLine(std::span<const std::uint8_t> rowColours, int width,
                                         int oneByOne) {
    if (oneByOne != 0) {
        return BuildCodedBedLine1x1(rowColours, width, oneByOne);
    }
    const auto colours = needlerow::FirstOrPadded(rowColours, width, m_rows.colours);
    Row& line = m_rows.line;
    line.assign(LineAssignment::PackedBytes(width), 0);
    int next = FirstNewCode;
    CodeBedNeedles(colours, 0, 1, false, next, line);
    return CodedNone(next) || m_assignment.EmitLine(linekind::CodedBed, colours, width, line, 0);
}

// Even needles first, then odd ones with a map of their own; the codes run on
// from the even walk, and once they pass the last new code every further odd
// colour shares one.
bool KnitLineBuilders::BuildCodedBedLine1x1(std::span<const std::uint8_t> rowColours, int width,
                                            int oneByOne) {
    const auto colours = needlerow::FirstOrPadded(rowColours, width, m_rows.colours);
    Row& line = m_rows.line;
    line.assign(LineAssignment::PackedBytes(width), 0);
    int next = FirstNewCode;
    CodeBedNeedles(colours, 0, 2, false, next, line);
    CodeBedNeedles(colours, 1, 2, true, next, line);
    return CodedNone(next) ||
           m_assignment.EmitLine(linekind::CodedBed, colours, width, line, oneByOne);
}

void KnitLineBuilders::CodeBedNeedles(std::span<const std::uint8_t> colours, std::size_t first,
                                      std::size_t step, bool shareOverflow, int& next,
                                      std::span<std::uint8_t> line) const {
    CodeMap codes;
    const auto codeOf = [&](std::uint8_t colour) {
        auto code = codes.Find(colour);
        if (!code) {
            code = static_cast<std::uint8_t>(next++);
            codes.Set(colour, *code);
            if (shareOverflow && next > LastNewKnitCode) {
                next = SharedOddCode;
            }
        }
        return *code;
    };
    // The needles of a run share its colour and so its code: a run at a time.
    for (std::size_t run = first; run < colours.size();) {
        const std::size_t end = platform::runEnd(colours, run);
        const std::uint8_t colour = colours[run];
        std::size_t i = run;
        if (Action(colour).codedBed != 0) {
            const std::uint8_t code = codeOf(colour);
            for (; i < end; i += step) {
                LineAssignment::SetNibble(line, static_cast<int>(i), code);
            }
        }
        // The first needle of the step at or beyond the run's end.
        run = i + (end > i ? (end - i + step - 1) / step * step : 0);
    }
}

KnitLineResult KnitLineBuilders::BuildKnitLine(std::span<const std::uint8_t> planRow, int column12,
                                               std::span<const std::uint8_t> rowColours, int width,
                                               int oneByOne, int carrier, std::uint8_t tagA,
                                               std::uint8_t tagB) {
    if (oneByOne != 0) {
        return BuildKnitLine1x1(planRow, column12, rowColours, width, oneByOne, carrier, tagA,
                                tagB);
    }
    return BuildKnitLineForm(false, planRow, column12, rowColours, width, oneByOne, carrier, tagA,
                             tagB);
}

KnitLineResult KnitLineBuilders::BuildKnitLine1x1(std::span<const std::uint8_t> planRow,
                                                  int column12,
                                                  std::span<const std::uint8_t> rowColours,
                                                  int width, int oneByOne, int carrier,
                                                  std::uint8_t tagA, std::uint8_t tagB) {
    return BuildKnitLineForm(true, planRow, column12, rowColours, width, oneByOne, carrier, tagA,
                             tagB);
}

KnitLineResult KnitLineBuilders::BuildKnitLineForm(bool byParity,
                                                   std::span<const std::uint8_t> planRow,
                                                   int column12,
                                                   std::span<const std::uint8_t> rowColours,
                                                   int width, int oneByOne, int carrier,
                                                   std::uint8_t tagA, std::uint8_t tagB) {
    KnitLineResult result;
    if (width <= 0) {
        return result;
    }
    const std::size_t needles = Needles(width);
    const auto colours = needlerow::FirstOrPadded(rowColours, width, m_rows.colours);
    Row& rackingCodes = m_rows.rackingCodes;
    Row& passMarks = m_rows.passMarks;
    // A plain row holds no colour that racks: no needle of it moves.
    const bool racks = m_cables.AnyRacks(planRow, width);
    if (racks) {
        rackingCodes.assign(needles, 0);
        passMarks.assign(needles, 0);
        // The driver has checked the crossings; a fault only leaves later
        // needles in cable pass 0.
        m_cables.PlanCableRacking(planRow, width, rackingCodes, passMarks);
    }
    // Without a crossing that moves first, every needle knits in cable pass 0.
    PassColours passColours{colours, {}};
    if (racks && AnyNonZero(passMarks)) {
        for (std::size_t pass = 0; pass < 2; ++pass) {
            Row& split = m_rows.passColours[pass];
            split.assign(needles, 0);
            CableCrossings::SplitCablePass(width, colours, split, static_cast<int>(pass),
                                           passMarks);
            passColours[pass] = split;
        }
    }

    Row& line = m_rows.line;
    const bool restOverflow =
        KnitLineCoder(m_state.colourActions, m_colours, byParity, width, m_rows.needleCodes)
            .Code(passColours, line);
    const auto racked = [&](std::uint8_t colour) { return Action(colour).rackCode != 0; };
    bool overflow = restOverflow && std::ranges::any_of(colours, racked);
    if (byParity && !overflow) {
        overflow = m_colours.HasSharedRackMove(colours, width);
    }
    result.overflow = overflow;
    const auto clearCodes = [&](Row& target, const auto& leavesLine) {
        for (int i = 0; i < width; ++i) {
            if (leavesLine(colours[static_cast<std::size_t>(i)])) {
                LineAssignment::SetNibble(target, i, 0);
            }
        }
    };
    if (overflow) {
        clearCodes(line, [&](std::uint8_t colour) {
            return Action(colour).isStitch == 0 || (column12 == 1 && racked(colour));
        });
    }

    const bool rowEmpty = !AnyNonZero(colours);
    if (!LineAssignment::HoldsCode(line, width) && !rowEmpty) {
        return result;
    }
    const int number = m_assignment.StoreLine(line, width);
    if (number == 0) {
        result.result = ArrangeResult::PageWriteFailed;
        return result;
    }
    std::span<const std::uint8_t> knitting = line;
    if (column12 == 1) {
        m_rows.knitting = line;
        clearCodes(m_rows.knitting, racked);
        knitting = m_rows.knitting;
    }
    result.result = m_arrangement.ArrangeKnitLine(rowEmpty, colours, width, knitting, number,
                                                  carrier, tagA, tagB);
    if (result.result == ArrangeResult::PageWriteFailed || overflow) {
        return result;
    }

    bool written = true;
    if (byParity) {
        written = m_assignment.AssignSplitLine(linekind::Transfer, colours, width, line, number,
                                               oneByOne);
    } else {
        int hint = 0;
        written = m_assignment.AssignLineToSystems(linekind::Transfer, colours, width, line, number,
                                                   hint) != AssignResult::PageWriteFailed;
    }
    const bool moves = racks && AnyNonZero(rackingCodes);
    for (const std::span<const std::uint8_t> row : passColours) {
        if (written && moves && AnyNonZero(row)) {
            written = m_racked.ArrangeRackedTransfers(rackingCodes, row, width, line, number,
                                                      byParity ? oneByOne : 0);
        }
    }
    if (!written) {
        result.result = ArrangeResult::PageWriteFailed;
    }
    return result;
}

}  // namespace pellok
