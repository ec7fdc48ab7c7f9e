// The needle amounts and groups that the stitch passes read from a pass
// row: each colour's move amount, and the moving group of each bone crossing.

#include "compiler/core/BoneCrossings.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>

namespace compile {

// Turns a row of colours into one amount and one group number per needle, kept in m_needleAmounts
// and m_needleGroups until the next fill. RefreshBoneSlots is the throwing way in; BuildBoneSlots
// returns 0 or the 1-based needle of a failed crossing, and refills only when the row, one of the
// two flags or the width differs from the last fill. SelectPlanColors reads the groups, so they
// have to be built for its row first.
int StitchPasses::BuildBoneSlots(std::span<const std::uint8_t> colours) {
    const std::span<const std::uint8_t> row =
        colours.first(std::min<std::size_t>(colours.size(), m_state.m_nWidth));
    const bool everySecond = (*m_state.m_pParameter)[OptionField19] != 0;
    const bool specialWeave = m_state.IsSpecialWeaveRow();
    // The passes of a row ask again for the colours they started from.
    BoneSlotsSource& source = m_boneSlotsSource;
    if (source.built && source.everySecond == everySecond && source.specialWeave == specialWeave &&
        m_needleAmounts.size() == m_state.m_nWidth && std::ranges::equal(source.colours, row)) {
        return source.result;
    }
    // The entry counts as unbuilt while it is refilled, so an exception on the way cannot leave a
    // half filled result to be reused. A failing needle is kept like a success and returned again
    // for the same row.
    source.built = false;
    source.colours.assign(row.begin(), row.end());
    source.everySecond = everySecond;
    source.specialWeave = specialWeave;
    source.result = FillBoneSlots(row, everySecond, specialWeave);
    source.built = true;
    return source.result;
}

int StitchPasses::FillBoneSlots(std::span<const std::uint8_t> row, bool everySecond,
                                bool specialWeave) {
    m_needleAmounts.assign(m_state.m_nWidth, 0);
    m_needleGroups.assign(m_state.m_nWidth, 0);
    const auto amountOf = [this](std::uint8_t colour) { return m_state.m_MoveAmounts[colour]; };
    // Rows are long runs of one colour: each run takes its amount at once.
    for (auto run = row.begin(); run != row.end();) {
        const std::uint8_t colour = *run;
        const auto end =
            std::find_if(run, row.end(), [colour](std::uint8_t cell) { return cell != colour; });
        if (const std::uint8_t amount = amountOf(colour); amount != 0) {
            std::fill_n(m_needleAmounts.begin() + (run - row.begin()), end - run, amount);
        }
        run = end;
    }
    // A special weave row keeps its plain colour amounts, with each needle in group 0 and no
    // crossing looked at.
    if (specialWeave) {
        return 0;
    }
    const std::size_t step = everySecond ? 2 : 1;
    const auto mark = [&](std::size_t from, std::size_t length, std::uint8_t amount,
                          std::uint8_t group) {
        for (std::size_t i = 0; i < length; ++i) {
            m_needleAmounts[from + i * step] = amount;
            m_needleGroups[from + i * step] = group;
        }
    };
    return bones::ScanBoneCrossings(
        row, everySecond, true, [&](const bones::BoneCrossing& crossing) {
            const std::uint8_t leftAmount = amountOf(crossing.leftMove);
            const std::uint8_t rightAmount = amountOf(crossing.rightMove);
            // For 18 18 29 29 with step 1 the span is 2 and the run difference 0, so the move
            // colours are 207 + 2 + 0 - 1 = 208 and 61 + 2 - 1 = 62. The left run joins group 1
            // only if the amount of 62 is not above that of 208; otherwise both runs stay in group
            // 0.
            const bool leftMoves = crossing.leftMoves && rightAmount <= leftAmount;
            const bool rightMoves = !crossing.leftMoves && leftAmount <= rightAmount;
            mark(crossing.left, crossing.leftLength, leftAmount, leftMoves ? 1 : 0);
            mark(crossing.right, crossing.rightLength, rightAmount, rightMoves ? 1 : 0);
        });
}

void StitchPasses::SelectPlanColors(std::span<const std::uint8_t> colours,
                                    std::span<std::uint8_t> out, std::uint8_t group) const {
    for (std::size_t needle = 0; needle < out.size(); ++needle) {
        // Needles beyond the built groups count as group 0, and those beyond `colours` come out as
        // 0.
        const bool inGroup =
            needle < m_needleGroups.size() ? m_needleGroups[needle] == group : group == 0;
        out[needle] = inGroup && needle < colours.size() ? colours[needle] : 0;
    }
}

void StitchPasses::RefreshBoneSlots(std::span<const std::uint8_t> colours) {
    if (const int needle = BuildBoneSlots(colours); needle > 0) {
        throw CCompileException(kErrorBone, {m_state.CurrentUserRow(), needle});
    }
}

}  // namespace compile
