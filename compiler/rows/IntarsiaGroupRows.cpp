// Intarsia rows knitted in two alternating groups (weave mode 181): the
// areas of the row, counted from the left, alternate between a group whose
// carriers travel with system 1 and one whose carriers travel with system
// 2, both on one page; areas too close for their carriers wait for a later
// batch, two pages on, in the same direction.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/IntarsiaRuns.h"

#include <algorithm>

namespace compile {
namespace {

constexpr std::uint8_t kIntarsiaMode = 81;
// A group's colours hold this many runs.
constexpr std::size_t kMaxRuns = 16;

}  // namespace

void IntarsiaRows::CompileRow181() {
    KnitYarnAreaPass(kErrorRowYarn, false,
                     [this](std::vector<std::uint8_t>&) { KnitAlternatingAreas(); });
}

void IntarsiaRows::KnitAlternatingAreas() {
    if (m_pages.HasFrontPatLine()) {
        m_emitter.EmitPage(false);
    }
    CollectIntarsiaYarns(true);
    const std::span<const std::uint8_t> yarns = IntarsiaYarnList();
    for (const std::uint8_t yarn : yarns) {
        const std::uint8_t side = m_yarns.m_yarnTable[yarn - 1U];
        if (side == 0 || side != m_yarns.m_yarnTable[yarns.front() - 1U]) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
    }
    if (!yarns.empty() && !m_yarns.AreYarnsOnSide(yarns.front(), 0, m_pages.m_nPageNo)) {
        m_emitter.EmitPage(false);
    }
    const std::vector<std::uint8_t> yarnOfNeedle = IntarsiaRowYarns();
    const auto step = static_cast<std::uint32_t>(IntarsiaNeedleStep());
    std::vector<YarnRun> runs;
    if (const std::optional<NeedleSpan> span = FindColouredSpan(yarnOfNeedle)) {
        // The runs are collected against the carriage, the walks with it.
        runs = CollectYarnRuns(yarnOfNeedle, *span, step, !m_pages.IsOddPage());
    }
    if (runs.size() > kMaxRuns) {
        throw CCompileException(kErrorIntarsiaTick, {m_state.CurrentUserRow()});
    }
    RequireStitchesInRuns(runs, yarnOfNeedle);
    const std::int64_t spacing =
        std::int64_t{(*m_state.m_pParameter)[OptionIntarsiaSafeNeedle]} * std::int64_t{step} - 1;
    const std::vector<RunBatch> batches =
        PlanRunBatches(runs, spacing, m_pages.IsOddPage() && runs.size() % 2 == 0);
    for (std::size_t batch = 0; batch < batches.size(); ++batch) {
        KnitRunBatch(runs, yarnOfNeedle, batches[batch]);
        if (batch + 1 < batches.size()) {
            // Back across empty, so that the next batch runs the same way.
            m_emitter.EmitPage(false);
            m_emitter.EmitPage(false);
        }
    }
}

std::vector<std::uint8_t> IntarsiaRows::IntarsiaRowYarns() const {
    const tagDataBufferInfo& intarsia = m_state.Slot(IntarsiaImageSlot);
    std::vector<std::uint8_t> yarns(m_state.m_nWidth, 0);
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        yarns[needle] = m_yarns.GetColorYarnNo(intarsia.GetAt(m_state.m_nRow, needle));
    }
    return yarns;
}

// A stitch that no run of its own yarn covers would be lost.
void IntarsiaRows::RequireStitchesInRuns(std::span<const YarnRun> runs,
                                         std::span<const std::uint8_t> yarnOfNeedle) const {
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        if (!HasStitch(m_state.m_ColorActions[m_planner.m_pPassColors[needle]])) {
            continue;
        }
        const std::uint8_t yarn = yarnOfNeedle[needle];
        const bool covered =
            yarn != 0 && std::any_of(runs.begin(), runs.end(), [&](auto& run) {
                return run.yarn == yarn && run.Low() <= needle && needle <= run.High();
            });
        if (!covered) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
    }
}

void IntarsiaRows::KnitRunBatch(std::span<const YarnRun> runs,
                                std::span<const std::uint8_t> yarnOfNeedle, const RunBatch& batch) {
    std::vector<std::uint8_t> firstYarns;
    std::vector<std::uint8_t> first =
        GroupColours(runs, yarnOfNeedle, batch.firstGroup, firstYarns);
    LinkGroupAreas(first, true);
    std::vector<std::uint8_t> secondYarns;
    std::vector<std::uint8_t> second;
    if (batch.secondGroup != 0) {
        second = GroupColours(runs, yarnOfNeedle, batch.secondGroup, secondYarns);
        LinkGroupAreas(second, false);
    }
    std::vector<tagIntarsiaTick> records;
    AppendCarrierRecords(first, firstYarns, 1, records);
    m_colorPasses.GenerateYarnPlanPass(first, records, firstYarns);
    if (batch.secondGroup != 0) {
        AppendCarrierRecords(second, secondYarns, 2, records);
        m_colorPasses.GenerateYarnPlanPass(second, records, secondYarns);
    }
}

