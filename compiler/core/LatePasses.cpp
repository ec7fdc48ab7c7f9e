// Passes over the finished pages near the end of a compile: the common empty
// margins go, work moves between systems to shorten the carriage's travel,
// and action kinds and cam codes are rewritten for the machines that need it.

#include "compiler/core/ClosingStages.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RowBands.h"
#include "compiler/errors/CompileMessages.h"
#include "settings/boxes/Message.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace compile {
namespace {

constexpr std::uint16_t SubProgramPage = 1;

// Zero bytes at the start of a line, counted up to `limit`.
std::size_t LeadingZeroBytes(std::span<const std::uint8_t> line, std::size_t limit) {
    const auto end = line.begin() + static_cast<std::ptrdiff_t>(std::min(limit, line.size()));
    return static_cast<std::size_t>(
        std::find_if(line.begin(), end, [](std::uint8_t b) { return b != 0; }) - line.begin());
}

std::size_t TrailingZeroBytes(std::span<const std::uint8_t> line, std::size_t limit) {
    const auto end = line.rbegin() + static_cast<std::ptrdiff_t>(std::min(limit, line.size()));
    return static_cast<std::size_t>(
        std::find_if(line.rbegin(), end, [](std::uint8_t b) { return b != 0; }) - line.rbegin());
}

// A needle moved `shift` to the left, or 0 when that leaves the new width.
std::uint16_t ShiftedNeedle(std::uint16_t needle, std::uint32_t shift, std::uint32_t width) {
    if (needle < shift || needle - shift > width) {
        return 0;
    }
    return static_cast<std::uint16_t>(needle - shift);
}

// The first byte of `bytes` from `from` on that is not 0; the end when none
// is. Eight zero bytes at a time are passed over at once.
std::size_t NextNonZeroByte(std::span<const std::uint8_t> bytes, std::size_t from) {
    for (std::uint64_t word = 0; from + sizeof word <= bytes.size(); from += sizeof word) {
        std::memcpy(&word, bytes.data() + from, sizeof word);
        if (word != 0) {
            break;
        }
    }
    while (from < bytes.size() && bytes[from] == 0) {
        ++from;
    }
    return from;
}

// One past the last byte of `bytes` before `end` that is not 0; 0 when none
// is.
std::size_t LastNonZeroByteBefore(std::span<const std::uint8_t> bytes, std::size_t end) {
    for (std::uint64_t word = 0; end >= sizeof word; end -= sizeof word) {
        std::memcpy(&word, bytes.data() + end - sizeof word, sizeof word);
        if (word != 0) {
            break;
        }
    }
    while (end > 0 && bytes[end - 1] == 0) {
        --end;
    }
    return end;
}

// The needles of a bed's PAT line, of the first `width`, that come before
// the first one `select` picks, counted from the left end (direction 1) or
// the right end, looking no further than `limit` needles; `limit` when it
// picks none of them. A code picks when it is not 0 and its bit is in
// `select`.
std::int32_t FreeNeedlesBefore(std::span<const std::uint8_t> line, std::uint16_t select,
                               std::int32_t width, int direction, std::int32_t limit) {
    const auto bed = static_cast<std::size_t>(std::max(width, 0));
    const auto looked = std::min(bed, static_cast<std::size_t>(std::max(limit, 0)));
    // The needles looked at, from `low` up to before `high`.
    const std::size_t low = direction == 1 ? 0 : bed - looked;
    const std::size_t high = std::min(direction == 1 ? looked : bed, 2 * line.size());
    if (low >= high) {
        return limit;
    }
    const std::size_t firstPair = low / 2;
    const std::span<const std::uint8_t> pairs = line.subspan(firstPair, (high + 1) / 2 - firstPair);
    const auto picked = [&](std::size_t needle) {
        const std::uint8_t code = GetNeedleCode(line, needle);
        return needle >= low && needle < high && code != 0 && ((1U << code) & select) != 0;
    };
    if (direction == 1) {
        for (std::size_t pair = NextNonZeroByte(pairs, 0); pair < pairs.size();
             pair = NextNonZeroByte(pairs, pair + 1)) {
            const std::size_t needle = 2 * (firstPair + pair);
            for (const std::size_t at : {needle, needle + 1}) {
                if (picked(at)) {
                    return static_cast<std::int32_t>(at);
                }
            }
        }
        return limit;
    }
    for (std::size_t end = LastNonZeroByteBefore(pairs, pairs.size()); end > 0;
         end = LastNonZeroByteBefore(pairs, end - 1)) {
        const std::size_t needle = 2 * (firstPair + end) - 1;
        for (const std::size_t at : {needle, needle - 1}) {
            if (picked(at)) {
                return width - 1 - static_cast<std::int32_t>(at);
            }
        }
    }
    return limit;
}

// The marked intarsia ticks of a page `shift` needles to the left, within
// the trimmed `width`.
void ShiftIntarsiaTicks(tagCntDataPage& page, std::uint32_t shift, std::uint32_t width) {
    for (const TickTable table : {TickTable::First, TickTable::Second}) {
        for (std::size_t i = 0; i < tagCntDataPage::TickCount(table); ++i) {
            tagIntarsiaTick tick = page.GetTick(table, i);
            if ((tick.Code & 0x8000) == 0 || tick.IsEndMark()) {
                continue;
            }
            tick.Needle = ShiftedNeedle(tick.Needle, shift, width);
            page.SetTick(table, i, tick);
        }
    }
}

// The carrier needles of a page `shift` needles to the left, none below 0.
void ShiftCarrierNeedles(tagCntDataPage& page, std::uint32_t shift) {
    for (tagCarrierPair& carrier : page.Carriers()) {
        for (std::uint16_t* needle : {&carrier.startNeedle, &carrier.endNeedle}) {
            if (*needle != tagCarrierPair::NoNeedle) {
                *needle = static_cast<std::uint16_t>(*needle < shift ? 0 : *needle - shift);
            }
        }
    }
}

}  // namespace

