#include "compiler/core/CompileCore.h"

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/PackedPlan.h"

namespace compile {

CCompileCore::CCompileCore() = default;

CCompileCore::~CCompileCore() {
    CloseProgress();
}

void CCompileCore::BindRecords(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                               const tagMachineCompileParameter& options, bool converted) {
    m_pHcdBuffers = &documentSet;
    m_pMachineInfo = &machine;
    m_pParameter = &options;
    m_bSkipMarkedRows = converted;
    CCompileAssist::InitColorAction(m_ColorActions, options[OptionTuckAutoConnection] != 0);
    m_boneSlotsSource.built = false;
}

// The stages are told by the window's text and bar only; the library
// keeps no resources of its own to switch to while the window is made.
void CCompileCore::OpenProgress() {
    if (!m_pProgress) {
        m_pProgress = std::make_unique<CProgressDlg>();
    }
}

void CCompileCore::CloseProgress() {
    m_pProgress.reset();
}

void CCompileCore::SetUwdState(int item, int height, int subRow) {
    m_nUwdItem = item;
    m_nUwdHeight = height;
    m_nUwdSubRow = subRow;
}

void CCompileCore::ResetMeasures() {
    m_nWidth = 0;
    m_nWidthCopy = 0;
    m_nRows = 0;
    m_nPlanBytes = 0;
    m_nFuncWidth = 0;
}

void CCompileCore::GetPlanNeedleRange(std::span<const std::uint8_t> plan, std::int32_t& first,
                                      std::int32_t& last) {
    first = -1;
    last = -1;
    for (std::size_t needle = 0; needle < 2 * plan.size(); ++needle) {
        if (GetNeedleCode(plan, needle) == 0) {
            continue;
        }
        if (first < 0) {
            first = static_cast<std::int32_t>(needle);
        }
        last = static_cast<std::int32_t>(needle);
    }
}

bool CCompileCore::MarksWithoutComb() const {
    return m_pMachineInfo->cntMarks != 0 && m_nCombState == 0;
}

}  // namespace compile