// The colours of a group's runs, each knitted by its own yarn, and the
// yarns in the order the walk meets them.
std::vector<std::uint8_t> IntarsiaRows::GroupColours(std::span<const YarnRun> runs,
                                                     std::span<const std::uint8_t> yarnOfNeedle,
                                                     std::uint32_t group,
                                                     std::vector<std::uint8_t>& yarns) const {
    std::vector<std::uint8_t> colours(m_planner.m_pPassColors.size(), 0);
    for (std::size_t index = runs.size(); index-- > 0;) {
        const YarnRun& run = runs[index];
        if ((group >> index & 1U) == 0 || run.yarn == 0) {
            continue;
        }
        yarns.push_back(run.yarn);
        MarkRunColours(run, yarnOfNeedle, colours);
    }
    return colours;
}

void IntarsiaRows::MarkRunColours(const YarnRun& run, std::span<const std::uint8_t> yarnOfNeedle,
                                  std::vector<std::uint8_t>& colours) const {
    for (std::uint32_t needle = run.Low(); needle <= run.High(); ++needle) {
        if (yarnOfNeedle[needle] == run.yarn) {
            colours[needle] = AreaColourAt(needle);
        }
    }
}

// The needles of a group walked with the carriage: downwards on an even
// page from the last needle of the pass, upwards on an odd one from its
// first.
std::vector<std::uint32_t> IntarsiaRows::GroupWalk() const {
    const std::int64_t step = IntarsiaNeedleStep();
    const auto knits = [](std::uint8_t colour) { return colour != 0; };
    const std::optional<NeedleSpan> pass = FindNeedleSpan(m_planner.m_pPassColors, knits);
    std::vector<std::uint32_t> walk;
    if (m_pages.IsOddPage()) {
        for (std::int64_t needle = pass ? pass->first : 0; needle < m_state.m_nWidth;
             needle += step) {
            walk.push_back(static_cast<std::uint32_t>(needle));
        }
    } else {
        for (std::int64_t needle = pass ? pass->last : 0; needle >= step; needle -= step) {
            walk.push_back(static_cast<std::uint32_t>(needle));
        }
    }
    return walk;
}

// A tuck knit, in its plain form under function line 6 item 1; the back
// bed's colour follows the front's.
std::uint8_t IntarsiaRows::FrontLinkColour() const {
    return m_state.GetFuncLine(funcline::kLinkByTuck) != 0 ? 4 : 244;
}

std::uint8_t IntarsiaRows::LinkColour(std::uint8_t replaced) const {
    const std::uint8_t front = FrontLinkColour();
    return m_state.m_ColorActions[replaced].frontCode != 0 ? front
                                                           : static_cast<std::uint8_t>(front + 1);
}

bool IntarsiaRows::IsLinkColour(std::uint8_t colour) const {
    const std::uint8_t front = FrontLinkColour();
    return colour == front || colour == front + 1;
}

// The needle just outside where the walk enters each area knits a link
// stitch with the area's yarn, where the pass knits there and the intarsia
// row has a yarn; then, unless function line 6 item 2 is set, the links are
// moved one needle out where the neighbouring row needs it.
void IntarsiaRows::LinkGroupAreas(std::vector<std::uint8_t>& colours, bool firstGroup) const {
    const std::vector<std::uint32_t> walk = GroupWalk();
    const std::int64_t stride = m_pages.IsOddPage() ? IntarsiaNeedleStep() : -IntarsiaNeedleStep();
    const tagDataBufferInfo& intarsia = m_state.Slot(IntarsiaImageSlot);
    const auto onBed = [this](std::int64_t needle) {
        return needle >= 0 && needle < m_state.m_nWidth;
    };
    bool outside = false;
    for (const std::uint32_t needle : walk) {
        if (colours[needle] == 0) {
            outside = true;
            continue;
        }
        const std::int64_t behind = needle - stride;
        if (!onBed(behind)) {
            continue;
        }
        const auto at = static_cast<std::uint32_t>(behind);
        if (m_planner.m_pPassColors[at] == 0) {
            outside = false;
        }
        if (outside && intarsia.GetAt(m_state.m_nRow, at) != 0) {
            colours[at] = LinkColour(m_planner.m_pPassColors[at]);
            outside = false;
        }
    }
    if (m_state.GetFuncLine(funcline::kLinkOnBack) != 0) {
        return;
    }
    for (const std::uint32_t needle : walk) {
        const std::int64_t outer = needle - stride;
        if (!IsLinkColour(colours[needle]) || !onBed(outer)) {
            continue;
        }
        if (firstGroup) {
            MoveLinkFromPreviousRow(colours, needle, static_cast<std::uint32_t>(outer));
        } else {
            MoveLinkTowardsNextRow(colours, needle, stride);
        }
    }
}

