#pragma once

#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

namespace compile {

// Runs one step of the knit-row engine: a compile failure passes on as it
// is, any other fault ends the compile with "Runtime Error." (53).
template <typename Step>
void RunCatchingFaults(Step&& step) {
    try {
        step();
    } catch (const CCompileException&) {
        throw;
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
}

}  // namespace compile
