// Structure rows: a pattern spells out one step of the row engine a row,
// chosen by the row's weave mode 2.

#include "compiler/rows/StructureRows.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/TuckColors.h"

#include <algorithm>

namespace compile {
namespace {

// Runs one step of a structure row, picked by weave mode 2, and leaves the marker, intarsia and
// plain modes to their own handlers. Several steps first rewrite the planner's pass colours in
// place by the loops now on the needles, so the passes after them see the changed colours. Steps
// that set the yarn pairs check the row's yarns before doing so. Their stitches go through one
// helper that turns a failed stitch pass into the row yarn error.
constexpr std::uint8_t kResolvedColour = 254;
constexpr std::uint32_t kKnitCode = 1;
constexpr std::uint32_t kTuckCode = 4;

// The column-0 colours that take a loop from the front and from the back.
constexpr std::uint8_t kFromFront = 100;
constexpr std::uint8_t kFromBack = 110;
// The special stitch colours of each bed, and the one that takes the bed
// holding a loop.
constexpr std::uint8_t kFrontSpecial = 15;
constexpr std::uint8_t kBackSpecial = 17;
constexpr std::uint8_t kEitherSpecial = 249;

}  // namespace

// Modes that share a case run the same step; of these, 125 and 135 are told apart from 126 and 136
// only later, when colour 254 is resolved. A mode not listed generates nothing and raises no
// error.
void StructureRows::CompileRowStructure() {
    switch (m_planner.WeaveMode2) {
        case 112:
            StructureConnect();
            break;
        case 121:
            StructureStitch();
            break;
        case 122:
            StructureStitchOnly();
            break;
        case 123:
        case 138:
            StructureExtraColors();
            break;
        case 124:
            StructureCastOn();
            break;
        case 125:
        case 126:
        case 135:
        case 136:
            StructureResolve254();
            break;
        case 127:
            StructureTransfer();
            break;
        case 131:
            m_markers.StructureMarkerStitch();
            break;
        case 132:
            m_markers.StructureMarkerRow();
            break;
        case 133:
            m_markers.StructureIntarsiaPlan();
            break;
        case 134:
        case 143:
            m_markers.StructureIntarsiaRow();
            break;
        case 137:
            StructureSpecial();
            break;
        case 139:
            StructureTransferConnect();
            break;
        case 142:
            m_plain.CompileRowPlain();
            break;
        default:
            break;
    }
}

// The bed plan is built from the next colours first, because the connect pass reads it.
void StructureRows::StructureConnect() {
    m_stitches.BuildBedPlan(m_stitches.m_pBedPlan, m_stitches.m_pNextColors, false);
    m_stitches.GenerateConnectPass(m_stitches.m_pBedPlan, m_stitches.m_pConnectFlags,
                                   m_planner.m_pPassColors);
}

void StructureRows::StructureStitch() {
    m_stitches.GenerateColumn0Pass(m_frames.SetAsidePassColors());
    // With a narrowing mark of 1 the row ends after its column 0 pass, before the yarn check, so
    // yarns out of work do not stop such a row.
    if (m_state.GetFuncLine(funcline::kNarrowingMark) == 1) {
        return;
    }
    m_plain.RequireRowYarnsReady();
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    KnitStructureStitches(m_planner.m_pPassColors, true);
}

// Neither checks the row's yarns nor sets the yarn pairs; the pairs stay as the caller left them.
void StructureRows::StructureStitchOnly() {
    m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors, nullptr,
                                  nullptr, 0, 0, 0, true, true);
}

void StructureRows::StructureExtraColors() {
    for (std::uint32_t needle = 0; needle < m_planner.m_pPassColors.size(); ++needle) {
        std::uint8_t& colour = m_planner.m_pPassColors[needle];
        // A transfer whose bed holds no loop on that needle is dropped: 100 over an empty front
        // needle becomes 0, while 100 over a front loop stays. Other colours pass through
        // unchanged.
        if ((colour == kFromFront && m_pages.m_FrontNeedles.State(needle) == 0) ||
            (colour == kFromBack && m_pages.m_BackNeedles.State(needle) == 0)) {
            colour = 0;
        }
    }
    m_stitches.GenerateColumn0Pass(m_planner.m_pPassColors);
}