// Where the row before was intarsia too, a link moves out only onto a
// needle that row knitted, and only where the areas changed.
void IntarsiaRows::MoveLinkFromPreviousRow(std::vector<std::uint8_t>& colours, std::uint32_t needle,
                                           std::uint32_t outer) const {
    if (m_state.m_nRow == 0 ||
        m_state.GetFuncLineRaw(funcline::kWeaveMode, m_state.m_nRow - 1) != kIntarsiaMode) {
        colours[needle] = kPlainKnit;
        colours[outer] = LinkColour(m_planner.m_pPassColors[outer]);
        return;
    }
    const tagDataBufferInfo& intarsia = m_state.Slot(IntarsiaImageSlot);
    const std::uint8_t before = m_state.Slot(KnitImageSlot).GetAt(m_state.m_nRow - 1, outer);
    if (intarsia.GetAt(m_state.m_nRow - 1, needle) != intarsia.GetAt(m_state.m_nRow, needle) &&
        HasStitch(m_state.m_ColorActions[before])) {
        colours[needle] = kPlainKnit;
        colours[outer] = LinkColour(before);
    }
}

// A link moves out where the next intarsia row's area reaches the needle.
void IntarsiaRows::MoveLinkTowardsNextRow(std::vector<std::uint8_t>& colours, std::uint32_t needle,
                                          std::int64_t stride) const {
    const std::int64_t step = IntarsiaNeedleStep();
    if (m_state.m_nRow + 1 >= m_state.m_nRows || needle < step ||
        needle + step >= m_state.m_nWidth ||
        m_state.ReadFuncLine(funcline::kWeaveMode, m_state.m_nRow + 1, m_state.m_nUwdItem,
                             m_state.m_nUwdSubRow + 1) != kIntarsiaMode) {
        return;
    }
    const tagDataBufferInfo& intarsia = m_state.Slot(IntarsiaImageSlot);
    // Downwards the area lies below the link, upwards above it.
    const auto inner = static_cast<std::uint32_t>(needle + stride);
    const auto outer = static_cast<std::uint32_t>(needle - stride);
    const std::uint32_t compared = stride < 0 ? needle : inner;
    if (intarsia.GetAt(m_state.m_nRow, inner) == intarsia.GetAt(m_state.m_nRow + 1, compared) &&
        HasStitch(m_state.m_ColorActions[m_planner.m_pPassColors[outer]])) {
        colours[needle] = kPlainKnit;
        colours[outer] = LinkColour(m_planner.m_pPassColors[outer]);
    }
}

// An entry record where the walk enters each area of the group, an exit
// record two needles past its end; the k-th area is the k-th yarn's.
void IntarsiaRows::AppendCarrierRecords(std::span<const std::uint8_t> colours,
                                        std::span<const std::uint8_t> yarns, int system,
                                        std::vector<tagIntarsiaTick>& records) const {
    const std::int64_t step = IntarsiaNeedleStep();
    const bool upwards = m_pages.IsOddPage();
    std::size_t area = 0;
    const auto append = [&](bool entry, std::int64_t needle) {
        if (area >= yarns.size() || records.size() == MaxCarrierRecords) {
            throw CCompileException(kErrorIntarsiaTick, {m_state.CurrentUserRow()});
        }
        records.push_back(CarrierRecord(yarns[area], system, entry, needle));
    };
    bool inArea = false;
    for (const std::uint32_t needle : GroupWalk()) {
        if (!inArea && colours[needle] != 0) {
            inArea = true;
            append(true, needle);
        } else if (inArea && colours[needle] == 0) {
            inArea = false;
            const std::int64_t n = needle;
            const bool atEdge = upwards ? n >= m_state.m_nWidth - step : n <= step;
            append(false, atEdge ? n : upwards ? n - step + 2 : n - 2 + step);
            ++area;
        }
    }
    if (inArea) {
        append(false, upwards ? m_state.m_nWidth - 1 : 0);
    }
}

}  // namespace compile
