#pragma once

// The four pattern canvases a pattern command reads, blank until a
// benchmark fills them: knit, intarsia and jacquard `width` x `height`, the
// function line of the same height.
#include "bench/support/BlankCanvas.h"
#include "flatmachine/commands/PatternCanvases.h"

#include <QImage>

namespace vekbench {

struct FourCanvases {
    static constexpr int kFuncColumns = 106;

    FourCanvases(int width, int height)
        : knit(BlankCanvas(width, height)),
          intarsia(BlankCanvas(width, height)),
          jacquard(BlankCanvas(width, height)),
          funcLine(BlankCanvas(kFuncColumns, height)) {}

    velmar::PatternCanvases Canvases() const { return {knit, intarsia, jacquard, funcLine}; }

    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
};

}  // namespace vekbench
