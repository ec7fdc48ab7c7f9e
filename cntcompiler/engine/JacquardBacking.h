#pragma once

#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/JacquardPass.h"

#include <cstdint>
#include <vector>

// The backing structures of a jacquard colour pass: which needles of the
// other colours each backing kind knits or tucks behind the face stitches.
// Kind m and kind 100 + m select the same needles; the mirrored kind codes a
// needle whose colour holds its loop on the back bed only in the front line.
namespace pellok {

// Where a pass stands in the structures' repeats. Kinds 6 and 7 work these
// out anew for the kinds after them in the same pass.
struct BackingPhase {
    int order = 0;   // the pass colour's order position
    int slot = 0;    // the pass's place in the colour sequence
    int repeat = 0;  // the repeat count of the row
};

// Rows a backing selection works in; their storage is kept from pass to pass.
struct BackingWorkRows {
    std::vector<std::uint8_t> steps;    // the needles a strided kind visits
    std::vector<std::uint8_t> answers;  // a fact of each needle's pass colour
};

class JacquardBacking {
public:
    JacquardBacking(const CompileSettings& settings, const ColourActionTable& actions);

    // Codes the backing of each kind of the pass's held kinds, kinds 1 to
    // 20 and then 101 to 120; answers the phase the last kind left.
    BackingPhase SelectBackings(const JacquardPass& pass, JacquardPassLines& lines);

    // Whether the kinds select alike in every row whose rows and pass are
    // alike: none of them follows the row's repeat count or the pass marks.
    bool FollowsRowAlone(const BackingKindSet& kinds) const;

private:
    const CompileSettings& m_settings;
    const ColourActionTable& m_actions;
    BackingWorkRows m_rows;
};

}  // namespace pellok
