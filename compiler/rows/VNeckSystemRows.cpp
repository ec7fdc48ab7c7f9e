// V-neck rows on a fixed system (weave mode 192): the run at each end of the
// row knits with its yarn and partner on system 1 of a page where system 1
// is free, or the two halves knit as needle ranges when they lie close.

#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/IntarsiaRuns.h"
#include "compiler/rows/VNeckRows.h"

namespace compile {
void VNeckRows::CompileRow192() {
    bool closes = true;
    const std::vector<std::uint8_t> coloursSaved = m_intarsia.KnitYarnAreas(
        kErrorRowYarn, [&](std::vector<std::uint8_t>&) { closes = KnitVNeckOnFixedSystem(); });
    if (closes) {
        m_intarsia.CloseYarnAreaPass(coloursSaved);
    }
}

bool VNeckRows::KnitVNeckOnFixedSystem() {
    if (m_pages.m_CurPage.GetPatLine(1, true) != 0) {
        m_emitter.EmitPage(false);
    }
    m_intarsia.CollectIntarsiaYarns(true);
    m_yarns.LoadYarnSwapTable();
    CheckFixedSystemYarns();
    const std::span<const std::uint8_t> yarns = m_intarsia.IntarsiaYarnList();
    if (!yarns.empty() && !m_yarns.AreYarnsOnSide(yarns.front(), 0, m_pages.m_nPageNo)) {
        m_emitter.EmitPage(false);
    }
    const std::vector<std::uint8_t> yarnOfNeedle = m_intarsia.IntarsiaRowYarns();
    const VNeckSplit split = FindFixedSystemSplit(yarnOfNeedle);
    if (!AreVNeckHalvesApart(split)) {
        CompileVNeckRanges({m_intarsia.m_IntarsiaYarns[0], m_intarsia.m_IntarsiaYarns[1]},
                           split.secondStart);
        return false;
    }
    KnitVNeckEndRuns(yarnOfNeedle);
    return true;
}

// Every yarn and partner in work, the yarns on one side and the partners on
// one side; a yarn without a partner does not count for the partners.
void VNeckRows::CheckFixedSystemYarns() const {
    const std::span<const std::uint8_t> yarns = m_intarsia.IntarsiaYarnList();
    const auto sideOf = [this](std::uint8_t yarn) { return m_yarns.m_yarnTable[yarn - 1U]; };
    for (const std::uint8_t yarn : yarns) {
        if (sideOf(yarn) == 0) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
        if (const std::uint8_t partner = m_intarsia.IntarsiaPartner(yarn);
            partner != 0 && sideOf(partner) == 0) {
            throw CCompileException(kErrorPartnerSide, {m_state.CurrentUserRow()});
        }
    }
    for (std::size_t earlier = 0; earlier < yarns.size(); ++earlier) {
        const std::uint8_t partner = m_intarsia.IntarsiaPartner(yarns[earlier]);
        for (std::size_t later = earlier + 1; later < yarns.size(); ++later) {
            if (sideOf(yarns[earlier]) != sideOf(yarns[later])) {
                throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
            }
            const std::uint8_t laterPartner = m_intarsia.IntarsiaPartner(yarns[later]);
            if (partner != 0 && laterPartner != 0 && sideOf(partner) != sideOf(laterPartner)) {
                throw CCompileException(kErrorPartnerSide, {m_state.CurrentUserRow()});
            }
        }
    }
}

// The first half ends at the last needle of the first listed yarn before
// the second listed yarn (no yarn, for a row of one) begins above it.
VNeckRows::VNeckSplit VNeckRows::FindFixedSystemSplit(
    std::span<const std::uint8_t> yarnOfNeedle) const {
    const std::uint8_t first = m_intarsia.m_IntarsiaYarns[0];
    const std::uint8_t second = m_intarsia.m_IntarsiaYarns[1];
    VNeckSplit split;
    for (std::size_t needle = 0; needle < yarnOfNeedle.size(); ++needle) {
        if (yarnOfNeedle[needle] == first) {
            split.firstEnd = static_cast<std::int64_t>(needle);
        } else if (yarnOfNeedle[needle] == second && split.firstEnd >= 0) {
            split.secondStart = static_cast<std::int64_t>(needle);
            return split;
        }
    }
    throw CCompileException(kErrorYarnArray3, {m_state.CurrentUserRow()});
}

void VNeckRows::KnitVNeckEndRuns(std::span<const std::uint8_t> yarnOfNeedle) {
    std::vector<std::uint8_t> colours(m_state.m_nWidth, 0);
    std::vector<std::uint8_t> yarns;
    std::vector<tagIntarsiaTick> records;
    for (const YarnRun& run : VNeckEndRuns(yarnOfNeedle)) {
        yarns.push_back(run.yarn);
        m_intarsia.MarkRunColours(run, yarnOfNeedle, colours);
        records.push_back(CarrierRecord(run.yarn, 1, true, run.nearEnd));
        records.push_back(CarrierRecord(run.yarn, 1, false, run.farEnd));
        if (const std::uint8_t partner = m_intarsia.IntarsiaPartner(run.yarn);
            partner != 0 && partner != run.yarn) {
            records.push_back(CarrierRecord(partner, 1, true, run.nearEnd));
            records.push_back(CarrierRecord(partner, 1, false, run.farEnd));
        }
    }
    m_intarsia.RequireStitchesKnitted(std::array{colours});
    m_colorPasses.GenerateYarnPlanPass(colours, records, yarns, m_yarns.YarnSwapTable);
}

// Each run ends at the last sample of its yarn from the end it starts at
// towards the other end, or at the other end.
std::array<YarnRun, 2> VNeckRows::VNeckEndRuns(std::span<const std::uint8_t> yarnOfNeedle) const {
    // The halves were told apart, so the row has yarn.
    const NeedleSpan span = FindColouredSpan(yarnOfNeedle).value();
    const std::int64_t step = m_intarsia.IntarsiaNeedleStep();
    const auto runFrom = [&](std::int64_t from, std::int64_t to) {
        const std::int64_t stride = from <= to ? step : -step;
        const std::uint8_t yarn = yarnOfNeedle[static_cast<std::size_t>(from)];
        std::int64_t end = to;
        for (std::int64_t needle = from; stride > 0 ? needle <= to : needle >= to;
             needle += stride) {
            if (yarnOfNeedle[static_cast<std::size_t>(needle)] != yarn) {
                end = needle - stride;
                break;
            }
        }
        return std::pair{end, yarn};
    };
    const std::int64_t enter = m_pages.IsOddPage() ? span.first : span.last;
    const std::int64_t leave = m_pages.IsOddPage() ? span.last : span.first;
    const auto [firstEnd, firstYarn] = runFrom(enter, leave);
    const auto [secondStart, secondYarn] = runFrom(leave, enter);
    return {
        YarnRun{static_cast<std::uint32_t>(enter), static_cast<std::uint32_t>(firstEnd), firstYarn},
        YarnRun{static_cast<std::uint32_t>(secondStart), static_cast<std::uint32_t>(leave),
                secondYarn}};
}

}  // namespace compile
