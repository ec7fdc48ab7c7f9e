#pragma once

// A pattern of one knitted row under the end mark, for benchmarks that fill
// a compile core's pages as the row generators do.
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"

#include <memory>

namespace vekbench {

struct PagePattern {
    compile::tagHcdBufferInfo set;
    compile::tagMachineCompileInfo machine;
    compile::tagMachineCompileParameter options;

    PagePattern(std::uint32_t width, std::uint32_t systems) {
        set.parts[compile::KnitImageSlot].Create(width, 2, 1);
        compile::tagDataBufferInfo& funcLine = set.parts[compile::FuncLineImageSlot];
        funcLine.Create(compile::FuncLineColumns, 2, 0);
        funcLine.SetAt(1, compile::CCompileAssist::GetFuncOffset(compile::funcline::kEndMark), 1);
        set.parts[compile::UwdSlot].Alloc(compile::UwdBlockBytes);
        machine.knittingSystems = systems;
        machine.inch = 14;
    }

    // A core bound to the pattern, its width measured.
    std::unique_ptr<compile::CCompileCore> Core() {
        auto core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(set, machine, options, false);
        core->MeasurePattern();
        return core;
    }
};

}  // namespace vekbench
