// The cam check that guards the cam code of a system's beds, and the sides
// of the yarn carriers: an odd page takes the carriers from the left (side 1)
// to the right (side 2), an even page back.

#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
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

std::uint32_t PairOf(std::uint8_t first, std::uint8_t second) {
    return static_cast<std::uint32_t>(first) << 8 | second;
}

// The side the carriers start from on a page of this parity.
std::uint8_t StartSide(std::int32_t parity) {
    return parity % 2 != 0 ? 1 : 2;
}

}  // namespace

void CCompileCore::CheckCamConflict(int system, bool front, std::uint16_t code,
                                    std::int32_t needle) const {
    const CamClass added = ClassOf(code);
    const CamClass held = ClassOf(m_pages.m_CurPage.GetCamCode(system, front));
    const CamClass other = ClassOf(m_pages.m_CurPage.GetCamCode(system, !front));
    if (IsSameBedConflict(held, added) || IsCrossBedConflict(other, added)) {
        throw CCompileException(kErrorCamConflict, {m_state.CurrentUserRow(), needle + 1});
    }
}

void CCompileCore::CheckYarnNumber(std::uint8_t yarn) const {
    if (yarn > kHighestYarn) {
        throw CCompileException(kErrorYarn, {m_state.CurrentUserRow(), yarn});
    }
}

bool CCompileCore::IsPairOnSide(std::uint32_t pair, std::int32_t parity) const {
    const std::uint8_t first = FirstYarnOf(pair);
    const std::uint8_t second = SecondYarnOf(pair);
    return (first != 0 || second != 0) && AreYarnsOnSide(first, second, parity);
}

void CCompileCore::ToggleSidesOfPair(std::uint32_t pair) {
    const std::uint8_t first = FirstYarnOf(pair);
    const std::uint8_t second = SecondYarnOf(pair);
    // A pair that names one yarn twice moves it once.
    for (const std::uint8_t yarn : {first, second == first ? std::uint8_t{0} : second}) {
        if (yarn != 0) {
            std::uint8_t& side = m_yarnTable[yarn - 1u];
            side = side == 1 ? 2 : 1;
        }
    }
}

bool CCompileCore::ToggleYarnSides(std::uint8_t yarnA, std::uint8_t yarnB, std::int32_t parity) {
    const std::uint32_t pair = PairOf(yarnA, yarnB);
    if (!IsPairOnSide(pair, parity)) {
        return false;
    }
    ToggleSidesOfPair(pair);
    return true;
}

bool CCompileCore::SetYarnPairAndToggle(std::uint8_t yarnA, std::uint8_t yarnB,
                                        std::int32_t parity) {
    CurYarnPair = PairOf(yarnA, yarnB);
    return ToggleYarnSides(yarnA, yarnB, parity);
}

bool CCompileCore::SelectYarnPairAndToggle(std::int32_t parity, const tagYarnArrayEntry* entry) {
    if (entry != nullptr) {
        CurYarnPair = entry->yarn;
        return ToggleYarnSides(0, entry->yarn, parity);
    }
    for (const std::uint32_t pair : {YarnPairA, YarnPairB}) {
        CurYarnPair = pair;
        if (IsPairOnSide(pair, parity)) {
            ToggleSidesOfPair(pair);
            return true;
        }
    }
    return false;
}

std::uint32_t CCompileCore::CurYarnMask() const {
    return YarnMask(FirstYarnOf(CurYarnPair), SecondYarnOf(CurYarnPair));
}

std::uint32_t CCompileCore::YarnMask(std::uint8_t yarnA, std::uint8_t yarnB) const {
    std::uint32_t mask = 0;
    for (const std::uint8_t yarn : {yarnA, yarnB}) {
        CheckYarnNumber(yarn);
        if (yarn != 0) {
            mask |= 1u << (yarn - 1u);
        }
    }
    return mask;
}

bool CCompileCore::AreYarnsOnSide(std::uint8_t yarnA, std::uint8_t yarnB,
                                  std::int32_t parity) const {
    const std::uint8_t wanted = StartSide(parity);
    for (const std::uint8_t yarn : {yarnA, yarnB}) {
        CheckYarnNumber(yarn);
        if (yarn != 0 && m_yarnTable[yarn - 1u] != wanted) {
            return false;
        }
    }
    return true;
}

bool CCompileCore::AreYarnSidesDifferent(std::uint8_t i, std::uint8_t j) const {
    for (const int yarn : {i + 1, j + 1}) {
        if (yarn > kHighestYarn) {
            throw CCompileException(kErrorYarn, {m_state.CurrentUserRow(), yarn});
        }
    }
    const std::uint8_t side = m_yarnTable[i];
    return !((side == 1 || side == 2) && side == m_yarnTable[j]);
}

}  // namespace compile
