// Intarsia rows: every area of the intarsia row knitted by its own yarn, one
// yarn after another in the order the carriage meets them.

#include "compiler/rows/IntarsiaRows.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <functional>

namespace compile {
namespace {

constexpr std::uint32_t kErrorYarnNotInWork = 26;

// An area keeps a needle without a pass colour apart from one outside it.
constexpr std::uint8_t AreaColour(std::uint8_t passColour) {
    return passColour != 0 ? passColour : kNoColour;
}

// The area colours of `count` needles, from the pass colours `from` on.
void CopyAreaColours(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    for (std::size_t needle = 0; needle < count; ++needle) {
        to[needle] = AreaColour(from[needle]);
    }
}

}  // namespace

void IntarsiaRows::CompileRowIntarsia() {
    // The next row's intarsia cells are fetched while this row compiles.
    m_state.Slot(IntarsiaImageSlot).PrefetchRow(m_state.m_nRow + 1);
    m_nIntarsiaStage = m_nIntarsiaStage == 0 ? 1 : 2;
    IntarsiaPass pass;
    pass.nextRow = m_state.m_nRow + 1;
    pass.blockEnds = IsIntarsiaBlockEnd(pass.nextRow);
    KnitYarnAreaPass(kErrorRowYarn, true, [&](std::vector<std::uint8_t>& coloursSaved) {
        ListIntarsiaYarns();
        CheckIntarsiaYarns(false);
        if (m_nIntarsiaYarnCount == 0) {
            return;
        }
        OrderIntarsiaYarns(pass);
        // A pass that stitches has a colour.
        pass.needles = FindColouredSpan(m_planner.m_pPassColors).value();
        pass.firstYarnSide = m_yarns.m_yarnTable[m_IntarsiaYarns[0] - 1U];
        pass.fromLeft = pass.firstYarnSide == 1;
        for (std::size_t k = 0; k < m_nIntarsiaYarnCount; ++k) {
            if (k != 0) {
                TakeYarnArea(k, pass);
            }
            KnitIntarsiaArea(k, pass, coloursSaved);
        }
    });
    if (pass.blockEnds) {
        m_nIntarsiaStage = 0;
    }
}

void IntarsiaRows::KnitYarnAreaPass(
    std::uint32_t plainPassError, bool keepPairedTransfers,
    const std::function<void(std::vector<std::uint8_t>&)>& knitAreas) {
    const std::vector<std::uint8_t> coloursSaved = KnitYarnAreas(plainPassError, knitAreas);
    if (keepPairedTransfers) {
        m_frames.FinishPatternTransfers(coloursSaved, m_stitches.m_pNextColors);
        return;
    }
    CloseYarnAreaPass(coloursSaved);
}

std::vector<std::uint8_t> IntarsiaRows::KnitYarnAreas(
    std::uint32_t plainPassError,
    const std::function<void(std::vector<std::uint8_t>&)>& knitAreas) {
    std::vector<std::uint8_t> coloursSaved = m_frames.SetAsidePassColors();
    m_stitches.GenerateColumn0Pass(coloursSaved);
    if (std::any_of(
            m_planner.m_pPassColors.begin(), m_planner.m_pPassColors.end(),
            [this](std::uint8_t colour) { return HasStitch(m_state.m_ColorActions[colour]); })) {
        knitAreas(coloursSaved);
    } else if (!m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_planner.m_pPassColors,
                                              nullptr, nullptr, 0, 0, 0, true, true)) {
        throw CCompileException(plainPassError, {m_state.CurrentUserRow()});
    }
    return coloursSaved;
}

void IntarsiaRows::CloseYarnAreaPass(std::span<const std::uint8_t> coloursSaved) {
    m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, coloursSaved);
    m_stitches.GenerateColumn7Pass(coloursSaved);
    m_frames.ConnectPass(coloursSaved);
}

std::vector<std::uint8_t> IntarsiaRows::CanvasRow(std::size_t slot, std::uint32_t row) const {
    std::vector<std::uint8_t> colours;
    CopyCanvasRow(slot, row, colours);
    return colours;
}

