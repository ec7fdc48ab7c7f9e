#include "compiler/core/CompileCore.h"

#include "compiler/assist/CompileAssist.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/PackedPlan.h"

namespace compile {

CCompileCore::CCompileCore() = default;

CCompileCore::~CCompileCore() {
    CloseProgress();
}

void CCompileCore::BindRecords(tagHcdBufferInfo& documentSet, tagMachineCompileInfo& machine,
                               const tagMachineCompileParameter& options, bool converted) {
    m_state.Bind(documentSet, machine, options, converted);
    m_stitches.m_boneSlotsSource.built = false;
}

// The stages are told by the window's text and bar only; the library
// keeps no resources of its own to switch to while the window is made.
void CCompileCore::OpenProgress() {
    if (!m_state.m_pProgress) {
        m_state.m_pProgress = std::make_unique<CProgressDlg>();
    }
}

void CCompileCore::CloseProgress() {
    m_state.m_pProgress.reset();
}

void CCompileCore::EmitPage(bool final) {
    if (!m_pages.CompletePage(final)) {
        return;
    }
    m_gloves.BuildGlovesChain();
    m_planner.VNeckTickCount = 0;
    m_pages.AppendPage();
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

}  // namespace compile