ClosingStages::CarriageGeometry ClosingStages::Geometry() const {
    const std::int32_t d =
        std::max<std::int32_t>(1, static_cast<std::int32_t>(m_state.m_pMachineInfo->inch));
    CarriageGeometry geometry;
    geometry.offsets = {0, d * 45 / 10, d * 105 / 10, d * 165 / 10, d * 225 / 10};
    static constexpr std::array<std::int32_t, 4> runOuts = {90, 130, 180, 240};
    geometry.runOut =
        d * runOuts[static_cast<std::size_t>(std::max(m_state.SystemCount(), 1) - 1)] / 10;
    geometry.slowZone = (m_state.m_pMachineInfo->machineValue8 != 0 ? 2 : 4) * d;
    geometry.needlesPerUnit = d;
    return geometry;
}

void ClosingStages::TrimNeedleMargins() {
    if (m_state.m_pMachineInfo->glovesMachine != 0 || m_pages.m_PatLines.empty()) {
        return;
    }
    std::size_t left = m_state.m_nPlanBytes;
    std::size_t right = m_state.m_nPlanBytes;
    for (const PatLine& line : m_pages.m_PatLines) {
        left = LeadingZeroBytes(line, left);
        right = TrailingZeroBytes(line, right);
        if (left + right < 2) {
            return;
        }
    }
    if ((left + right) % 2 != 0) {
        (right % 2 != 0 ? right : left) -= 1;
    }
    // Lines with no needle at all keep one pair of bytes.
    if (left + right < 2 || left + right >= m_state.m_nPlanBytes) {
        return;
    }
    const std::size_t length = m_state.m_nPlanBytes - left - right;
    for (PatLine& line : m_pages.m_PatLines) {
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(left));
        line.resize(length);
    }
    m_state.m_nPlanBytes = static_cast<std::uint16_t>(length);
    m_state.m_nWidth = static_cast<std::uint32_t>(2 * length);

    const auto shift = static_cast<std::uint32_t>(2 * left);
    for (tagCntDataPage& page : m_pages.m_Pages) {
        if (page.GetWord(CntWord::PackageWords) != 0) {
            continue;
        }
        if (page.GetWord(CntWord::TickFlag) == 2) {
            ShiftIntarsiaTicks(page, shift, m_state.m_nWidth);
            page.UpdateCheckSum();
        }
        ShiftCarrierNeedles(page, shift);
    }
}

bool ClosingStages::IsPageSystemWorking(std::size_t pageIndex, int system) const {
    return pageIndex < m_pages.m_Pages.size() && !m_pages.m_Pages[pageIndex].IsSystemEmpty(system);
}

