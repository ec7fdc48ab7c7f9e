#pragma once

#include "compiler/workparams/WorkParams.h"

#include <QString>

#include <array>

namespace velmar {

// The work parameters of one flat machine, loaded from the machine database
// (the default machine's for the parameters it has none of), which the
// compile, the work-parameter page and the simulation read.
// The fields keep the names they had as members of CVelmarType.
struct MachineWorkParams {
    compile::tagWorkParamData m_workParam;
    // Three work-parameter texts, emptied by each load.
    std::array<QString, 3> m_strWorkText;
};

}  // namespace velmar
