// The intarsia and yarn-plan generators: the needle codes of a pass knitted
// by one yarn (and its partner) or by a list of yarns go to one knitting
// system of the current page, which the yarns open.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/OtherSystems.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PlanCodes.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>

namespace compile {
namespace {

constexpr std::uint16_t kTicksByPass = 1;

// A stitch code that writes something on its bed; 2 names no stitch there.
bool Stitches(std::uint32_t stitch) {
    return stitch != 0 && stitch != 2;
}

bool KnitsPlain(std::uint32_t stitch) {
    return stitch == 1 || stitch == 4;
}

}  // namespace

bool ColorPasses::GenerateIntarsiaActions(std::uint8_t yarn, std::uint8_t partner,
                                          std::span<const std::uint8_t> colours,
                                          const YarnPassPlan& plan, std::uint16_t patLine,
                                          std::uint16_t sideMark) {
    RunCatchingFaults([&] {
        YarnPassPlacement placement = SurveyYarnPass(colours, plan, patLine);
        if (!placement.acts) {
            m_stitches.RecordEmptyPass(patLine, patLine);
            return;
        }
        placement.yarn = yarn;
        placement.partner = partner;
        placement.sideMark = sideMark;
        placement.carriers = m_yarns.YarnMask(yarn, partner);
        placement.togglesOnOpen = true;
        const int system = PlaceYarnPassCodes(colours, plan, placement);
        m_rowActions.AssembleRowActions(system);
        m_pages.m_CurPage.SetWord(CntWord::TickFlag, kTicksByPass);
    });
    return true;
}

ColorPasses::YarnPassPlacement ColorPasses::SurveyYarnPass(std::span<const std::uint8_t> colours,
                                                           const YarnPassPlan& plan,
                                                           std::uint16_t patLine) const {
    YarnPassPlacement placement;
    placement.patLine = patLine;
    constexpr std::uint8_t kActs = 1;
    constexpr std::uint8_t kKnitsPlain = 2;
    // Worked out for the colours the row holds only.
    constexpr std::uint8_t kUnknown = 0x80;
    std::array<std::uint8_t, 256> traitsOf{};
    traitsOf.fill(kUnknown);
    const auto traitsOfColour = [&](std::uint8_t colour) {
        std::uint8_t& traits = traitsOf[colour];
        if (traits == kUnknown) {
            const tagColorAction& action = m_state.m_ColorActions[colour];
            const bool acts = Stitches(action.frontCode) || Stitches(action.backCode);
            const bool plain = KnitsPlain(action.frontCode) && KnitsPlain(action.backCode);
            traits = static_cast<std::uint8_t>((acts ? kActs : 0) | (plain ? kKnitsPlain : 0));
        }
        return traits;
    };
    // The needles with a code until both traits are found; a long run of a
    // colour that adds no trait is passed at once.
    const std::span<const std::uint8_t> row =
        colours.first(std::min({std::size_t{m_state.m_nWidth}, colours.size(), plan.to}));
    std::uint8_t traits = 0;
    for (std::size_t needle = plan.from; needle < row.size() && traits != (kActs | kKnitsPlain);) {
        const auto adds = static_cast<std::uint8_t>(traitsOfColour(row[needle]) & ~traits);
        if (adds == 0) {
            needle = platform::stepOver(row, needle);
            continue;
        }
        if (GetNeedleCode(plan.line, needle) != 0) {
            traits |= adds;
        }
        ++needle;
    }
    placement.acts = (traits & kActs) != 0;
    placement.plainKnit = (traits & kKnitsPlain) != 0;
    placement.line21 = placement.plainKnit && m_planner.IsLine21SetInSystems();
    return placement;
}

// Each code once, at its leftmost needle, with the stitches of that
// needle's colour. The tests of a system do not depend on the code, so the
// system the first code finds takes every code.
int ColorPasses::PlaceYarnPassCodes(std::span<const std::uint8_t> colours, const YarnPassPlan& plan,
                                    YarnPassPlacement& placement) {
    placement.systems = m_state.KnitSystemCount();
    int system = 0;
    for (const PlanCode& entry : PlanCodes(
             plan.line, plan.from, std::min<std::size_t>(plan.to, m_state.m_nWidth), colours)) {
        const tagColorAction& action = m_state.m_ColorActions[entry.colour];
        if (!Stitches(action.frontCode) && !Stitches(action.backCode)) {
            continue;
        }
        const StitchPasses::StitchCode code{
            .code = entry.code,
            .needle = static_cast<std::int32_t>(entry.needle),
            .front = action.frontCode,
            .back = action.backCode,
        };
        system = PlaceYarnPassCodeOnPage(code, placement);
        if (system == 0) {
            system = StartYarnPassOnNextPage(placement);
            PlaceYarnPassCode(system, code, placement, true);
        }
    }
    return system;
}

// System 1 first; later systems while the code is unplaced and the row has
// no fixed system. A system holding the pass joins; a free one opens, for
// an intarsia pass only when its yarns can come across.
int ColorPasses::PlaceYarnPassCodeOnPage(const StitchPasses::StitchCode& code,
                                         const YarnPassPlacement& placement) {
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0) {
        return 0;
    }
    for (int system = 1; system <= placement.systems; ++system) {
        if (system >= 2 && m_planner.IsSystemInRange()) {
            return 0;
        }
        // A system that holds another line takes nothing, whatever its
        // tests would say: they are not asked.
        const std::uint16_t line = m_pages.m_CurPage.GetPatLine(system, false);
        if ((line != placement.patLine && line != 0) || !MayTakeYarnPass(system, placement)) {
            continue;
        }
        if (line == placement.patLine) {
            PlaceYarnPassCode(system, code, placement, false);
            return system;
        }
        if (line == 0 &&
            (!placement.togglesOnOpen ||
             m_yarns.SetYarnPairAndToggle(placement.yarn, placement.partner, m_pages.m_nPageNo))) {
            PlaceYarnPassCode(system, code, placement, true);
            return system;
        }
    }
    return 0;
}

