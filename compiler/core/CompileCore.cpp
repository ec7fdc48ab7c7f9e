#include "compiler/core/CompileCore.h"

#include "compiler/assist/CompileAssist.h"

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

}  // namespace compile
