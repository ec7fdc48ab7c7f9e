/*
 * Builds diagnostics whose printer writes each line as UTF-8 to standard output, leaving the
 * carrier log path empty.
 */
#include "compiler/convert/stoll/StollStatus.h"

#include <cstdio>

namespace compile::stoll {

StollDiagnostics StandardOutputDiagnostics() {
    StollDiagnostics diagnostics;
    diagnostics.printLine = [](const QString& line) {
        std::fputs(line.toUtf8().append('\n').constData(), stdout);
    };
    return diagnostics;
}

}  // namespace compile::stoll
