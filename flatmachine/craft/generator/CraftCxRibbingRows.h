#pragma once

#include "flatmachine/craft/generator/CraftCxBottom.h"

namespace velmar {

class CraftCxRun;

// The ribbing knit kind "Common Knit(2)".
inline constexpr int kCommonKnit2Kind = 7;

// The ribbing of a piece: its first row, the race rows, the ribbing rows
// (fewer with economy) and the transition of the last rows into the body's
// knit kind.
class CraftCxRibbingRows {
public:
    CraftCxRibbingRows(CraftCxRun& run, CraftCxBottomState& bottom)
        : m_run(run), m_bottom(bottom), m_triple(Triple()) {}

    // The rows up to the ribbing's end; false when a block found no room.
    bool Draw();
    // Redraws the last ribbing rows for the body's knit kind.
    void DrawTransition();

    // The ribbing rows: 2 a revolution, or 4, 10 or 12 with economy.
    int RibbingRows() const;

private:
    enum class Economy { None, Short, Long };

    bool DrawFirstRow();
    bool DrawRaceRows();
    void MarkRaceNeedles(int row, int index, int count) const;
    bool DrawRibbing();
    void DrawNoKindRibbing(Economy economy, int rows) const;
    void DrawKindRibbing(Economy economy, int rows);
    // Rows of the second ribbing yarn every other row (`step` 2) or two of
    // every four, below `limit`; the last one's edge goes outside.
    void MarkRibbingYarn2(int step, int limit, bool separate) const;
    // The second ribbing yarn's rows and the Lycra rows.
    void MarkRibbingYarns(Economy economy, int rows, int step) const;
    void MarkRibbingCounter(Economy economy) const;
    void MarkRibbingEnd() const;
    Economy EconomyOf() const;
    bool FillRows(int rows, const std::function<void(const platform::Rect&)>& fill);
    void EdgeRows(int row, int rows) const;
    RibbingTriple Triple() const;
    int Setting(int key) const;

    CraftCxRun& m_run;
    CraftCxBottomState& m_bottom;
    RibbingTriple m_triple;
};

}  // namespace velmar
