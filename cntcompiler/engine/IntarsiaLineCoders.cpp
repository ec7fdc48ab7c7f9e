#include "cntcompiler/engine/IntarsiaLineCoders.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatternColours.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace pellok {
namespace {

struct FixedCode {
    std::uint8_t colour;
    std::uint8_t code;
};

constexpr std::array<FixedCode, 5> StopsCodes{{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {16, 15}}};
constexpr std::array<FixedCode, 6> TaggedCodes{
    {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {16, 15}, {255, 15}}};
// The cable colours keep the codes the racked moves of their crossing use.
constexpr std::array<FixedCode, 10> CarrierListCodes{
    {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {16, 15}, {18, 11}, {19, 15}, {28, 4}, {38, 12}, {48, 5}}};

constexpr int LastNewCode = 10;
// Colours below it are the basic stitches, coded before every other colour.

struct CodePlan {
    std::span<const FixedCode> fixed;
    int firstNewCode;
    bool twoPasses;
};

CodePlan PlanOf(IntarsiaLineCoders::Plan plan) {
    switch (plan) {
        case IntarsiaLineCoders::Plan::Stops:
            return {StopsCodes, 4, true};
        case IntarsiaLineCoders::Plan::Tagged:
            return {TaggedCodes, 4, true};
        case IntarsiaLineCoders::Plan::CarrierList:
            break;
    }
    return {CarrierListCodes, 6, false};
}

// Gives each acting colour its code: a fixed one, else the next new code,
// and once those have run out 13, or 14 for a colour acting on the back.
class PartCoder {
public:
    PartCoder(const ColourActionTable& table, const CodePlan& plan)
        : m_table(table), m_next(plan.firstNewCode) {
        m_codes.fill(NoCode);
        for (const FixedCode& fixed : plan.fixed) {
            m_codes[fixed.colour] = fixed.code;
        }
    }

    std::uint8_t CodeOf(std::uint8_t colour) {
        auto& code = m_codes[colour];
        if (code == NoCode) {
            code = m_next <= LastNewCode             ? static_cast<std::uint8_t>(m_next++)
                   : m_table[colour].backAction == 0 ? std::uint8_t{13}
                                                     : std::uint8_t{14};
        }
        return code;
    }

private:
    static constexpr std::uint8_t NoCode = 0xFF;  // codes have four bits

    const ColourActionTable& m_table;
    std::array<std::uint8_t, 256> m_codes;
    int m_next;
};

// Gives needles [first, last) of the packed line `code`: whole bytes at once,
// a nibble at an end that shares its byte with a needle outside.
void SetCodes(std::span<std::uint8_t> line, std::size_t first, std::size_t last,
              std::uint8_t code) {
    if (first % 2 != 0) {
        line[first / 2] = static_cast<std::uint8_t>((line[first / 2] & 0xF0) | code);
        ++first;
    }
    if (first >= last) {
        return;
    }
    std::fill(line.begin() + static_cast<std::ptrdiff_t>(first / 2),
              line.begin() + static_cast<std::ptrdiff_t>(last / 2),
              static_cast<std::uint8_t>(code << 4 | code));
    if (last % 2 != 0) {
        line[last / 2] = static_cast<std::uint8_t>((line[last / 2] & 0x0F) | code << 4);
    }
}

// The first needle of each code, as runs are coded in two passes, each
// from the left.
class FirstNeedles {
public:
    void Add(std::uint8_t code, std::size_t needle) {
        m_needles[code] = std::min(m_needles[code], needle);
    }

    PatLineList::FirstNeedleList InNeedleOrder() const {
        std::array<PatLineList::FirstNeedle, 15> firsts{};
        std::size_t count = 0;
        for (std::size_t code = 1; code < m_needles.size(); ++code) {
            if (m_needles[code] != None) {
                firsts[count++] = {.code = static_cast<std::uint8_t>(code),
                                   .needle = static_cast<int>(m_needles[code])};
            }
        }
        const auto held = std::span(firsts).first(count);
        std::ranges::sort(held, {}, &PatLineList::FirstNeedle::needle);
        PatLineList::FirstNeedleList list;
        for (const PatLineList::FirstNeedle& first : held) {
            list.push_back(first);
        }
        return list;
    }

private:
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    std::array<std::size_t, 16> m_needles = [] {
        std::array<std::size_t, 16> none{};
        none.fill(None);
        return none;
    }();
};

}  // namespace