void IntarsiaRows::CopyCanvasRow(std::size_t slot, std::uint32_t row,
                                 std::vector<std::uint8_t>& colours) const {
    colours.resize(m_state.m_nWidth);
    m_state.Slot(slot).CopyRowCells(row, m_state.m_nWidth, colours);
}

std::uint8_t IntarsiaRows::AreaColourAt(std::uint32_t needle) const {
    return AreaColour(m_planner.m_pPassColors[needle]);
}

std::vector<std::uint8_t> IntarsiaRows::YarnAreaColours(
    std::span<const std::uint8_t> intarsia, const std::function<bool(std::uint8_t)>& inArea) const {
    std::vector<std::uint8_t> area;
    FillYarnArea(intarsia, inArea, area);
    return area;
}

void IntarsiaRows::FillYarnArea(std::span<const std::uint8_t> intarsia,
                                const std::function<bool(std::uint8_t)>& inArea,
                                std::vector<std::uint8_t>& area) const {
    area.assign(m_planner.m_pPassColors.size(), 0);
    // A run of one intarsia colour lies in the area or out of it whole.
    const std::span<const std::uint8_t> row = intarsia.first(m_state.m_nWidth);
    for (std::size_t needle = 0; needle < row.size();) {
        const std::size_t end = platform::runEnd(row, needle);
        if (inArea(row[needle])) {
            CopyAreaColours(m_planner.m_pPassColors.data() + needle, area.data() + needle,
                            end - needle);
        }
        needle = end;
    }
}

void IntarsiaRows::RequireStitchesKnitted(std::span<const std::vector<std::uint8_t>> areas) const {
    const std::size_t width = m_state.m_nWidth;
    // Any area's colour knits a needle, so the areas ORed show the needles
    // left unknitted as 0.
    std::vector<std::uint8_t> knitted(width, 0);
    for (const std::vector<std::uint8_t>& area : areas) {
        const std::uint8_t* colours = area.data();
        std::uint8_t* knits = knitted.data();
        for (std::size_t needle = 0; needle < width; ++needle) {
            knits[needle] |= colours[needle];
        }
    }
    // A run of a pass colour that stitches must be knitted throughout.
    const std::span<const std::uint8_t> pass = std::span(m_planner.m_pPassColors).first(width);
    for (std::size_t needle = 0; needle < width;) {
        const std::size_t end = platform::stepOver(pass, needle);
        if (HasStitch(m_state.m_ColorActions[pass[needle]]) &&
            platform::findByte(std::span(knitted).first(end), needle, 0) < end) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
        needle = end;
    }
}

void IntarsiaRows::CollectIntarsiaYarns(bool fromLeft) {
    m_IntarsiaYarns = {};
    m_nIntarsiaYarnCount = 0;
    // The needles past the held cells read 0 and name no yarn.
    const std::span<const std::uint8_t> held =
        m_state.Slot(IntarsiaImageSlot).CellsOfRow(m_state.m_nRow).Held();
    CollectColourRuns(held.first(std::min<std::size_t>(held.size(), m_state.m_nWidth)),
                      m_intarsiaRuns, [](std::uint8_t colour) { return colour != 0; });
    // A colour met again straight after itself, past needles without one,
    // names a yarn already dealt with.
    std::uint8_t previous = 0;
    const auto meet = [&](const ColourRun& run) {
        if (run.colour == previous) {
            return;
        }
        previous = run.colour;
        const std::uint8_t yarn = m_yarns.GetColorYarnNo(run.colour);
        const auto listed = IntarsiaYarnList();
        if (std::find(listed.begin(), listed.end(), yarn) == listed.end() &&
            m_nIntarsiaYarnCount < IntarsiaYarnCapacity) {
            m_IntarsiaYarns[m_nIntarsiaYarnCount++] = yarn;
        }
    };
    if (fromLeft) {
        std::for_each(m_intarsiaRuns.begin(), m_intarsiaRuns.end(), meet);
    } else {
        std::for_each(m_intarsiaRuns.rbegin(), m_intarsiaRuns.rend(), meet);
    }
}

