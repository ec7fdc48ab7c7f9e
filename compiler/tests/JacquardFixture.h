#pragma once

// A compile core on row 3 of a jacquard row: the per-needle arrays an
// n-colours row hands its pass steps, written as lists, and plans read back
// as text (one hex digit a needle, '.' for 0).

#include "compiler/tests/KnitRowFixture.h"

#include <array>
#include <string>
#include <vector>

namespace compiletest {

class JacquardRow : public KnitRowCore {
public:
    static constexpr std::uint32_t Row = 3;

    JacquardRow(std::uint32_t width, std::uint8_t weaveMode2)
        : KnitRowCore(width, 1), m_width(width) {
        Func(Row, 14, 2, weaveMode2);
        StartAt(Row);
        core->Planner().SetRowWeaveMode();
        passColors.assign(width, 1);
        intarsiaColors.assign(width, 5);
        mode2Colors.assign(width, weaveMode2);
        tieInMarks.assign(width, 0);
        Steps({7, 5});
    }

    // Step colours in step order, each colour's order number its step.
    void Steps(std::vector<std::uint8_t> colours) {
        stepColors = std::move(colours);
        for (std::size_t step = 0; step < stepColors.size(); ++step) {
            colorOrder[stepColors[step]] = static_cast<std::uint8_t>(step);
        }
    }

    compile::tagColorPassRow PassRow() {
        return {
            .passColors = passColors,
            .intarsiaColors = intarsiaColors,
            .mode2Colors = mode2Colors,
            .tieInMarks = tieInMarks,
            .oneByOne = &oneByOne,
            .repeatRows = repeatRows,
            .colorOrder = colorOrder,
            .stepColors = stepColors,
        };
    }

    // The colours that knit in `step`: the pass colour where the intarsia
    // colour is the step's, 254 where that pass colour is 0.
    std::vector<std::uint8_t> StepNeedles(std::uint32_t step) const {
        std::vector<std::uint8_t> colours(m_width, 0);
        for (std::size_t needle = 0; needle < m_width; ++needle) {
            if (intarsiaColors[needle] == stepColors[step]) {
                colours[needle] = passColors[needle] != 0 ? passColors[needle] : 254;
            }
        }
        return colours;
    }

    std::string Text(const std::vector<std::uint8_t>& plan) const {
        return PlanText(plan, m_width);
    }

    struct Plans {
        std::string front;
        std::string back;
        friend bool operator==(const Plans&, const Plans&) = default;
    };

    std::vector<std::uint8_t> passColors;
    std::vector<std::uint8_t> intarsiaColors;
    std::vector<std::uint8_t> mode2Colors;
    std::vector<std::uint8_t> tieInMarks;
    compile::tagDataBufferInfo oneByOne;
    std::uint32_t repeatRows = 0;
    std::array<std::uint8_t, 256> colorOrder{};
    std::vector<std::uint8_t> stepColors;

private:
    std::uint32_t m_width;
};

inline std::ostream& operator<<(std::ostream& out, const JacquardRow::Plans& plans) {
    return out << "front " << plans.front << " back " << plans.back;
}

}  // namespace compiletest
