#include "cntcompiler/engine/CableCrossings.h"

#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace pellok {
namespace {

// Exactly one colour of each crossing pair is one of these; its run may move
// in the first of the two transfer passes.
constexpr std::array<std::uint8_t, 6> FirstPassColours{18, 19, 28, 38, 48, 58};

// A run that moves k needles takes colour base + k - 1.
struct CrossingFamily {
    std::uint8_t leftColour;
    std::uint8_t rightColour;
    std::uint8_t leftBase;
    std::uint8_t rightBase;
};

// clang-format off
constexpr std::array<CrossingFamily, 20> CrossingFamilies{{
    {18, 29, 207, 61}, {19, 49, 207, 61}, {29, 18, 71, 200}, {49, 19, 71, 200},
    {38, 39, 51, 214}, {58, 59, 51, 214}, {39, 38, 221, 41}, {59, 58, 221, 41},
    {28, 39, 71, 214}, {48, 59, 71, 214}, {39, 28, 221, 61}, {59, 48, 221, 61},
    {28, 29, 71, 61},  {29, 28, 71, 61},  {48, 49, 71, 61},  {49, 48, 71, 61},
    {29, 38, 71, 41},  {49, 58, 71, 41},  {38, 29, 51, 61},  {58, 49, 51, 61},
}};
// clang-format on

// Each colour's place in the cable colour list, or -1; the finder asks for
// every needle it passes.
constexpr std::array<int, 256> CableColourPlaces = [] {
    std::array<int, 256> places{};
    places.fill(-1);
    for (std::size_t i = 0; i < CableColours.size(); ++i) {
        places[CableColours[i]] = static_cast<int>(i);
    }
    return places;
}();

// Whether `colour` is among every `colourStep`-th cable colour.
bool IsCableColour(std::uint8_t colour, std::size_t colourStep = 1) {
    // With runs on every other needle the left run of a rewrite is looked
    // for among every other cable colour only.
    const int place = CableColourPlaces[colour];
    return place >= 0 && static_cast<std::size_t>(place) % colourStep == 0;
}

std::size_t Bounded(int width, std::initializer_list<std::size_t> sizes) {
    return std::min(static_cast<std::size_t>(std::max(width, 0)), std::min(sizes));
}

struct CableRun {
    std::size_t start;
    std::size_t length;  // stitches
    std::uint8_t colour;
};

struct CablePair {
    CableRun left;
    CableRun right;
    std::size_t leftMove;   // needles moved - 1
    std::size_t rightMove;  // needles moved - 1
};

// The racked-move colours that a pair's runs take; none for a pair of
// cable colours that make no crossing.
struct CrossingColours {
    std::uint8_t left;
    std::uint8_t right;
};

std::optional<CrossingColours> CrossingColoursOf(const CablePair& pair) {
    const auto family = std::ranges::find_if(CrossingFamilies, [&](const CrossingFamily& entry) {
        return entry.leftColour == pair.left.colour && entry.rightColour == pair.right.colour;
    });
    if (family == CrossingFamilies.end()) {
        return std::nullopt;
    }
    // The finder keeps both moves within the seven colours of a family.
    return CrossingColours{static_cast<std::uint8_t>(family->leftBase + pair.leftMove),
                           static_cast<std::uint8_t>(family->rightBase + pair.rightMove)};
}

// How a run is looked for: on which needles from the search position, and
// among which cable colours.
struct CableSearch {
    std::size_t needleStep;
    std::size_t colourStep;
};

class CablePairFinder {
public:
    CablePairFinder(std::span<const std::uint8_t> row, std::size_t step, std::size_t longestRun)
        : m_row(row), m_step(step), m_longestRun(longestRun) {}

    // Hands each pair to `apply`, from the row's first non-zero needle on.
    // 0 when the search runs out of cable colours, else the fault column.
    template <typename ApplyPair>
    int ForEachPair(CableSearch leftRunSearch, ApplyPair apply) const {
        const auto firstNonZero =
            std::ranges::find_if(m_row, [](std::uint8_t c) { return c != 0; });
        std::size_t from = static_cast<std::size_t>(firstNonZero - m_row.begin());
        while (const auto leftStart = FindCable(from, leftRunSearch)) {
            const CableRun left = RunAt(*leftStart);
            if (left.length > m_longestRun) {
                return Column(left.start);
            }
            // A left run that reaches the last needle finds no right run either.
            const auto rightStart = FindCable(left.start + left.length * m_step, {m_step, 1});
            if (!rightStart) {
                return Column(left.start);
            }
            if (m_row[*rightStart] == left.colour) {
                return Column(*rightStart);
            }
            const CableRun right = RunAt(*rightStart);
            const std::size_t reach = m_longestRun * m_step;
            const std::size_t distance = right.start - left.start;  // at least the left run's span
            const std::size_t leftSpan = left.length * m_step;
            const std::size_t rightSpan = right.length * m_step;
            if (right.length > m_longestRun || distance > reach ||
                distance + rightSpan > reach + leftSpan) {
                return Column(left.start);
            }
            from = right.start + rightSpan;
            apply(CablePair{left, right, distance - leftSpan + rightSpan - 1, distance - 1});
        }
        return 0;
    }

private:
    std::optional<std::size_t> FindCable(std::size_t from, CableSearch search) const {
        // The needles of a run share its colour: a run of another colour
        // is passed over at once, to the first needle of the step beyond it.
        for (std::size_t needle = from; needle < m_row.size();) {
            if (IsCableColour(m_row[needle], search.colourStep)) {
                return needle;
            }
            const std::size_t past = platform::runEnd(m_row, needle) - needle;
            needle += (past + search.needleStep - 1) / search.needleStep * search.needleStep;
        }
        return std::nullopt;
    }