// The yarns of the intarsia row from the side the carriage starts from,
// each once, on a page of their own.
void IntarsiaRows::ListIntarsiaYarns() {
    m_yarns.LoadYarnSwapTable();
    if (m_pages.HasFrontPatLine()) {
        m_emitter.EmitPage(false);
    }
    CollectIntarsiaYarns(!m_pages.IsOddPage());
}

void IntarsiaRows::CheckIntarsiaYarns(bool oneSide) const {
    CheckYarnsAndPartners(IntarsiaYarnList(), oneSide, kErrorYarnNotInWork, kErrorPartnerSide);
}

void IntarsiaRows::CheckYarnsAndPartners(std::span<const std::uint8_t> yarns, bool oneSide,
                                         std::uint32_t notInWork, std::uint32_t otherSide) const {
    const auto requireInWork = [&](std::uint8_t yarn) {
        if (m_yarns.m_yarnTable[yarn - 1U] == 0) {
            throw CCompileException(notInWork,
                                    {m_state.CurrentUserRow(), m_yarns.GetYarnCarrierIndex(yarn)});
        }
    };
    const auto requireSide = [&](std::uint8_t yarn, std::uint8_t other) {
        if (m_yarns.m_yarnTable[yarn - 1U] != m_yarns.m_yarnTable[other - 1U]) {
            throw CCompileException(otherSide, {m_state.CurrentUserRow()});
        }
    };
    for (const std::uint8_t yarn : yarns) {
        requireInWork(yarn);
        if (oneSide) {
            requireSide(yarn, yarns.front());
        }
        if (const std::uint8_t partner = IntarsiaPartner(yarn); partner != 0) {
            requireInWork(partner);
            requireSide(partner, yarn);
        }
    }
}

std::uint8_t IntarsiaRows::IntarsiaPartner(std::uint8_t yarn) const {
    return yarn == 0 ? std::uint8_t{0} : m_yarns.YarnSwapTable[yarn - 1U];
}

void IntarsiaRows::TakeYarnArea(std::size_t k, IntarsiaPass& pass) {
    const std::uint8_t yarnColour = CCompileAssist::Yarn2ColorNo(m_IntarsiaYarns[k]);
    pass.area.assign(m_planner.m_pPassColors.size(), 0);
    pass.areaSpan.reset();
    // A row the canvas does not hold whole reads as no colour.
    if (!m_state.Slot(IntarsiaImageSlot).GetRowPtr(m_state.m_nRow).empty()) {
        for (const ColourRun& run : m_intarsiaRuns) {
            if (run.colour != yarnColour) {
                continue;
            }
            CopyAreaColours(m_planner.m_pPassColors.data() + run.from, pass.area.data() + run.from,
                            run.to - run.from);
            pass.areaSpan = NeedleSpan{pass.areaSpan ? pass.areaSpan->first : run.from, run.to - 1};
        }
    }
    m_pWorkColors = pass.area;
}

void IntarsiaRows::ReverseIntarsiaYarns() {
    std::reverse(m_IntarsiaYarns.begin(), m_IntarsiaYarns.begin() + m_nIntarsiaYarnCount);
}

// An area that knits both beds waits for the page that holds the transfers
// before it; and the first yarn must stand where the carriage starts.
void IntarsiaRows::OrderIntarsiaYarns(IntarsiaPass& pass) {
    TakeYarnArea(0, pass);
    const bool knitsBothBeds =
        EntriesOrAround(pass.area, pass.areaSpan, m_state.m_BothBedColours) != 0;
    // The area is taken again when the first yarn or the pass may have
    // changed: the rows emitted for both beds, or the yarns turned round.
    bool changed = knitsBothBeds;
    if (knitsBothBeds && m_frames.EmitPendingSystemRows(true) && m_nIntarsiaYarnCount > 1) {
        ReverseIntarsiaYarns();
        m_emitter.EmitPage(false);
    }
    const std::uint8_t first = m_IntarsiaYarns[0];
    if (!m_yarns.AreYarnsOnSide(first, IntarsiaPartner(first), m_pages.m_nPageNo)) {
        ReverseIntarsiaYarns();
        m_emitter.EmitPage(false);
        changed = true;
    }
    if (changed) {
        TakeYarnArea(0, pass);
    }
}

