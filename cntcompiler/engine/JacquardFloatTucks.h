#pragma once

#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/JacquardPass.h"

// Tucks that tie down long floats of a jacquard pass (sub-kinds 1 and 101):
// in every stretch of jacquard needles that the pass leaves unselected and
// that is at least TUCKDISTANCE long, groups of up to TUCKNUMBER needles
// every TUCKINTERVAL needles take the tuck that TUCKMODE chooses. Some tuck
// modes mark the needle for the row's mark pass (15 front, 17 back), which
// drops the tuck again.
namespace pellok {

class JacquardFloatTucks {
public:
    JacquardFloatTucks(const CompileSettings& settings, const ColourActionTable& actions);

    // Whether the pass ties its floats down at all.
    bool Applies(const JacquardPass& pass, const JacquardPassLines& lines) const;

    // Tucks every unselected stretch of a pass that Applies(); `repeat` is
    // the row's repeat count as the backing structures left it.
    void Insert(const JacquardPass& pass, JacquardPassLines& lines, int repeat) const;

private:
    // The tucks of one stretch from `first` to before `end`; `firstNeedle`
    // is the first needle of the pass's jacquard area.
    void InsertFloatTucks(const JacquardPass& pass, JacquardPassLines& lines, int first, int end,
                          int repeat, int firstNeedle) const;

    // One tuck at the needle, written only where its line is still empty.
    void SetFloatTuck(const JacquardPass& pass, JacquardPassLines& lines, int needle) const;

    // A needle of the jacquard area with a colour of its own.
    static bool InArea(const JacquardPass& pass, int needle);

    const CompileSettings& m_settings;
    const ColourActionTable& m_actions;
};

}  // namespace pellok