void StructureRows::StructureCastOn() {
    const std::vector<std::uint8_t> castOn = CastOnColours();
    // When no needle can cast on, the step ends before the yarn check and knits nothing, not even
    // the tucks.
    if (!HasAnyColour(castOn)) {
        return;
    }
    m_intarsia.WorkColors() = castOn;
    // Cast-on colours and tucks are both worked out before either pass runs, so both are chosen by
    // the loops present when the step starts.
    std::vector<std::uint8_t> tucks = CastOnTucks(castOn);
    const std::optional<NeedleSpan> knitted = FindNeedleSpan(
        m_planner.m_pPassColors, [](std::uint8_t c) { return c != 0 && !IsMarkerColor(c); });
    // The outermost knitted needles get plain knitting wherever a pass has nothing there, so both
    // passes span the full knitted width. With needles 10 to 50 knitted, each pass has a colour on
    // 10 and on 50.
    if (knitted) {
        for (const std::uint32_t needle : {knitted->first, knitted->last}) {
            for (std::vector<std::uint8_t>* colours : {&m_intarsia.WorkColors(), &tucks}) {
                if ((*colours)[needle] == 0) {
                    (*colours)[needle] = kPlainKnit;
                }
            }
        }
    }
    m_plain.RequireRowYarnsReady();
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    KnitStructureStitches(m_intarsia.WorkColors(), true);
    KnitStructureStitches(tucks, true);
}

// A needle takes its knit colour where its bed holds no loop there nor on
// the next needle, and the needle before took nothing for that bed.
std::vector<std::uint8_t> StructureRows::CastOnColours() const {
    std::vector<std::uint8_t> castOn(m_planner.m_pPassColors.size(), 0);
    const auto takes = [&](std::uint32_t needle, bool front) {
        const tagNeedleLoopTable& loops = front ? m_pages.m_FrontNeedles : m_pages.m_BackNeedles;
        const auto code = [&](std::uint8_t colour) {
            return front ? m_state.m_ColorActions[colour].frontCode
                         : m_state.m_ColorActions[colour].backCode;
        };
        // The last test reads what this same walk has just stored, so the needles must be filled
        // from left to right. Over empty beds, one front-knit colour on needles 1 to 4 is taken on
        // 1, refused on 2, taken on 3 and refused on 4.
        return code(m_planner.m_pPassColors[needle]) == kKnitCode && loops.State(needle) == 0 &&
               loops.State(needle + 1) == 0 && code(castOn[needle - 1]) == 0;
    };
    // The test looks one needle to each side, so the first and last needles stay 0. Adding 1 to
    // the needle, rather than subtracting from the size, keeps an empty row from wrapping round.
    for (std::uint32_t needle = 1; needle + 1 < castOn.size(); ++needle) {
        // One bed that passes is enough, and the colour is stored whole, with whatever it does on
        // the other bed.
        if (takes(needle, true) || takes(needle, false)) {
            castOn[needle] = m_planner.m_pPassColors[needle];
        }
    }
    return castOn;
}

// From the first knitted needle on, a tuck on every tuck-interval needle
// where a loop stands that the cast-on colour does not tuck; a needle
// without such a loop hands its tuck on to the next one.
std::vector<std::uint8_t> StructureRows::CastOnTucks(std::span<const std::uint8_t> castOn) const {
    std::vector<std::uint8_t> tucks(castOn.size(), 0);
    const std::int32_t interval = (*m_state.m_pParameter)[OptionJacquardTuckInterval];
    const auto start = std::find_if(m_planner.m_pPassColors.begin(), m_planner.m_pPassColors.end(),
                                    [](std::uint8_t c) { return c != 0 && !IsMarkerColor(c); });
    bool pending = false;
    // The interval counts from needle 0, not from the first knitted needle: with interval 4 and
    // knitting from needle 6, the first tuck is due on 8. If 8 cannot take it, 9 is tried, then
    // 10, and a tuck still waiting at 12 merges with the one due there. An interval of 0 or less
    // gives no tucks, as nothing ever starts waiting.
    for (auto needle = static_cast<std::uint32_t>(start - m_planner.m_pPassColors.begin());
         needle < tucks.size(); ++needle) {
        // Without an interval only a tuck that found no place moves on.
        if (!pending && (interval <= 0 || needle % static_cast<std::uint32_t>(interval) != 0)) {
            continue;
        }
        const tagColorAction& action = m_state.m_ColorActions[castOn[needle]];
        // The front bed is tried first; the back gets the tuck when the front has no loop or the
        // cast-on colour already tucks there.
        if (m_pages.m_FrontNeedles.State(needle) != 0 && action.frontCode != kTuckCode) {
            tucks[needle] = kFrontTuckKnit;
        } else if (m_pages.m_BackNeedles.State(needle) != 0 && action.backCode != kTuckCode) {
            tucks[needle] = kBackTuckKnit;
        }
        pending = tucks[needle] == 0;
    }
    return tucks;
}