// Direction 1 counts from the left end, direction 0 from the right.
std::int32_t ClosingStages::GetLeadingFreeNeedles(std::size_t pageIndex, int system,
                                                  int direction) const {
    const auto width = static_cast<std::int32_t>(m_state.m_nWidth);
    if (pageIndex >= m_pages.m_Pages.size()) {
        return direction == 1 ? width - 1 : 0;
    }
    const tagCntDataPage& page = m_pages.m_Pages[pageIndex];
    const tagSystemSummary summary = page.GetSystemSummary(system);
    if (summary.front.patLine == 0 && summary.back.patLine == 0) {
        return width;
    }
    // The back bed is looked at only as far as the front bed is free.
    const auto freeOf = [&](const tagBedSummary& bed, std::int32_t limit) {
        if (bed.patLine == 0 || bed.patLine > m_pages.m_PatLines.size()) {
            return limit;
        }
        return FreeNeedlesBefore(m_pages.m_PatLines[bed.patLine - 1U],
                                 static_cast<std::uint16_t>(bed.select1 | bed.select0), width,
                                 direction, limit);
    };
    return freeOf(summary.back, freeOf(summary.front, width));
}

// Every page's scan only reads the pages and their PAT lines, so the pages
// are scanned in bands side by side: the lines of thousands of pages come
// from memory much sooner to a few threads than to one.
void ClosingStages::ScanPageLeads() {
    const std::size_t pages = m_pages.m_Pages.size();
    const int systems = m_state.SystemCount();
    const auto scansPerPage = std::uint64_t{2} * static_cast<std::uint64_t>(systems);
    m_pageLeads.assign(pages, {});
    const auto scans = WalkRowBands(
        static_cast<std::uint32_t>(pages), std::uint64_t{m_state.m_nPlanBytes} * scansPerPage,
        [&](std::uint32_t from, std::uint32_t to) {
            for (std::uint32_t page = from; page < to; ++page) {
                for (const int direction : {0, 1}) {
                    for (int s = 1; s <= systems; ++s) {
                        m_pageLeads[page].byDirection[static_cast<std::size_t>(direction)]
                                                     [static_cast<std::size_t>(s - 1)] =
                            GetLeadingFreeNeedles(page, s, direction);
                    }
                }
            }
            return std::uint64_t{to - from} * scansPerPage;
        });
    for (const std::uint64_t bandScans : scans) {
        m_nLeadScans += bandScans;
    }
}

std::int32_t ClosingStages::LeadOf(std::size_t pageIndex, int system, int direction) const {
    if (pageIndex >= m_pageLeads.size()) {
        return GetLeadingFreeNeedles(pageIndex, system, direction);
    }
    return m_pageLeads[pageIndex]
        .byDirection[static_cast<std::size_t>(direction)][static_cast<std::size_t>(system - 1)];
}

bool ClosingStages::ShiftWalkedPage(std::size_t pageIndex, int direction) {
    if (!ShiftPageSystems(pageIndex, direction)) {
        return false;
    }
    if (pageIndex < m_pageLeads.size()) {
        const auto systems = static_cast<std::ptrdiff_t>(m_state.SystemCount());
        for (std::array<std::int32_t, CntMaxSystems>& leads : m_pageLeads[pageIndex].byDirection) {
            const auto first = leads.begin();
            std::rotate(first, first + (direction == 1 ? 1 : systems - 1), first + systems);
        }
    }
    return true;
}

