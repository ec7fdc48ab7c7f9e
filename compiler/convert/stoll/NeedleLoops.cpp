/*
 * Follows the loops on both beds from one system pass to the next. BuildSystemPass copies what a
 * system does out of a page, RangesOf turns its needle positions into stretches, and ApplyPass
 * changes the loops over those stretches, after which Span tells how wide the fabric is. A
 * transfer moves only a loop that is already there, so passes must be applied in the order in
 * which they knit.
 */
#include "compiler/convert/stoll/NeedleLoops.h"

#include "compiler/convert/stoll/StollCarrierNumbers.h"

#include <algorithm>

namespace compile::stoll {

namespace {

constexpr std::size_t PassTickEntries = 20;

constexpr std::uint16_t KnitKind = 1;
constexpr std::uint16_t TransferKind = 2;
constexpr std::uint16_t HandOverKind = 3;
constexpr std::uint16_t KnitCam = 1;
constexpr std::uint16_t ReceiveCam = 4;

constexpr std::uint16_t QuarterLeft = RackingLeft | RackingQuarter;
constexpr std::uint16_t QuarterRight = RackingRight | RackingQuarter;

SystemPass::Bed bedOf(const tagCntDataPage2& page, int system, bool front) {
    return {.Kind = page.GetActionKind(system, front),
            .Cam = page.GetCamCode(system, front),
            .Select = page.GetSelectWord(system, front, 1),
            .PatLine = page.GetPatLine(system, front)};
}

// With selection 6, cells of code 1 and 2 are selected. Cells 16 to 31 shift the 16-bit word out
// completely and are not selected; the remainder keeps the shift below 32, beyond which it would
// be undefined.
bool selects(std::uint16_t select, std::uint8_t cell) {
    return ((select >> (cell % 32)) & 1U) != 0;
}

// The pattern row a bed reads; empty for a line outside the map.
std::span<const std::uint8_t> rowOf(const JacquardMap& map, std::uint16_t patLine) {
    return patLine >= 1 ? map.Row(patLine) : std::span<const std::uint8_t>{};
}

}  // namespace

SystemPass BuildSystemPass(const tagCntDataPage2& page, int system, int pageNo) {
    SystemPass pass{.PageNo = pageNo,
                    .SystemYarnMask = page.GetYarnMask(system),
                    .Front = bedOf(page, system, true),
                    .Back = bedOf(page, system, false),
                    .Ticks = {}};
    for (std::size_t index = 0; index < PassTickEntries; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        // The first end mark or invalid entry closes the list, even when later entries among the
        // 20 are filled.
        if (tick.Code == TickEndMark || !tick.IsValid()) {
            break;
        }
        if (tick.System() == system) {
            pass.Ticks.push_back(tick);
        }
    }
    return pass;
}

std::vector<tagRange> RangesOf(const SystemPass& pass, int width) {
    if (pass.Ticks.empty()) {
        return {{.CarrierNo = 0, .FirstNeedle = 1, .LastNeedle = width}};
    }
    std::vector<tagRange> ranges;
    for (const tagStollTick& start : pass.Ticks) {
        if (start.Flag() != TickFlag::Start) {
            continue;
        }
        const auto end = std::find_if(pass.Ticks.begin(), pass.Ticks.end(), [&](const auto& t) {
            return t.Flag() == TickFlag::End && t.CarrierIndex() == start.CarrierIndex();
        });
        // A start whose carrier has no end position gives no range.
        if (end != pass.Ticks.end()) {
            ranges.push_back({.CarrierNo = CarrierNumberOf(start.CarrierIndex()),
                              .FirstNeedle = std::min(start.Value, end->Value),
                              .LastNeedle = std::max(start.Value, end->Value)});
        }
    }
    return ranges;
}

NeedleLoopModel::NeedleLoopModel(int width)
    : m_front(static_cast<std::size_t>(std::max(width, 0)), 0),
      m_back(static_cast<std::size_t>(std::max(width, 0)), 0) {}

bool NeedleLoopModel::HasLoop(bool front, int needle) const {
    const std::vector<std::uint8_t>& bed = front ? m_front : m_back;
    return needle >= 1 && needle <= Width() && bed[static_cast<std::size_t>(needle - 1)] != 0;
}

void NeedleLoopModel::SetLoop(bool front, int needle, bool loop) {
    std::vector<std::uint8_t>& bed = front ? m_front : m_back;
    if (needle >= 1 && needle <= Width()) {
        bed[static_cast<std::size_t>(needle - 1)] = loop ? 1 : 0;
    }
}

void NeedleLoopModel::ApplyPass(const SystemPass& pass, std::span<const tagRange> ranges,
                                int offset, const JacquardMap& map) {
    const std::span<const std::uint8_t> frontRow = rowOf(map, pass.Front.PatLine);
    const std::span<const std::uint8_t> backRow = rowOf(map, pass.Back.PatLine);
    for (const tagRange& range : ranges) {
        // Ranges are cut to the bed: on 40 needles, a range from -2 to 50 visits 1 to 40.
        const int last = std::min(range.LastNeedle, Width());
        for (int needle = std::max(range.FirstNeedle, 1); needle <= last; ++needle) {
            // Loops change in place, the front bed first, so the back bed of the same needle
            // already sees what the front did.
            ApplyBed(true, pass, needle, offset, frontRow);
            ApplyBed(false, pass, needle, offset, backRow);
        }
    }
}

void NeedleLoopModel::ApplyBed(bool front, const SystemPass& pass, int needle, int offset,
                               std::span<const std::uint8_t> row) {
    const SystemPass::Bed& bed = front ? pass.Front : pass.Back;
    const SystemPass::Bed& other = front ? pass.Back : pass.Front;
    const auto cell = static_cast<std::size_t>(needle - 1);
    // A needle beyond the end of the pattern row counts as not selected.
    if (cell >= row.size() || !selects(bed.Select, row[cell])) {
        return;
    }
    // With offset 3, front needle 10 faces back needle 7, and back needle 7 faces front needle 10.
    const int facing = front ? needle - offset : needle + offset;
    // Needs both sides to agree: this bed hands over and the other receives. Both needles then
    // hold a loop, whatever they held before.
    if (bed.Kind == HandOverKind && other.Cam == ReceiveCam) {
        SetLoop(front, needle, true);
        SetLoop(!front, facing, true);
    } else if (bed.Kind == KnitKind || bed.Cam == KnitCam) {
        // Knitting without a yarn in the system drops the loop instead of making a new one.
        SetLoop(front, needle, pass.SystemYarnMask != 0);
    } else if (bed.Kind == TransferKind && HasLoop(front, needle)) {
        SetLoop(front, needle, false);
        SetLoop(!front, facing, true);
    }
}

LoopSpan NeedleLoopModel::Span() const {
    LoopSpan span{.first = Width() + 1, .last = 0};
    for (int needle = 1; needle <= Width(); ++needle) {
        if (HasLoop(true, needle) || HasLoop(false, needle)) {
            span.first = std::min(span.first, needle);
            // Needles are visited in rising order, so the latest hit is the highest and needs no
            // comparison.
            span.last = needle;
        }
    }
    return span;
}

int RackingOffsetOf(const tagCntDataPage2& page) {
    const int pitches = page.GetWord(StollWord::RackingPitches);
    // The racking word must match exactly; with any other word the pitches are ignored and the
    // offset is 0. With 2 pitches, a quarter to the left gives 3 and a quarter to the right gives
    // -2.
    switch (page.GetWord(StollWord::Racking)) {
        case QuarterLeft:
            return pitches + 1;
        case QuarterRight:
            return -pitches;
        default:
            return 0;
    }
}

}  // namespace compile::stoll