void StructureRows::StructureResolve254() {
    // Checked before the colours are rewritten, so a throw leaves the 254s in place.
    m_plain.RequireRowYarnsReady();
    for (std::uint32_t needle = 0; needle < m_planner.m_pPassColors.size(); ++needle) {
        if (m_planner.m_pPassColors[needle] == kResolvedColour) {
            m_planner.m_pPassColors[needle] = ResolvedMarkerCode(needle);
        }
    }
    m_yarns.SetYarnPairs(m_yarns.RowYarnPairA, m_yarns.RowYarnPairB);
    // Here any narrowing mark other than 0 switches the stitches off, and the moves are off in
    // every case.
    KnitStructureStitches(m_planner.m_pPassColors,
                          m_state.GetFuncLine(funcline::kNarrowingMark) == 0, false);
}

// Option 43 names the stitch colour 254 stands for: a tuck knit or a tuck
// on the bed holding a loop (the back first), the weave mode 2 choosing
// between them for 4 and 7; plain knitting without a loop.
std::uint8_t StructureRows::ResolvedMarkerCode(std::uint32_t needle) const {
    const std::int32_t rule = (*m_state.m_pParameter)[OptionTieColor];
    // Above 7 the colour stays 254; rule 0 gives plain knitting even where a loop stands. Rules
    // without a case, such as 1 and 5, give the tuck knit. Under rule 4, mode 125 tucks and 126
    // tuck-knits; rule 7 swaps the two.
    if (rule > 7) {
        return kResolvedColour;
    }
    const bool firstOfPair = m_planner.WeaveMode2 == 125 || m_planner.WeaveMode2 == 135;
    bool tuck = false;
    switch (rule) {
        case 0:
            return kPlainKnit;
        case 2:
        case 3:
        case 6:
            tuck = true;
            break;
        case 4:
            tuck = firstOfPair;
            break;
        case 7:
            tuck = !firstOfPair;
            break;
        default:
            break;
    }
    if (m_pages.m_BackNeedles.State(needle) != 0) {
        return tuck ? kBackTuck : kBackTuckKnit;
    }
    if (m_pages.m_FrontNeedles.State(needle) != 0) {
        return tuck ? kFrontTuck : kFrontTuckKnit;
    }
    return kPlainKnit;
}

// Both passes work from the colours handed back by the set-aside call, not from the planner's own.
void StructureRows::StructureTransfer() {
    const std::vector<std::uint8_t> saved = m_frames.SetAsidePassColors();
    m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, saved);
    m_stitches.GenerateColumn7Pass(saved);
}

void StructureRows::StructureSpecial() {
    for (std::uint32_t needle = 0; needle < m_planner.m_pPassColors.size(); ++needle) {
        const bool front = m_pages.m_FrontNeedles.State(needle) != 0;
        const bool back = m_pages.m_BackNeedles.State(needle) != 0;
        std::uint8_t& colour = m_planner.m_pPassColors[needle];
        if (colour == kEitherSpecial) {
            // With loops on both beds the front wins, so 249 becomes 15; with a back loop only it
            // becomes 17, and with none it is cleared.
            colour = front ? kFrontSpecial : back ? kBackSpecial : 0;
        } else if (((colour == kFrontSpecial || colour == kFromFront) && !front) ||
                   ((colour == kBackSpecial || colour == kFromBack) && !back)) {
            colour = 0;
        }
    }
    if (HasAnyColour(m_planner.m_pPassColors)) {
        m_stitches.GenerateColumn0Pass(m_planner.m_pPassColors);
        // The stitch pass takes these as its incoming colours, so they must be replaced by the
        // filtered ones before the repeats.
        m_stitches.m_pPassColorsIn = m_planner.m_pPassColors;
        // A setting of 0 or less still knits one pass; 3 knits the same colours three times.
        const std::int32_t repeats = std::max((*m_state.m_pParameter)[OptionIntarsiaFallTimes], 1);
        for (std::int32_t pass = 0; pass < repeats; ++pass) {
            m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors,
                                          nullptr, nullptr, 0, 0, 0, true, true);
        }
    }
    // The connect pass runs even when the filter has cleared every needle.
    m_frames.ConnectPass(m_planner.m_pPassColors);
}

// The closing part of a plain row on its own, except that the column 3 pass runs unconditionally;
// no yarn is checked.
void StructureRows::StructureTransferConnect() {
    m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors);
    m_stitches.GenerateColumn7Pass(m_planner.m_pPassColors);
    m_frames.ConnectPass(m_planner.m_pPassColors);
}

void StructureRows::KnitStructureStitches(std::span<const std::uint8_t> colours, bool runStitch,
                                          bool runMoves) {
    if (!m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, colours, nullptr, nullptr, 0, 0,
                                       0, runStitch, runMoves)) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
}

}  // namespace compile