// The pass opens system 1 of a new page whose direction suits its yarns:
// an intarsia pass moves its yarns there, or on the page after it, or
// fails; a yarn-plan pass waits one page more when its first yarn stands
// wrong.
int ColorPasses::StartYarnPassOnNextPage(const YarnPassPlacement& placement) {
    m_emitter.EmitPage(false);
    if (!placement.togglesOnOpen) {
        const std::uint8_t side =
            placement.yarn == 0 ? std::uint8_t{0} : m_yarns.m_yarnTable[placement.yarn - 1U];
        if (side != (m_pages.m_nPageNo % 2 != 0 ? 1 : 2)) {
            m_emitter.EmitPage(false);
        }
        return 1;
    }
    const auto yarnsCross = [&] {
        return m_yarns.SetYarnPairAndToggle(placement.yarn, placement.partner, m_pages.m_nPageNo);
    };
    if (!yarnsCross()) {
        m_emitter.EmitPage(false);
        if (!yarnsCross()) {
            throw CCompileException(kErrorYarnArray3, {m_state.CurrentUserRow()});
        }
    }
    return 1;
}

bool ColorPasses::MayTakeYarnPass(int system, const YarnPassPlacement& placement) const {
    if (placement.systems >= 2) {
        // A plain-knit pass waits for the transfers of other systems unless
        // the rows ask for it with function line 21.
        if (placement.plainKnit && !placement.line21 &&
            AnyOtherSystem(system, placement.systems, [&](int other) {
                return m_pages.m_CurPage.IsSystemActionKind2(other);
            })) {
            return false;
        }
        if (!m_planner.AreSystemsSameRowClass(system) ||
            !m_planner.IsSystemFreeForAction(system, false)) {
            return false;
        }
    }
    return !m_pages.m_CurPage.IsSystemActionKind2(system);
}

void ColorPasses::PlaceYarnPassCode(int system, const StitchPasses::StitchCode& code,
                                    const YarnPassPlacement& placement, bool open) {
    for (const bool front : {true, false}) {
        if (!m_stitches.PlaceBedStitch(system, front, front ? code.front : code.back, code)) {
            continue;
        }
        if (open) {
            m_pages.m_CurPage.SetPatLine(system, true, placement.patLine);
            m_pages.m_CurPage.SetPatLine(system, false, placement.patLine);
            m_pages.m_CurPage.SetYarnMask(system, placement.carriers);
        }
        m_stitches.SetSystemRowNumbers(system);
    }
    if (placement.sideMark) {
        m_pages.m_CurPage.SetSystemAuxE(system, *placement.sideMark);
    }
}

}  // namespace compile