void IntarsiaRows::KnitIntarsiaArea(std::size_t k, IntarsiaPass& pass,
                                    std::vector<std::uint8_t>& coloursSaved) {
    InsertFloatTucksBefore(k, pass);
    std::fill(m_pExtraColors.begin(), m_pExtraColors.end(), std::uint8_t{0});
    InsertEdgeTucks(k, pass.needles.first, pass.needles.last, pass.fromLeft);
    InsertFloatTucksAfter(k, pass);

    const std::uint8_t yarn = m_IntarsiaYarns[k];
    if (!m_colorPasses.GenerateIntarsiaPass(yarn, IntarsiaPartner(yarn), m_pWorkColors, 0)) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
    GenerateExtraColorsPass();
    // The last yarn's area always waits for the common passes.
    if (k + 1 < m_nIntarsiaYarnCount &&
        !IsIntarsiaSafe(pass.area, pass.areaSpan, m_stitches.m_pNextColors,
                        m_stitches.m_pConnectFlags, pass.firstYarnSide)) {
        FinishAreaEarly(pass, coloursSaved);
    }
}

// The float from where the carrier stands to the area.
void IntarsiaRows::InsertFloatTucksBefore(std::size_t k, const IntarsiaPass& pass) {
    if (!GetFloatTuckSpacing()) {
        return;
    }
    const std::int64_t first = pass.needles.first;
    const std::int64_t last = pass.needles.last;
    if (m_nIntarsiaStage == 1) {
        InsertYarnTucks(k, first, last, pass.fromLeft, true);
        return;
    }
    if (k != 0 && pass.blockEnds) {
        return;
    }
    const std::optional<std::int64_t> carrier = IntarsiaCarrierNeedle(k);
    const std::optional<NeedleSpan> area =
        GetYarnAreaRange(m_IntarsiaYarns[k], m_state.m_nRow, false);
    if (!carrier || !area) {
        return;
    }
    if (pass.fromLeft && *carrier < area->first) {
        InsertYarnTucks(k, *carrier, last, true, true);
    } else if (!pass.fromLeft && area->last < *carrier) {
        InsertYarnTucks(k, first, *carrier, false, true);
    }
}

// The float the yarn leaves past its area for the next row, or over the
// whole pass when the block ends.
void IntarsiaRows::InsertFloatTucksAfter(std::size_t k, const IntarsiaPass& pass) {
    if (!GetFloatTuckSpacing()) {
        return;
    }
    const std::int64_t first = pass.needles.first;
    const std::int64_t last = pass.needles.last;
    if (pass.blockEnds) {
        InsertYarnTucksBack(k, first, last, pass.fromLeft);
        return;
    }
    const std::uint8_t yarn = m_IntarsiaYarns[k];
    const std::optional<NeedleSpan> area = GetYarnAreaRange(yarn, m_state.m_nRow, false);
    const std::optional<NeedleSpan> nextArea = GetYarnAreaRange(yarn, pass.nextRow, false);
    if (!area || !nextArea) {
        return;
    }
    if (pass.fromLeft && area->last < nextArea->last) {
        InsertYarnTucksBack(k, first, nextArea->last, true);
    } else if (!pass.fromLeft && nextArea->first < area->first) {
        InsertYarnTucksBack(k, nextArea->first, last, false);
    }
}

// The area's moves and connect pass now, towards the next row's colours
// on its own needles; the common passes then leave its needles alone.
void IntarsiaRows::FinishAreaEarly(const IntarsiaPass& pass,
                                   std::vector<std::uint8_t>& coloursSaved) {
    for (std::size_t needle = 0; needle < pass.area.size(); ++needle) {
        m_pWorkColors[needle] = pass.area[needle] != 0 ? m_stitches.m_pNextColors[needle] : 0;
    }
    m_frames.FinishPatternTransfers(pass.area, m_pWorkColors);
    for (std::size_t needle = 0; needle < pass.area.size(); ++needle) {
        if (pass.area[needle] != 0) {
            coloursSaved[needle] = 0;
            m_stitches.m_pNextColors[needle] = 0;
        }
    }
}

}  // namespace compile
