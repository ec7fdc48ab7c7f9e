// V-neck rows with alternate yarns (weave mode 191): each half has a main
// and an alternate yarn, and every pass knits both halves with the pair
// that stands where the page starts, so that two passes fill one page.

#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/IntarsiaRows.h"
#include "compiler/rows/VNeckRows.h"

namespace compile {
namespace {

constexpr std::uint32_t kErrorPairSide = 62;
constexpr std::size_t kRecordsOfPass = 4;

}  // namespace

void VNeckRows::CompileRow191() {
    m_intarsia.KnitYarnAreaPass(kErrorRow, false,
                                [this](std::vector<std::uint8_t>&) { KnitVNeckPairs(); });
}

void VNeckRows::KnitVNeckPairs() {
    m_frames.EmitPendingSystemRows(false);
    const VNeckYarns mains = FindVNeckYarns();
    const VNeckYarns alternates = FindAlternateYarns(mains);
    CheckVNeckPairs(mains, alternates);
    if (!m_yarns.AreYarnsOnSide(mains.first, 0, m_pages.m_nPageNo) &&
        !m_yarns.AreYarnsOnSide(alternates.first, 0, m_pages.m_nPageNo)) {
        m_emitter.EmitPage(false);
    }
    const std::vector<std::uint8_t> intarsia =
        m_intarsia.CanvasRow(IntarsiaImageSlot, m_state.m_nRow);
    const std::uint8_t firstColour = m_yarns.GetYarnCarrierIndex(mains.first);
    const std::uint8_t secondColour = m_yarns.GetYarnCarrierIndex(mains.second);
    const std::vector<std::uint8_t> area = m_intarsia.YarnAreaColours(
        intarsia,
        [&](std::uint8_t colour) { return colour == firstColour || colour == secondColour; });
    m_intarsia.RequireStitchesKnitted(std::array{area});
    const std::array<std::uint32_t, 4> bounds = VNeckStretchBounds(area);
    const bool mainsKnit = m_yarns.AreYarnsOnSide(mains.first, 0, m_pages.m_nPageNo);
    const VNeckYarns& pair = mainsKnit ? mains : alternates;
    AppendVNeckPairRecords(pair, mainsKnit ? 1 : 2, bounds);
    m_colorPasses.GenerateVNeckPass(area, m_planner.RowTicks, pair.first, pair.second);
}

VNeckRows::VNeckYarns VNeckRows::FindAlternateYarns(const VNeckYarns& mains) {
    const VNeckYarns alternates{
        m_yarns.GetColorYarnNo(m_state.GetFuncLineRaw(funcline::kWeaveMode3, m_state.m_nRow)),
        m_yarns.GetColorYarnNo(m_state.GetFuncLineRaw(funcline::kWeaveValue, m_state.m_nRow))};
    if (alternates.second != 0 || alternates.first == 0 || !m_yarns.IsFirstYarnGroup(mains.first) ||
        !m_yarns.IsFirstYarnGroup(mains.second)) {
        return alternates;
    }
    // Item 3 alone names the yarn-pair table instead.
    m_yarns.LoadYarnSwapTable();
    return {m_intarsia.IntarsiaPartner(mains.first), m_intarsia.IntarsiaPartner(mains.second)};
}

void VNeckRows::CheckVNeckPairs(const VNeckYarns& mains, const VNeckYarns& alternates) const {
    for (const std::uint8_t yarn :
         {mains.first, mains.second, alternates.first, alternates.second}) {
        if (!m_yarns.IsFirstYarnGroup(yarn) || m_yarns.m_yarnTable[yarn - 1U] == 0) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
    }
    for (const VNeckYarns& pair : {mains, alternates}) {
        if (m_yarns.m_yarnTable[pair.first - 1U] != m_yarns.m_yarnTable[pair.second - 1U]) {
            throw CCompileException(kErrorPairSide, {m_state.CurrentUserRow()});
        }
    }
}

// The first stretch the carriage meets is entered at its first needle (a
// step of one) and left at the first needle past it, the second likewise;
// the searches past the first needle take the needle step. The second
// stretch may run to the edge.
std::array<std::uint32_t, 4> VNeckRows::VNeckStretchBounds(
    std::span<const std::uint8_t> area) const {
    const bool upwards = m_pages.IsOddPage();
    const std::int64_t width = m_state.m_nWidth;
    const auto find = [&](std::int64_t from, bool marked, std::int64_t step) {
        const std::int64_t stride = upwards ? step : -step;
        for (std::int64_t needle = from; needle >= 0 && needle < width; needle += stride) {
            if ((area[static_cast<std::size_t>(needle)] != 0) == marked) {
                return std::optional<std::int64_t>(needle);
            }
        }
        return std::optional<std::int64_t>();
    };
    const auto require = [&](std::optional<std::int64_t> needle) {
        if (!needle) {
            throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
        }
        return static_cast<std::uint32_t>(*needle);
    };
    const std::int64_t step = m_intarsia.IntarsiaNeedleStep();
    const std::uint32_t entry1 = require(find(upwards ? 0 : width - 1, true, 1));
    const std::uint32_t exit1 = require(find(entry1, false, step));
    const std::uint32_t entry2 = require(find(exit1, true, step));
    const std::uint32_t exit2 =
        static_cast<std::uint32_t>(find(entry2, false, step).value_or(upwards ? width - 1 : 0));
    return {entry1, exit1, entry2, exit2};
}

// The page's list grows by the pass's four records; the yarn of the half
// the carriage meets first takes the first stretch.
void VNeckRows::AppendVNeckPairRecords(const VNeckYarns& pair, int system,
                                       const std::array<std::uint32_t, 4>& bounds) {
    if (m_planner.VNeckTickCount == 0) {
        m_planner.RowTicks.fill({tagIntarsiaTick::EndMark, tagIntarsiaTick::EndMark});
    }
    if (m_planner.VNeckTickCount + kRecordsOfPass > m_planner.RowTicks.size()) {
        throw CCompileException(kErrorIntarsiaTick, {m_state.CurrentUserRow()});
    }
    const std::uint8_t met = m_pages.IsOddPage() ? pair.first : pair.second;
    const std::uint8_t other = m_pages.IsOddPage() ? pair.second : pair.first;
    const std::array<tagIntarsiaTick, kRecordsOfPass> records{
        CarrierRecord(met, system, true, bounds[0]), CarrierRecord(met, system, false, bounds[1]),
        CarrierRecord(other, system, true, bounds[2]),
        CarrierRecord(other, system, false, bounds[3])};
    for (const tagIntarsiaTick& record : records) {
        m_planner.RowTicks[m_planner.VNeckTickCount++] = record;
    }
}

}  // namespace compile
