// The intarsia generator: the needle codes of one intarsia or V-neck side
// pass go to one knitting system of the current page, which the pass's yarn
// and its partner open when they stand on the side the page starts from.

#include "compiler/core/CompileCore.h"
#include "compiler/core/PlanCodes.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

constexpr std::uint32_t kErrorYarnArray3 = 5;
constexpr std::uint16_t kTicksByPass = 1;

// A stitch code that writes something on its bed; 2 names no stitch there.
bool Stitches(std::uint32_t stitch) {
    return stitch != 0 && stitch != 2;
}

bool KnitsPlain(std::uint32_t stitch) {
    return stitch == 1 || stitch == 4;
}

}  // namespace

bool CCompileCore::GenerateIntarsiaActions(std::uint8_t yarn, std::uint8_t partner,
                                           std::span<const std::uint8_t> colours,
                                           std::span<const std::uint8_t> plan,
                                           std::uint16_t patLine, std::uint16_t sideMark) {
    RunCatchingFaults([&] {
        IntarsiaPlacement placement{
            .patLine = patLine,
            .yarn = yarn,
            .partner = partner,
            .sideMark = sideMark,
        };
        bool acts = false;
        const std::size_t needles = std::min<std::size_t>(m_nWidth, colours.size());
        for (std::size_t needle = 0; needle < needles; ++needle) {
            if (GetNeedleCode(plan, needle) == 0) {
                continue;
            }
            const tagColorAction& action = m_ColorActions[colours[needle]];
            acts = acts || Stitches(action.frontCode) || Stitches(action.backCode);
            placement.plainKnit = placement.plainKnit ||
                                  (KnitsPlain(action.frontCode) && KnitsPlain(action.backCode));
        }
        placement.line21 = IsLine21SetInSystems();
        if (!acts) {
            RecordEmptyPass(patLine, patLine);
            return;
        }
        placement.carriers = YarnMask(yarn, partner);
        placement.systems = KnitSystemCount();

        std::uint8_t used = 0;
        for (const PlanCode& entry : PlanCodes(plan, m_nWidth)) {
            const std::uint8_t colour = entry.needle < colours.size() ? colours[entry.needle] : 0;
            const tagColorAction& action = m_ColorActions[colour];
            if (!Stitches(action.frontCode) && !Stitches(action.backCode)) {
                continue;
            }
            const StitchCode code{
                .code = entry.code,
                .needle = static_cast<std::int32_t>(entry.needle),
                .front = action.frontCode,
                .back = action.backCode,
            };
            PlacePassCode(
                used, [&] { return PlaceIntarsiaCodeOnPage(code, placement); },
                [&] { return StartIntarsiaCodeOnNextPage(code, placement); });
        }
        AssembleSystems(used);
        m_CurPage.SetWord(CntWord::TickFlag, kTicksByPass);
    });
    return true;
}

// System 1 first; later systems while the code is unplaced and the row has
// no fixed system. A system holding the pass joins; a free one opens when
// the yarns can come across.
int CCompileCore::PlaceIntarsiaCodeOnPage(const StitchCode& code,
                                          const IntarsiaPlacement& placement) {
    if (m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        return 0;
    }
    for (int system = 1; system <= placement.systems; ++system) {
        if (system >= 2 && IsSystemInRange()) {
            return 0;
        }
        if (!MayTakeIntarsiaPass(system, placement)) {
            continue;
        }
        const std::uint16_t line = m_CurPage.GetPatLine(system, false);
        if (line == placement.patLine) {
            PlaceIntarsiaCode(system, code, placement, false);
            return system;
        }
        if (line == 0 && SetYarnPairAndToggle(placement.yarn, placement.partner, m_nPageNo)) {
            PlaceIntarsiaCode(system, code, placement, true);
            return system;
        }
    }
    return 0;
}

int CCompileCore::StartIntarsiaCodeOnNextPage(const StitchCode& code,
                                              const IntarsiaPlacement& placement) {
    const auto yarnsCross = [&] {
        return SetYarnPairAndToggle(placement.yarn, placement.partner, m_nPageNo);
    };
    EmitPage(false);
    if (!yarnsCross()) {
        EmitPage(false);
        if (!yarnsCross()) {
            throw CCompileException(kErrorYarnArray3, {CurrentUserRow()});
        }
    }
    PlaceIntarsiaCode(1, code, placement, true);
    return 1;
}

bool CCompileCore::MayTakeIntarsiaPass(int system, const IntarsiaPlacement& placement) const {
    if (placement.systems >= 2) {
        // A plain-knit pass waits for the transfers of other systems unless
        // the rows ask for it with function line 21.
        if (placement.plainKnit && !placement.line21) {
            for (int other = 1; other <= placement.systems; ++other) {
                if (other != system && m_CurPage.IsSystemActionKind2(other)) {
                    return false;
                }
            }
        }
        if (!AreSystemsSameRowClass(system) || !IsSystemFreeForAction(system, false)) {
            return false;
        }
    }
    return !m_CurPage.IsSystemActionKind2(system);
}

void CCompileCore::PlaceIntarsiaCode(int system, const StitchCode& code,
                                     const IntarsiaPlacement& placement, bool open) {
    for (const bool front : {true, false}) {
        if (!PlaceBedStitch(system, front, front ? code.front : code.back, code)) {
            continue;
        }
        if (open) {
            m_CurPage.SetPatLine(system, true, placement.patLine);
            m_CurPage.SetPatLine(system, false, placement.patLine);
            m_CurPage.SetYarnMask(system, placement.carriers);
        }
        SetSystemRowNumbers(system);
    }
    m_CurPage.SetSystemAuxE(system, placement.sideMark);
}

}  // namespace compile