IntarsiaLineCoders::IntarsiaLineCoders(CompileState& state, LineAssignment& assignment,
                                       YarnArrangement& arrangement)
    : m_state(state), m_assignment(assignment), m_arrangement(arrangement) {}

IntarsiaLineCoders::CodedLine IntarsiaLineCoders::CodeLine(
    Plan plan, std::span<const std::uint8_t> partColours, int width) {
    const CodePlan codePlan = PlanOf(plan);
    const ColourActionTable& table = m_state.colourActions;
    PartCoder coder(table, codePlan);
    m_line.assign(LineAssignment::PackedBytes(width), 0);
    CodedLine coded{.line = m_line, .codes = {}};
    FirstNeedles firstNeedles;
    // Needles beyond the part hold colour 0, whose code is 0 in every plan.
    const std::span<const std::uint8_t> colours =
        partColours.first(std::min(partColours.size(), needlerow::Needles(width)));
    const auto acts = [&](std::uint8_t colour) {
        return table[colour].frontAction != 0 || table[colour].backAction != 0;
    };
    // The basic stitches and the coded-bed colours first, so that they take
    // the first new codes.
    const auto firstPass = [&](std::uint8_t colour) {
        return !codePlan.twoPasses || colour < BasicColourLimit || table[colour].codedBed != 0;
    };
    // A part holds long runs of one colour, and every needle of a run takes
    // its colour's code in the same pass. The second pass is walked only for
    // a part that has colours left for it.
    bool secondPassColours = false;
    for (const bool first : {true, false}) {
        for (std::size_t run = 0; run < colours.size();) {
            const std::size_t end = platform::runEnd(colours, run);
            const std::uint8_t colour = colours[run];
            if (acts(colour) && firstPass(colour) != first) {
                secondPassColours = true;
            } else if (acts(colour)) {
                const std::uint8_t code = coder.CodeOf(colour);
                SetCodes(m_line, run, end, code);
                if (code != 0) {
                    firstNeedles.Add(code, run);
                    coded.codes.AddCodedColour(colour);
                }
            }
            run = end;
        }
        if (!secondPassColours) {
            break;
        }
    }
    coded.codes.firstNeedles = firstNeedles.InNeedleOrder();
    return coded;
}

ArrangeResult IntarsiaLineCoders::BuildStopsLine(std::span<const std::uint8_t> yarnStops,
                                                 int carrierByte,
                                                 std::span<const std::uint8_t> partColours,
                                                 int width) {
    const CodedLine coded = CodeLine(Plan::Stops, partColours, width);
    const int number = m_assignment.StoreLine(coded.line, width);
    if (number == 0) {
        return ArrangeResult::PageWriteFailed;
    }
    return m_arrangement.ArrangeLineWithStops(yarnStops, carrierByte, partColours, width,
                                              coded.codes, number);
}

ArrangeResult IntarsiaLineCoders::BuildTaggedLine(int carrierByte,
                                                  std::span<const std::uint8_t> partColours,
                                                  int width, std::uint8_t tagB) {
    const CodedLine coded = CodeLine(Plan::Tagged, partColours, width);
    const int number = m_assignment.StoreLine(coded.line, width);
    if (number == 0) {
        return ArrangeResult::PageWriteFailed;
    }
    return m_arrangement.ArrangeTaggedLine(carrierByte, partColours, width, coded.codes, number,
                                           tagB);
}

ArrangeResult IntarsiaLineCoders::BuildCarrierListLine(std::span<const std::uint8_t> yarnStops,
                                                       std::span<const std::uint8_t> carriers,
                                                       std::span<const std::uint8_t> partColours,
                                                       int width) {
    const CodedLine coded = CodeLine(Plan::CarrierList, partColours, width);
    const int number = m_assignment.StoreLine(coded.line, width);
    if (number == 0) {
        return ArrangeResult::PageWriteFailed;
    }
    return m_arrangement.ArrangeCarrierListLine(yarnStops, carriers, partColours, width,
                                                coded.codes, number);
}

}  // namespace pellok
