// The cam check that guards the cam code of a system's beds: codes of
// different classes cannot share a bed, nor classes A and C a system.

#include "compiler/core/CompileCore.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

constexpr std::uint32_t kErrorCamConflict = 20;

// The cam codes that may share a bed; codes in no class share with any.
enum class CamClass { None, A, B, C, D };

CamClass ClassOf(std::uint16_t code) {
    switch (code) {
        case 1:
        case 3:
            return CamClass::A;
        case 2:
        case 100:
        case 101:
            return CamClass::B;
        case 4:
        case 102:
        case 103:
            return CamClass::C;
        case 5:
            return CamClass::D;
        default:
            return CamClass::None;
    }
}

bool IsSameBedConflict(CamClass held, CamClass added) {
    return held != CamClass::None && added != CamClass::None && held != added;
}

// Class A on one bed of a system and class C on the other cannot stand.
bool IsCrossBedConflict(CamClass other, CamClass added) {
    return (added == CamClass::A && other == CamClass::C) ||
           (added == CamClass::C && other == CamClass::A);
}

}  // namespace

void KnitRowPlanner::CheckCamConflict(int system, bool front, std::uint16_t code,
                                      std::int32_t needle) const {
    const CamClass added = ClassOf(code);
    const CamClass held = ClassOf(m_pages.m_CurPage.GetCamCode(system, front));
    const CamClass other = ClassOf(m_pages.m_CurPage.GetCamCode(system, !front));
    if (IsSameBedConflict(held, added) || IsCrossBedConflict(other, added)) {
        throw CCompileException(kErrorCamConflict, {m_state.CurrentUserRow(), needle + 1});
    }
}

}  // namespace compile
