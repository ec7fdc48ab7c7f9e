#pragma once

#include "compiler/records/GlovesChain.h"
#include "flatmachine/compile/CompileOptions.h"
#include "flatmachine/compile/ExpandConversion.h"

#include <cstdint>
#include <vector>

namespace velmar {

// What one flat machine keeps for its compiles: the options its compile
// pages edit, the stage that expands a saved pattern, what the last
// successful compile gave, and whether a compile is running, which keeps the
// compile command from starting a second one.
// The fields keep the names they had as members of CVelmarType.
struct CompileState {
    explicit CompileState(const tagFlatMachineInfo& machine) : m_compileOptions(machine) {}

    CompileOptions m_compileOptions;
    ExpandConversion m_expandConversion = ConvertSavedDocument;
    std::vector<compile::tagGlovesChainStep> m_glovesChain;
    // The first field of the build record of every HCD file written.
    int m_nBuildHcdFlag = 1;
    bool m_bCompiling = false;
};

}  // namespace velmar