    CableRun RunAt(std::size_t start) const {
        CableRun run{start, 0, m_row[start]};
        for (std::size_t needle = start; needle < m_row.size() && m_row[needle] == run.colour;
             needle += m_step) {
            ++run.length;
        }
        return run;
    }

    static int Column(std::size_t needle) { return static_cast<int>(needle + 1); }

    std::span<const std::uint8_t> m_row;
    std::size_t m_step;
    std::size_t m_longestRun;
};

void Paint(std::span<std::uint8_t> line, const CableRun& run, std::size_t step,
           std::uint8_t value) {
    for (std::size_t k = 0; k < run.length; ++k) {
        line[run.start + k * step] = value;
    }
}

}  // namespace

CableCrossings::CableCrossings(const CompileState& state)
    : m_actions(state.colourActions),
      m_step(state.settings.oneByOneConversion ? 2 : 1),
      m_longestRun(state.settings.oneByOneConversion ? 3 : 7) {}

int CableCrossings::ConvertCableLine(std::span<std::uint8_t> row, int width) const {
    const auto colours = row.first(Bounded(width, {row.size()}));
    const CablePairFinder finder(colours, m_step, m_longestRun);
    return finder.ForEachPair({1, m_step}, [&](const CablePair& pair) {
        if (const auto crossing = CrossingColoursOf(pair)) {
            Paint(colours, pair.left, m_step, crossing->left);
            Paint(colours, pair.right, m_step, crossing->right);
        }
    });
}

bool CableCrossings::AnyRacks(std::span<const std::uint8_t> row, int width) const {
    const auto colours = row.first(Bounded(width, {row.size()}));
    for (std::size_t run = 0; run < colours.size(); run = platform::runEnd(colours, run)) {
        if (m_actions[colours[run]].rackCode != 0) {
            return true;
        }
    }
    return false;
}

int CableCrossings::PlanCableRacking(std::span<const std::uint8_t> row, int width,
                                     std::span<std::uint8_t> rackingCodes,
                                     std::span<std::uint8_t> passMarks) const {
    const std::size_t count = Bounded(width, {row.size(), rackingCodes.size(), passMarks.size()});
    const auto colours = row.first(count);
    const auto codes = rackingCodes.first(count);
    const auto marks = passMarks.first(count);
    std::uint8_t anyCode = 0;
    for (std::size_t run = 0; run < count;) {
        const std::size_t end = platform::runEnd(colours, run);
        const std::uint8_t code = m_actions[colours[run]].rackCode;
        std::fill(codes.begin() + static_cast<std::ptrdiff_t>(run),
                  codes.begin() + static_cast<std::ptrdiff_t>(end), code);
        anyCode |= code;
        run = end;
    }
    std::ranges::fill(marks, std::uint8_t{0});
    // Every cable colour racks: a row without racking codes has no crossing,
    // and most rows have none.
    if (anyCode == 0) {
        return 0;
    }

    const CablePairFinder finder(colours, m_step, m_longestRun);
    return finder.ForEachPair({m_step, 1}, [&](const CablePair& pair) {
        const auto crossing = CrossingColoursOf(pair);
        if (!crossing) {
            return;
        }
        const std::uint8_t leftCode = m_actions[crossing->left].rackCode;
        const std::uint8_t rightCode = m_actions[crossing->right].rackCode;
        Paint(codes, pair.left, m_step, leftCode);
        Paint(codes, pair.right, m_step, rightCode);

        const bool leftFirst =
            std::ranges::find(FirstPassColours, pair.left.colour) != FirstPassColours.end();
        const CableRun& firstPassRun = leftFirst ? pair.left : pair.right;
        const std::uint8_t firstPassCode = leftFirst ? leftCode : rightCode;
        const std::uint8_t otherCode = leftFirst ? rightCode : leftCode;
        if (firstPassCode >= otherCode) {
            Paint(marks, firstPassRun, m_step, 1);
        }
    });
}

void CableCrossings::SplitCablePass(int width, std::span<const std::uint8_t> source,
                                    std::span<std::uint8_t> target, int pass,
                                    std::span<const std::uint8_t> passMarks) {
    const std::size_t count = Bounded(width, {source.size(), target.size(), passMarks.size()});
    for (std::size_t needle = 0; needle < count; ++needle) {
        target[needle] = passMarks[needle] == pass ? source[needle] : std::uint8_t{0};
    }
}

void CableCrossings::RestoreCableColors(std::span<std::uint8_t> target,
                                        std::span<const std::uint8_t> source, int width) {
    const std::size_t count = Bounded(width, {target.size(), source.size()});
    const std::span<const std::uint8_t> cables = source.first(count);
    // Few of the source's runs of one colour hold a cable colour.
    for (std::size_t run = 0; run < count;) {
        const std::size_t end = platform::runEnd(cables, run);
        if (const std::uint8_t colour = cables[run]; IsCableColour(colour)) {
            for (std::size_t needle = run; needle < end; ++needle) {
                target[needle] = target[needle] != 0 ? colour : std::uint8_t{0};
            }
        }
        run = end;
    }
}

}  // namespace pellok
