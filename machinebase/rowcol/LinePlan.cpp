/*
 * Turns the numbers of a split edit into line counts and ordered lists of LineStep, without
 * touching a cell. Once stepsForward has accepted the split, the insert and delete planners take a
 * starting n and p from stepNumbersOf and grow them after each step. A step's position counts in
 * the plane as the earlier steps leave it, so a list holds good only when taken in order.
 */
#include "machinebase/rowcol/LinePlan.h"

#include <algorithm>
#include <limits>

namespace stitchbed::rowcol {
namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<int>::max();

int asCount(std::int64_t count) {
    return static_cast<int>(std::min(count, kMaxCount));
}

// n and p of a run of steps, grown after each step under their flags; p stays
// 1 in colour mode.
struct StepNumbers {
    std::int64_t insertNumber;
    std::int64_t passNumber;
    bool incrementInsert;
    bool incrementPass;

    void grow() {
        insertNumber += incrementInsert ? 1 : 0;
        passNumber += incrementPass ? 1 : 0;
    }
};

// Colour mode pins p to 1 and switches off its growth, so a colour line counts as one pass.
StepNumbers stepNumbersOf(const SplitParamTag& split, bool colourMode) {
    return {split.insertNumber, colourMode ? 1 : split.passNumber, split.incrementInsert != 0,
            split.incrementPass != 0 && !colourMode};
}

}  // namespace

bool stepsForward(const SplitParamTag& split) {
    return split.insertNumber >= 1 && (split.insertByColor != 0 || split.passNumber >= 1);
}

int insertedLineCount(const SplitParamTag& split, std::int64_t length) {
    if (!stepsForward(split)) {
        return 0;
    }
    const bool colourMode = split.insertByColor != 0;
    StepNumbers numbers = stepNumbersOf(split, colourMode);
    std::int64_t total = 0;
    if (colourMode) {
        for (std::size_t entry = 0; entry < split.positions.size() && total < kMaxCount; ++entry) {
            total += numbers.insertNumber;
            numbers.grow();
        }
        return asCount(total);
    }
    // Here position counts lines of the rectangle, not inserted ones, and a last partial pass
    // still adds its full n: length 10, n 2 and p 3 give passes at 0, 3, 6 and 9, so 8 lines.
    for (std::int64_t position = 0; position < length && total < kMaxCount;) {
        total += numbers.insertNumber;
        position += numbers.passNumber;
        numbers.grow();
    }
    return asCount(total);
}

std::optional<std::int64_t> colourGap(std::span<const std::uint32_t> positions, std::size_t index,
                                      const platform::Rect& region, bool rows, bool originAtTop) {
    const std::size_t count = positions.size();
    if (index >= count) {
        return std::nullopt;
    }
    const auto at = [positions](std::size_t entry) { return std::int64_t{positions[entry]}; };
    if (!rows || originAtTop) {
        const std::int64_t edge = rows ? region.top : region.left;
        return at(index) - (index == 0 ? edge - 1 : at(index - 1));
    }
    // Upwards from the bottom edge.
    const std::int64_t below = index == 0 ? std::int64_t{region.bottom} : at(count - index);
    return below - at(count - index - 1);
}

std::vector<LineStep> insertSteps(const SplitParamTag& split, std::int64_t length, int lines,
                                  const std::vector<std::int64_t>* colourGaps) {
    std::vector<LineStep> steps;
    if (!stepsForward(split)) {
        return steps;
    }
    const bool colourMode = colourGaps != nullptr;
    StepNumbers numbers = stepNumbersOf(split, colourMode);
    std::int64_t position = 0;
    std::size_t colourLine = 0;
    const auto toNextColourLine = [&] {
        if (!colourMode) {
            return true;
        }
        if (colourLine >= colourGaps->size()) {
            return false;
        }
        position += (*colourGaps)[colourLine++];
        return true;
    };
    if (!toNextColourLine()) {
        return steps;
    }
    for (std::int64_t done = 0; done < length && position < lines;) {
        steps.push_back({static_cast<int>(position), asCount(numbers.insertNumber)});
        // The position includes the lines just inserted, while done leaves them out: n 2, p 3 and
        // length 7 give steps at 0, 5 and 10. In colour mode toNextColourLine adds the gap instead
        // of p.
        position += numbers.insertNumber + (colourMode ? 0 : numbers.passNumber);
        done += numbers.passNumber;
        numbers.grow();
        if (!toNextColourLine()) {
            break;
        }
    }
    return steps;
}

std::vector<LineStep> deleteSteps(const SplitParamTag& split, std::int64_t length, int lines) {
    std::vector<LineStep> steps;
    if (!stepsForward(split)) {
        return steps;
    }
    StepNumbers numbers = stepNumbersOf(split, false);
    // Each step uses up n lines of the rectangle and passes p more; the last
    // one deletes no line beyond it.
    std::int64_t position = 0;
    for (std::int64_t covered = 0; covered < length && position < lines;) {
        steps.push_back({static_cast<int>(position),
                         asCount(std::min(numbers.insertNumber, length - covered))});
        // Deleted lines are gone from the plane, so position moves on by p alone: length 6, n 2
        // and p 3 give 2 lines at 0, then min(2, 6 - 5) = 1 line at 3.
        covered += numbers.insertNumber + numbers.passNumber;
        position += numbers.passNumber;
        numbers.grow();
    }
    return steps;
}

std::vector<LineStep> deleteStepsWhere(int lines, const std::function<bool(int line)>& deletable) {
    std::vector<LineStep> steps;
    int deleted = 0;
    for (int line = 0; line < lines; ++line) {
        if (!deletable(line)) {
            continue;
        }
        const int position = line - deleted++;
        if (!steps.empty() && steps.back().position == position) {
            ++steps.back().count;
        } else {
            steps.push_back({position, 1});
        }
    }
    return steps;
}

std::int64_t linesNeeded(std::span<const LineStep> steps, int dataLines) {
    std::int64_t inserted = 0;
    std::int64_t pushed = 0;
    for (const LineStep& step : steps) {
        // Taking off the lines inserted so far gives the step's original line; a step past the
        // data pushes nothing. Four data lines with 2-line steps at 0, 5 and 10 need 4 + 4 = 8.
        if (step.position - inserted < dataLines) {
            pushed += step.count;
        }
        inserted += step.count;
    }
    return dataLines + pushed;
}

}  // namespace stitchbed::rowcol
