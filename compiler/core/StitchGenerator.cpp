// The stitch generator: the front and back stitches of the needle codes of
// one PAT line go, each code to both beds of one knitting system of the
// current page, with the yarns of the pass on a system it starts.

#include "compiler/core/CompileCore.h"
#include "compiler/core/OtherSystems.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PlanCodes.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>

namespace compile {
namespace {

constexpr std::uint32_t kErrorYarnArray2 = 4;

// Needles of this colour are left out of the survey of a pass.
constexpr std::uint8_t kSurveySkippedColour = 16;

constexpr std::uint32_t kTuckStitch = 3;
constexpr std::uint32_t kLastKindStitch = 3;
// Stitches above the kind stitches name cam code stitch - 3.
constexpr std::uint32_t kCamStitchBase = 3;

// A stitch that knits a loop on its bed.
bool KnitsOnBed(std::uint32_t stitch) {
    return stitch == 1 || (stitch >= 4 && stitch <= 6);
}

bool IsStrictLine8Stitch(std::uint32_t stitch) {
    return stitch == 3 || stitch == 7;
}

}  // namespace

bool StitchPasses::GenerateStitchActions(bool emptyPass, std::span<const std::uint8_t> colours,
                                         std::span<const std::uint8_t> plan, std::uint16_t patLine,
                                         const tagYarnArrayEntry* yarnEntry, int auxC,
                                         std::uint16_t auxD, std::uint16_t auxE) {
    try {
        StitchPlacement placement = SurveyStitchPass(colours, plan);
        placement.patLine = patLine;
        placement.yarnEntry = yarnEntry;
        placement.auxC = static_cast<std::uint16_t>(auxC);
        placement.auxD = auxD;
        placement.auxE = auxE;
        if (!placement.hasAction && emptyPass) {
            RecordEmptyPass(patLine, patLine);
        } else {
            PlaceStitchCodes(colours, plan, placement);
        }
    } catch (const CCompileException&) {
        throw;
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
    return true;
}

StitchPasses::StitchPlacement StitchPasses::SurveyStitchPass(
    std::span<const std::uint8_t> colours, std::span<const std::uint8_t> plan) const {
    // What each colour does, worked out when a needle first shows it.
    constexpr std::uint8_t Known = 1;
    constexpr std::uint8_t OnFront = 2;
    constexpr std::uint8_t OnBack = 4;
    constexpr std::uint8_t KnitsBoth = 8;
    std::array<std::uint8_t, 256> colourUse{};
    // The codes whose needles show a colour of each use.
    std::uint16_t frontMask = 0;
    std::uint16_t backMask = 0;
    std::uint16_t knitsBothMask = 0;
    const std::size_t needles = std::min<std::size_t>(m_state.m_nWidth, colours.size());
    const std::span<const std::uint8_t> rowColours = colours.first(needles);
    // A run of one colour at a time, with the codes of all its needles.
    for (std::size_t needle = 0; needle < needles;) {
        const std::uint8_t colour = colours[needle];
        const std::size_t runStart = needle;
        needle = platform::runEnd(rowColours, runStart);
        if (colour == kSurveySkippedColour) {
            continue;
        }
        const std::uint16_t bit = NeedleCodeBits(plan, runStart, needle);
        std::uint8_t& use = colourUse[colour];
        if (use == 0) {
            const tagColorAction& action = m_state.m_ColorActions[colour];
            use = static_cast<std::uint8_t>(
                Known | (action.frontCode != 0 ? OnFront : 0) |
                (action.backCode != 0 ? OnBack : 0) |
                (KnitsOnBed(action.frontCode) && KnitsOnBed(action.backCode) ? KnitsBoth : 0));
        }
        const auto bitIf = [&](std::uint8_t wanted) {
            return (use & wanted) != 0 ? bit : std::uint16_t{0};
        };
        frontMask |= bitIf(OnFront);
        backMask |= bitIf(OnBack);
        knitsBothMask |= bitIf(KnitsBoth);
    }
    constexpr std::uint16_t CodedNeedles = 0xFFFE;
    StitchPlacement placement;
    const bool anyFront = frontMask != 0;
    const bool anyBack = backMask != 0;
    placement.hasAction = ((frontMask | backMask) & CodedNeedles) != 0;
    const bool bothBedsKnit = (knitsBothMask & CodedNeedles) != 0;
    placement.usesBothBeds = anyFront && anyBack;
    placement.frontOnly = anyFront && !anyBack;
    placement.crossKnit =
        bothBedsKnit || m_planner.HasRackingCollision(colours, plan, frontMask, backMask);
    placement.line21 = m_planner.IsLine21SetInSystems();
    return placement;
}

// The PAT line of a pass that stitches nothing still goes on a system, so
// that the pass keeps its place among the rows of the page.
void StitchPasses::RecordEmptyPass(std::uint16_t frontLine, std::uint16_t backLine) {
    const int systems = m_state.KnitSystemCount();
    int system = 1;
    while (system <= systems && m_pages.m_CurPage.GetPatLine(system, true) != 0) {
        ++system;
    }
    if (system > systems) {
        m_emitter.EmitPage(false);
        system = 1;
    }
    m_pages.m_CurPage.SetPatLine(system, true, frontLine);
    m_pages.m_CurPage.SetPatLine(system, false, backLine);
    SetSystemRowNumbers(system);
}

void StitchPasses::PlaceStitchCodes(std::span<const std::uint8_t> colours,
                                    std::span<const std::uint8_t> plan,
                                    StitchPlacement& placement) {
    std::uint8_t used = 0;
    for (const PlanCode& entry : PlanCodes(plan, m_state.m_nWidth, colours)) {
        const tagColorAction& action = m_state.m_ColorActions[entry.colour];
        if (action.frontCode == 0 && action.backCode == 0) {
            continue;
        }
        const StitchCode code{
            .code = entry.code,
            .needle = static_cast<std::int32_t>(entry.needle),
            .front = action.frontCode,
            .back = action.backCode,
            .withYarn = action.actionFlag == 1,
            .tuck = action.frontCode == kTuckStitch || action.backCode == kTuckStitch,
            .strictLine8 = IsStrictLine8Stitch(action.frontCode) ||
                           IsStrictLine8Stitch(action.backCode) || placement.usesBothBeds,
        };
        placement.systems = m_state.KnitSystemCount();
        m_planner.PlacePassCode(
            used, [&] { return PlaceStitchOnPage(code, placement); },
            [&] { return StartStitchOnNextPage(code, placement); });
    }
    m_planner.AssembleSystems(used);
}

// The first system that passes the acceptance rule and either holds the
// plan already or can start with the pass's yarns; 0 for none.
int StitchPasses::PlaceStitchOnPage(const StitchCode& code, const StitchPlacement& placement) {
    for (int system = 1; system <= placement.systems; ++system) {
        if (!AcceptsStitchCode(system, code, placement)) {
            continue;
        }
        const std::uint16_t line = m_pages.m_CurPage.GetPatLine(system, false);
        if (line == placement.patLine) {
            PlaceStitch(system, code, placement, false);
            return system;
        }
        if (line == 0 && SelectStitchYarns(code, placement)) {
            PlaceStitch(system, code, placement, true);
            return system;
        }
    }
    return 0;
}

// The yarns stand on one side only every second page, so a code that found
// no system may have to wait one page more for them.
int StitchPasses::StartStitchOnNextPage(const StitchCode& code, const StitchPlacement& placement) {
    m_emitter.EmitPage(false);
    if (!SelectStitchYarns(code, placement)) {
        m_emitter.EmitPage(false);
        if (!SelectStitchYarns(code, placement)) {
            throw CCompileException(kErrorYarnArray2, {m_state.CurrentUserRow()});
        }
    }
    const int system = m_planner.GetYarnEntrySystem(placement.yarnEntry);
    PlaceStitch(system, code, placement, true);
    return system;
}

bool StitchPasses::SelectStitchYarns(const StitchCode& code, const StitchPlacement& placement) {
    if (code.withYarn) {
        return m_yarns.SelectYarnPairAndToggle(m_pages.m_nPageNo, placement.yarnEntry);
    }
    m_yarns.SwapYarnPairs();
    return true;
}

bool StitchPasses::AcceptsStitchCode(int system, const StitchCode& code,
                                     const StitchPlacement& placement) const {
    const int systems = placement.systems;
    for (int higher = system + 1; higher <= systems; ++higher) {
        if (m_pages.m_CurPage.GetPatLine(higher, false) != 0) {
            return false;
        }
    }
    // A page racked for a follow-up pass takes no pass that stitches on the
    // back bed while the beds are racked.
    const bool followUpFits = systems == 1 ? placement.frontOnly : !placement.usesBothBeds;
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0 && !followUpFits) {
        return false;
    }
    if (systems >= 2) {
        if (!m_planner.IsSystemFreeForAction(system, false) ||
            !m_planner.AreSystemRowsCompatible(system) ||
            !m_planner.CanJoinSystems(system, placement.crossKnit, code.tuck)) {
            return false;
        }
        if (system >= 2 && (m_planner.IsSystemInRange() ||
                            !m_planner.CanShareLine8SystemsEx(system, false, code.strictLine8))) {
            return false;
        }
        if (placement.crossKnit && !placement.line21 && HasOtherSystemMoves(system, systems)) {
            return false;
        }
        if (!m_planner.AreSystemsSameRowClass(system) || !m_planner.AreSystemsSameLine19(system)) {
            return false;
        }
    }
    const tagYarnArrayEntry* entry = placement.yarnEntry;
    if (systems <= 2 && entry != nullptr && entry->system != 0 && entry->system != system) {
        return false;
    }
    return !m_pages.m_CurPage.IsSystemActionKind2(system);
}

// Another system transfers or knits over on a bed.
bool StitchPasses::HasOtherSystemMoves(int system, int systems) const {
    return AnyOtherSystem(system, systems, [&](int other) {
        return m_pages.m_CurPage.IsSystemActionKind2(other) ||
               m_pages.m_CurPage.IsSystemActionKind3(other);
    });
}

// A started system takes the PAT line and the pass's carriers with its
// first stitch; a system that holds the plan already keeps its yarns.
void StitchPasses::PlaceStitch(int system, const StitchCode& code, const StitchPlacement& placement,
                               bool start) {
    for (const bool front : {true, false}) {
        if (!PlaceBedStitch(system, front, front ? code.front : code.back, code)) {
            continue;
        }
        if (start) {
            m_pages.m_CurPage.SetPatLine(system, true, placement.patLine);
            m_pages.m_CurPage.SetPatLine(system, false, placement.patLine);
            m_pages.m_CurPage.SetYarnMask(system, code.withYarn ? m_yarns.CurYarnMask() : 0);
        }
        SetSystemRowNumbers(system);
    }
    m_pages.m_CurPage.SetSystemAuxD(system, placement.auxD);
    m_pages.m_CurPage.SetSystemAuxE(system, placement.auxE);
    m_pages.m_CurPage.SetSystemAuxC(system, placement.auxC);
}

bool StitchPasses::PlaceBedStitch(int system, bool front, std::uint32_t stitch,
                                  const StitchCode& code) {
    const auto bit = static_cast<std::uint16_t>(1U << code.code);
    if (stitch == 1 || stitch == kTuckStitch) {
        m_pages.m_CurPage.OrSelectWord(system, front, 1, bit);
        const std::uint16_t kind = m_pages.m_CurPage.GetActionKind(system, front);
        m_pages.m_CurPage.SetActionKind(system, front,
                                        std::max(kind, static_cast<std::uint16_t>(stitch)));
        return true;
    }
    if (stitch > kLastKindStitch) {
        const auto cam = static_cast<std::uint16_t>(stitch - kCamStitchBase);
        m_planner.CheckCamConflict(system, front, cam, code.needle);
        m_pages.m_CurPage.OrSelectWord(system, front, 0, bit);
        m_pages.m_CurPage.SetCamCode(system, front, cam);
        return true;
    }
    return false;
}

void StitchPasses::SetSystemRowNumbers(int system) {
    m_pages.m_CurPage.SetRowNo(
        system, static_cast<std::uint16_t>(m_state.m_nRow - m_state.m_nSkippedRows), true);
    m_pages.m_CurPage.SetSourceRow(system, static_cast<std::uint16_t>(m_state.m_nRow), true);
}

}  // namespace compile