std::int32_t ClosingStages::GetMaxOfSystems(std::span<const std::int32_t> values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// How far the carriage runs past the fabric for a page: the farthest a system
// must go before its first needle, counted in the direction.
std::int32_t ClosingStages::PageTravel(std::size_t pageIndex, int direction,
                                       const CarriageGeometry& geometry) const {
    const int systems = m_state.SystemCount();
    std::array<std::int32_t, CntMaxSystems> travel{};
    for (int system = 1; system <= systems; ++system) {
        travel[static_cast<std::size_t>(system - 1)] =
            static_cast<std::int32_t>(m_state.m_nWidth) -
            (geometry.offsets[static_cast<std::size_t>(system - 1)] +
             LeadOf(pageIndex, system, direction));
    }
    return std::max(0, GetMaxOfSystems(std::span(travel).first(static_cast<std::size_t>(systems))));
}

bool ClosingStages::ShiftPageSystems(std::size_t pageIndex, int direction) {
    if (pageIndex >= m_pages.m_Pages.size()) {
        return true;
    }
    tagCntDataPage& page = m_pages.m_Pages[pageIndex];
    if (page.GetWord(CntWord::FixedSystem) != 0) {
        return false;
    }
    const int systems = m_state.SystemCount();
    if (direction == 1) {
        for (int system = 1; system < systems; ++system) {
            m_pages.SwapPageSystems(page, system, system + 1);
        }
    } else {
        for (int system = systems; system > 1; --system) {
            m_pages.SwapPageSystems(page, system, system - 1);
        }
    }
    page.UpdateCheckSum();
    return true;
}

// Walks the pages as the carriage runs them, alternating direction, with the
// travels a and b of a page and the next and the run c into the page after.
template <typename Step>
void ClosingStages::WalkCarriagePages(std::uint32_t progressCode, Step&& step) {
    const CarriageGeometry geometry = Geometry();
    const int systems = m_state.SystemCount();
    const std::size_t pages = m_pages.m_Pages.size();
    if (m_state.m_pProgress) {
        m_state.m_pProgress->SetRange(m_pages.m_nPageNo);
    }
    ScanPageLeads();
    int direction = 0;
    for (std::size_t i = 0; i + 1 < pages; ++i) {
        if (m_state.m_pProgress) {
            m_state.m_pProgress->SetProgress(static_cast<int>(i + 1), progressCode);
        }
        if (m_pages.m_Pages[i].GetWord(CntWord::PackageWords) == SubProgramPage) {
            continue;
        }
        CarriageStep walk{i, direction, PageTravel(i, direction, geometry),
                          PageTravel(i + 1, direction, geometry), std::nullopt};
        if (i + 2 < pages) {
            const int first = direction == 1 ? 1 : systems;
            walk.c = static_cast<std::int32_t>(m_state.m_nWidth) -
                     (geometry.offsets[static_cast<std::size_t>(systems)] +
                      LeadOf(i + 2, first, direction));
        }
        step(walk, geometry);
        direction = 1 - direction;
    }
}

void ClosingStages::OptimizeSystems() {
    const int systems = m_state.SystemCount();
    if ((*m_state.m_pParameter)[OptionCntAlign] != 3 || systems < 2) {
        return;
    }
    WalkCarriagePages(75, [&](CarriageStep& walk, const CarriageGeometry& geometry) {
        const std::size_t next = walk.page + 1;
        const int leading = walk.direction == 1 ? 1 : systems;
        const int trailing = walk.direction == 1 ? systems : 1;
        const auto cIsLargest = [&] { return walk.c && *walk.c >= walk.a && *walk.c >= walk.b; };
        // Shifting moves the leading system's work away; a page whose
        // systems all rest gives no travel, so the loop ends.
        const auto shiftNextWhile = [&](const auto& more) {
            for (int shifts = 0;
                 shifts < systems && more() && walk.a < walk.b &&
                 !IsPageSystemWorking(next, leading) && ShiftWalkedPage(next, walk.direction);
                 ++shifts) {
                walk.b = PageTravel(next, walk.direction, geometry);
            }
        };
        if (walk.c && !IsPageSystemWorking(walk.page + 2, trailing)) {
            shiftNextWhile([] { return true; });
            if (cIsLargest()) {
                ShiftWalkedPage(walk.page + 2, 1 - walk.direction);
            }
        } else {
            shiftNextWhile([&] { return !cIsLargest(); });
        }
    });
}

void ClosingStages::CheckSimpleActions() {
    if ((*m_state.m_pParameter)[OptionFBTransfer] == 0) {
        return;
    }
    const int systems = m_state.SystemCount();
    for (tagCntDataPage& page : m_pages.m_Pages) {
        for (int system = 1; system <= systems; ++system) {
            page.ClearIdleActionKind(system, true);
            page.ClearIdleActionKind(system, false);
        }
        page.UpdateCheckSum();
    }
    for (const tagCntDataPage& page : m_pages.m_Pages) {
        for (int system = 1; system <= systems; ++system) {
            for (const bool front : {true, false}) {
                if (page.GetActionKind(system, front) != 0 && page.GetCamCode(system, front) != 0) {
                    const std::uint16_t line =
                        std::max(page.GetPatLine(system, true), page.GetPatLine(system, false));
                    prefsmith::Message(FormatCompileMessage(85, {line}), {}, prefsmith::MB_OK);
                    return;
                }
            }
        }
    }
}

void ClosingStages::ConvertCamCode3To1() {
    if ((*m_state.m_pParameter)[OptionDisableTuck2] == 0) {
        return;
    }
    const int systems = m_state.SystemCount();
    for (tagCntDataPage& page : m_pages.m_Pages) {
        bool changed = false;
        for (int system = 1; system <= systems; ++system) {
            for (const bool front : {true, false}) {
                if (page.GetCamCode(system, front) == 3) {
                    page.SetCamCode(system, front, 1);
                    changed = true;
                }
            }
        }
        if (changed) {
            page.UpdateCheckSum();
        }
    }
}

std::uint32_t ClosingStages::GetPageRepeat(std::uint32_t pageNumber) const {
    std::uint32_t repeat = 1;
    for (const tagPrmData& block : m_economy.PrmList()) {
        if (pageNumber >= block.StartPage && pageNumber <= block.EndPage) {
            repeat *= block.Value;
        }
    }
    return repeat;
}

bool ClosingStages::IsTransferPage(const tagCntDataPage& page) {
    return page.HasActionKind2() || page.HasActionKind3();
}

// The needles the carriage travels knitting and transferring, each with the
// part of it run slowly at the ends of a pass. With `fromFabric` clear the
// carriage starts beyond the fabric by its run-out.
ClosingStages::CarriageTravel ClosingStages::ComputeCarriageTravel(bool fromFabric) {
    const CarriageGeometry geometry = Geometry();
    const auto width = static_cast<std::int64_t>(m_state.m_nWidth);
    CarriageTravel travel;
    travel.knit = geometry.runOut + width;
    travel.knitSlow = std::min<std::int64_t>(geometry.slowZone, travel.knit);
    std::int64_t position = fromFabric ? 0 : -geometry.runOut;
    std::int64_t turn = 0;
    WalkCarriagePages(77, [&](const CarriageStep& walk, const CarriageGeometry&) {
        const std::int64_t farthest = std::max({walk.a, walk.b, walk.c.value_or(walk.a)});
        if (walk.page % 2 != 0) {
            position = width - geometry.runOut - farthest;
        } else {
            turn = farthest;
        }
        const std::int64_t distance = std::abs(position - turn);
        const bool firstPasses = fromFabric && walk.page <= 1;
        const std::int64_t times =
            firstPasses ? 20 : GetPageRepeat(static_cast<std::uint32_t>(walk.page + 1));
        const bool transfer = IsTransferPage(m_pages.m_Pages[walk.page]);
        (transfer ? travel.transfer : travel.knit) += distance * times;
        (transfer ? travel.transferSlow : travel.knitSlow) +=
            std::min<std::int64_t>(geometry.slowZone, distance) * times;
        if (firstPasses) {
            travel.knit += geometry.runOut;
        }
    });
    travel.knit +=
        turn * GetPageRepeat(static_cast<std::uint32_t>(m_pages.m_Pages.size())) + geometry.runOut;
    return travel;
}

void ClosingStages::EstimateKnitTimes(std::uint32_t& high, std::uint32_t& middle,
                                      std::uint32_t& low) {
    const bool fromFabric = !(m_state.m_pMachineInfo->cntMarks != 0 && m_pages.m_bSystemFlagsUsed);
    const CarriageTravel travel = ComputeCarriageTravel(fromFabric);
    const std::int64_t perUnit = Geometry().needlesPerUnit;
    const auto centimetres = [perUnit](std::int64_t needles) {
        return needles * 254 / perUnit / 100;
    };
    const std::int64_t knit = centimetres(travel.knit);
    const std::int64_t knitSlow = centimetres(travel.knitSlow);
    const std::int64_t transfer = centimetres(travel.transfer);
    const std::int64_t transferSlow = centimetres(travel.transferSlow);
    const std::int64_t overhead = m_state.m_pMachineInfo->machineValue8 != 0 ? 38 / 20 : 38 / 10;
    // Seconds at the speeds of the three estimates, in centimetres a second:
    // knitting, knitting slowly, transferring, transferring slowly.
    const auto seconds = [&](std::int64_t k, std::int64_t ks, std::int64_t t, std::int64_t ts) {
        return static_cast<std::uint32_t>((knit - knitSlow) / k + knitSlow / ks +
                                          (transfer - transferSlow) / t + transferSlow / ts +
                                          overhead);
    };
    high = seconds(90, 45, 60, 30);
    middle = seconds(70, 35, 50, 25);
    low = seconds(50, 25, 40, 20);
}

}  // namespace compile
