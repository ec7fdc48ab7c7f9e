#pragma once

#include <QStringList>

#include <functional>

// The start ribbing of a new pattern, and whether its start needles fit.
namespace velmar {

// Where a ribbing's cycle starts on each bed and how wide it is.
struct RibbingCycle {
    int frontStart = 0;
    int cycle = 1;
    int backStart = 0;
};

// The ribbing kinds and their front/back variants that a new pattern may
// start with, in combo order; no kinds while the craft bill's ribbing is not
// there.
struct RibbingCatalogue {
    QStringList kinds;
    QStringList variants;
    // The cycle of a kind and variant index; never a cycle of 0.
    std::function<RibbingCycle(int kind, int variant)> cycleOf;
};

struct StartRibbing {
    bool ticked = false;
    int kind = -1;
    int variant = -1;
    int needles = 0;
};

enum class StartNeedleCheck {
    Passed,
    OutOfRange,     // not above 32 and below the canvas width
    OffTheCycle,    // the ribbing's cycle does not fit the needles
    NoRibbingKind,  // no kind chosen
};

// Passes without a ticked ribbing. The cycle is tested only in the craft
// bill's ribbing mode.
StartNeedleCheck CheckStartNeedles(const StartRibbing& ribbing, int canvasWidth, bool ribbingMode,
                                   const RibbingCatalogue& catalogue);

}  // namespace velmar
