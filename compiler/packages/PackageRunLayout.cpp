/*
 * Turns a run of one package colour into a list of cell placements. The fixed columns are laid
 * first, inwards from both ends, and the repeating ones then tile the middle in one of three ways,
 * so a shifted middle cell wins over a fixed one. Stepped actions climb as they tile, and
 * DelayedRowCount tells a fixed column how many rows to leave for that climb. The placements point
 * at actions inside the definition, which must outlive them unchanged.
 */
#include "compiler/packages/PackageRunLayout.h"

#include <algorithm>
#include <optional>

namespace compile {
namespace {

enum class Tiling { Plain, Shifted, Mirrored };

// Mode digit 0 lets the middle follow the actions' steps; a kind-2 column
// or a delay above 10 lays it out from the right.
Tiling ChooseTiling(const tagPackageProperty& property, std::uint8_t modeDigit) {
    // Delay class 2 mirrors and class 1 shifts whatever the mode digit is, so the plain tiling
    // needs a nonzero digit and no delay.
    if (property.delayClass == 2 || (modeDigit == 0 && property.kind2)) {
        return Tiling::Mirrored;
    }
    if (modeDigit == 0 || property.delayClass == 1) {
        return Tiling::Shifted;
    }
    return Tiling::Plain;
}

// Keeps the definition's order, which decides what is left, middle and right. The pointers hold
// only while the definition's columns are not changed.
std::vector<const tagPackageColor*> ColumnsOf(const tagPackageDefinition& definition,
                                              std::uint8_t colour) {
    std::vector<const tagPackageColor*> columns;
    for (const tagPackageColor& column : definition.columns) {
        if (column.colour == colour) {
            columns.push_back(&column);
        }
    }
    return columns;
}

// The smallest non-negative remainder.
std::int64_t Modulo(std::int64_t value, std::int64_t divisor) {
    // The % operator takes the sign of the dividend: -3 % 2 is -1, which becomes 1 here.
    const std::int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

class RunLayout {
public:
    RunLayout(const PackageRun& run, std::uint32_t canvasWidth)
        : m_run(run),
          m_key(run.property.key),
          m_width(canvasWidth),
          m_columns(ColumnsOf(run.definition, run.property.colour)),
          m_middleStart(std::int64_t{run.firstColumn} + run.property.leftCount),
          m_middle(std::int64_t{run.length} - run.property.leftCount - run.property.rightCount) {}

    std::vector<PackagePlacement> LayOut() {
        const auto firstRepeating = std::find_if(m_columns.begin(), m_columns.end(),
                                                 [](const auto* c) { return c->IsRepeating(); });
        // The backward search stops at the first repeating column. Without a repeating column its
        // range is empty and the right loop does nothing, so every column is laid once, from the
        // left.
        const auto lastRepeating =
            std::find_if(m_columns.rbegin(), std::make_reverse_iterator(firstRepeating),
                         [](const auto* c) { return c->IsRepeating(); });
        std::int64_t column = m_run.firstColumn;
        for (auto left = m_columns.begin(); left != firstRepeating; ++left) {
            LayFixedColumn(**left, column++);
        }
        column = std::int64_t{m_run.firstColumn} + m_run.length - 1;
        for (auto right = m_columns.rbegin(); right != lastRepeating; ++right) {
            LayFixedColumn(**right, column--);
        }
        // A repeat count of 0 would divide by zero in the plain tiling and never advance in the
        // stepped one.
        if (m_run.property.repeatCount != 0 && m_middle > 0) {
            TileMiddle();
        }
        return std::move(m_placements);
    }

private:
    void Place(std::int64_t row, std::int64_t column, const tagPackageAction& action) {
        // The bound is the canvas, not the run: a shift may carry a cell out of the run, or below
        // column 0, which is why columns are signed.
        if (column >= 0 && column < m_width) {
            m_placements.push_back({.row = static_cast<std::uint64_t>(row),
                                    .column = static_cast<std::uint32_t>(column),
                                    .action = &action});
        }
    }

    std::int64_t StartRow(const tagPackageAction& action, std::int64_t number) const {
        return (action.HasStep() ? m_run.delayedBaseRow : m_run.baseRow) + number;
    }

    // A stepped action of a fixed column waits for the middle's stepped
    // rows; the column's later actions follow on from there.
    void LayFixedColumn(const tagPackageColor& fixed, std::int64_t column) {
        std::int64_t counter = 0;
        std::optional<std::int64_t> firstStepped;
        for (const tagPackageAction& action : fixed.actions) {
            if (action.key != m_key) {
                continue;
            }
            // The stepped action is not placed itself; it only moves the counter past the climb.
            // With nothing before it and a delayed count of 4, the next unstepped action lands 4
            // rows below the delayed base row. The maximum keeps the counter from moving back when
            // a later stepped action needs fewer rows.
            if (m_run.property.delayClass != 0 && action.HasStep()) {
                firstStepped = firstStepped.value_or(counter);
                counter = std::max(counter,
                                   *firstStepped + DelayedRowCount(m_run.definition, m_run.property,
                                                                   action.rowOffset, m_middle));
                continue;
            }
            Place((firstStepped ? m_run.delayedBaseRow : m_run.baseRow) + counter, column, action);
            ++counter;
        }
    }

    void TileMiddle() {
        std::vector<const tagPackageColor*> repeating;
        std::copy_if(m_columns.begin(), m_columns.end(), std::back_inserter(repeating),
                     [](const auto* c) { return c->IsRepeating(); });
        switch (ChooseTiling(m_run.property, m_run.definition.modeDigit)) {
            case Tiling::Plain:
                TilePlain(repeating);
                break;
            case Tiling::Shifted:
                TileStepped(repeating, false);
                break;
            case Tiling::Mirrored:
                // Reversed, so that index 0 is the column nearest the right end, where the
                // mirrored offsets begin.
                std::reverse(repeating.begin(), repeating.end());
                TileStepped(repeating, true);
                break;
        }
    }

    // Repeating column j covers every column of the middle that lies j
    // columns after the phase, modulo the repeat count.
    void TilePlain(const std::vector<const tagPackageColor*>& repeating) {
        const std::int64_t repeat = m_run.property.repeatCount;
        for (std::size_t j = 0; j < repeating.size(); ++j) {
            // With phase 2, a middle from column 3 and a repeat of 2, column 0 gives Modulo(-1, 2)
            // = 1 and starts at 4, while column 1 gives 0 and starts at 3. Neighbouring runs with
            // one phase therefore stay aligned.
            const std::int64_t first =
                m_middleStart +
                Modulo(std::int64_t{m_run.phase} + static_cast<std::int64_t>(j) - m_middleStart,
                       repeat);
            for (std::int64_t column = first; column < m_middleStart + m_middle; column += repeat) {
                std::int64_t number = 0;
                for (const tagPackageAction& action : repeating[j]->actions) {
                    if (action.key == m_key) {
                        Place(StartRow(action, number++), column, action);
                    }
                }
            }
        }
    }

    // Each action of repeating column j starts j cells into the middle and
    // steps on by its own step, climbing by the column's row step each time;
    // mirrored, the cells are counted from the middle's right end.
    void TileStepped(const std::vector<const tagPackageColor*>& repeating, bool mirrored) {
        const std::int64_t repeat = m_run.property.repeatCount;
        // A middle shorter than the repeat takes only the first columns that fit.
        const std::int64_t columns =
            std::min(static_cast<std::int64_t>(repeating.size()), m_middle);
        for (std::int64_t j = 0; j < columns; ++j) {
            const tagPackageColor& column = *repeating[static_cast<std::size_t>(j)];
            std::int64_t number = 0;
            for (const tagPackageAction& action : column.actions) {
                if (action.key != m_key) {
                    continue;
                }
                std::int64_t row = StartRow(action, number++);
                // A step of 10 has the last digit 0, so it advances by the repeat count without
                // climbing, which keeps the loop moving. StartRow still counts it as stepped and
                // uses the delayed base row.
                const bool stepped = action.StepValue() != 0;
                const std::int64_t step = stepped ? action.StepValue() : repeat;
                const std::int64_t rowStep = stepped ? column.rowStep : 0;
                // A climbing column stops where the rest of its repeat would no longer fit. With a
                // repeat of 2, a step of 2 and a middle of 5, column 0 takes offsets 0 and 2 but
                // not 4, and column 1 takes 1 and 3, so both climb equally far.
                const std::int64_t reserve = rowStep != 0 ? repeat - j - 1 : 0;
                for (std::int64_t offset = j; offset + reserve < m_middle; offset += step) {
                    Place(row,
                          mirrored ? m_middleStart + m_middle - offset - 1 - action.shift
                                   : m_middleStart + offset + action.shift,
                          action);
                    row += rowStep;
                }
            }
        }
    }

    const PackageRun& m_run;
    std::uint8_t m_key;
    std::int64_t m_width;
    std::vector<const tagPackageColor*> m_columns;
    std::int64_t m_middleStart;
    std::int64_t m_middle;
    std::vector<PackagePlacement> m_placements;
};

}  // namespace

std::vector<PackagePlacement> LayOutPackageRun(const PackageRun& run, std::uint32_t canvasWidth) {
    return RunLayout(run, canvasWidth).LayOut();
}

std::int64_t DelayedRowCount(const tagPackageDefinition& definition,
                             const tagPackageProperty& property, std::uint16_t rowOffset,
                             std::int64_t middle) {
    std::vector<const tagPackageColor*> stepping;
    for (const tagPackageColor* column : ColumnsOf(definition, property.colour)) {
        if (column->IsRepeating() && column->rowStep != 0) {
            stepping.push_back(column);
        }
    }
    // Numbers the columns from the right, as the mirrored tiling does.
    if (property.delayClass == 2) {
        std::reverse(stepping.begin(), stepping.end());
    }
    std::int64_t largest = 0;
    for (std::size_t index = 0; index < stepping.size(); ++index) {
        const auto n = static_cast<std::int64_t>(index + 1);
        std::int64_t k = 0;
        for (const tagPackageAction& action : stepping[index]->actions) {
            if (action.key != property.key || action.knit == 0) {
                continue;
            }
            // Only actions of the key that knit count; an unstepped one among them starts the
            // count again, while skipped ones leave it alone.
            k = action.HasStep() ? k + 1 : 0;
            // A step whose last digit is 0 has no distance to divide by;
            // definitions holding one are refused when they are read.
            const std::int64_t step = action.StepValue();
            if (k == 0 || step == 0 || action.rowOffset != rowOffset) {
                continue;
            }
            // The quotient counts the offsets n - 1, n - 1 + step and so on that lie inside the
            // middle. For a middle of 7, n = 2 and step 3 these are 1 and 4: (7 - 2 + 3) / 3 = 2.
            // With row step 1 and k = 1 the result is 3.
            largest =
                std::max(largest, stepping[index]->rowStep * ((middle - n + step) / step) + k);
        }
    }
    return largest;
}

}  // namespace compile
