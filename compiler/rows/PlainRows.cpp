// Plain rows: every pass whose weave mode has no handler of its own, knitted
// with the row's two yarn pairs.

#include "compiler/rows/PlainRows.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

namespace compile {
// Knits one row as a fixed chain of passes over the planner's pass colours, ending with the
// connect pass. The yarn check stands first, so a row whose yarns are not ready throws before it
// has generated a pass or set the yarn pairs. The stitch pass reports through a flag whether moves
// are left over, and only then does the column 3 pass run.
void PlainRows::CompileRowPlain() {
    RequireRowYarnsReady();
    m_stitches.GenerateColumn0Pass(m_planner.m_pPassColors);
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    bool deferredMoves = false;
    m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors,
                                  &deferredMoves, nullptr, 0, 0, 0, true, true);
    if (deferredMoves) {
        m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors);
    }
    m_stitches.GenerateColumn7Pass(m_planner.m_pPassColors);
    m_frames.ConnectPass(m_planner.m_pPassColors);
}

void PlainRows::RequireRowYarnsReady() const {
    for (const std::uint32_t pair : {m_yarns.RowYarnPairA, m_yarns.RowYarnPairB}) {
        if (!IsYarnPairReady(pair)) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
    }
}

bool PlainRows::IsYarnPairReady(std::uint32_t pair) const {
    const std::uint8_t first = FirstYarnOf(pair);
    const std::uint8_t second = SecondYarnOf(pair);
    // Yarn numbers count from 1, so yarn 3 is looked up at index 2. The tests for 0 below must
    // come first, or an absent yarn would index -1.
    const auto inWork = [this](std::uint8_t yarn) { return m_yarns.m_yarnTable[yarn - 1] != 0; };
    if ((first != 0 && !inWork(first)) || (second != 0 && !inWork(second))) {
        return false;
    }
    // A pair with one yarn or none has no sides to compare and passes.
    return first == 0 || second == 0 ||
           !m_yarns.AreYarnSidesDifferent(static_cast<std::uint8_t>(first - 1),
                                          static_cast<std::uint8_t>(second - 1));
}

}  // namespace compile
