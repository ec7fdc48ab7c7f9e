#pragma once

#include "flatmachine/craft/CraftCxFields.h"

#include <bitset>

namespace velmar {

// The controls of the craft-bill dialog that its rules enable and disable.
enum class CraftCxControl {
    Rubbishs,
    RibbingSide,
    LycarCount,
    Side,
    MiddleNeedles,
    LeftNeedles,
    RightNeedles,
    NeckOffset,
    KeepIntarsia,
    KnitCenterCol,
    KnitCenterRow,
    MarginHorzUp,
    MarginHorzDown,
    MarginVert,
    VNeckSplit,
    VNeckSplitValue,
    CNeckSplit,
    VNeckIntarsia,
    TakeMiddlePin,
    MiddleMark,
    MiddleMarkValue,
    Preview,
    Count
};

// The craft bill as its dialog shows it: the fields and which controls may be
// used. Each rule changes fields and enabled states together; a disabled
// control keeps its value unless its rule clears it. The dialog takes the
// controls into the fields before a rule and shows both afterwards.
class CraftCxForm {
public:
    // `knitColumns` is the width of the knit canvas, whose middle is the
    // default knit centre.
    explicit CraftCxForm(int knitColumns);

    tagCraftCxFields& Fields() { return m_fields; }
    const tagCraftCxFields& Fields() const { return m_fields; }
    bool IsEnabled(CraftCxControl control) const;
    bool ShowsRightBody() const { return m_fields.SymmetryBody == 0; }
    bool ShowsRightNeck() const { return m_fields.SymmetryNeck == 0; }

    // Every field at its default; the enabled states stay.
    void SetDefaults();
    // The rules that hold after a craft bill is shown: ribbing kind, neck
    // kind, Join Lycar, Pull Board, Keep Knit and the densities.
    void UpdateControlStates();
    // After "New": as UpdateControlStates, but Preview keeps its state.
    void ApplyNewRules();

    // Ribbing kind 0, 8 or none has no side.
    void ApplyRibbingKindRule();
    // A cut neck allows a side piece and the neck splits, a dummy neck or
    // none the middle mark, and only a piece with a neck its neck needles.
    void ApplyNeckKindRule();
    // A side piece has no neck splits. Only while the side list is enabled.
    void ApplySideRule();
    void ApplyKeepKnitRule();
    // "Take Middle Pin" needs an odd number of start needles.
    void ApplyStartNeedlesRule();
    // A v-neck split has its value and no v-neck intarsia.
    void ApplyVNeckSplitRule();
    void ApplyMiddleMarkRule();
    void ApplyJoinLycarRule();
    // A pull board knits no waste rows of the dialog's count.
    void ApplyPullBoardRule();
    // Preview needs both densities.
    void ApplyDensityRule();
    // An odd v-neck split value goes one down; none left becomes 2.
    void NormaliseVNeckSplitValue();
    // The densities, shown in the old unit, into the unit of `densityMode`.
    void ConvertDensities(int densityMode);

private:
    void Enable(CraftCxControl control, bool enabled);
    // Disables a check box and clears it, or enables it as it is.
    void AllowCheck(CraftCxControl control, int& field, bool allowed);

    tagCraftCxFields m_fields;
    int m_nKnitColumns;
    std::bitset<static_cast<std::size_t>(CraftCxControl::Count)> m_disabled;
};

}  // namespace velmar
