/*
 * Turns raw reports of the pointing devices into whole-number motions. A report is decoded to x
 * and y, then scaled and cut down to its larger axis unless the two tie. Reports of the smoothed
 * kind can first be summed in AuxBurst, which hands each sum to its callback. Decoding and scaling
 * keep no state, while a burst guards its sums and times with m_lock.
 */
#include "app/pointing/AuxMotion.h"

#include <cmath>
#include <cstdlib>

namespace tarvex {
namespace {

// The devices' fixed byte masks; the two bytes of an axis and the axis's
// mask are combined by exclusive-or.
constexpr std::uint8_t kImmediateMaskX = 0x00;
constexpr std::uint8_t kImmediateMaskY = 0x00;
constexpr std::size_t kImmediateReportLength = 8;
constexpr std::uint8_t kImmediateReportId = 1;
constexpr std::size_t kSmoothedReportLength = 9;

// A burst's start lies this far before its first report.
constexpr std::int64_t kBurstLeadMs = 30;
constexpr std::int64_t kTrendGapMs = 80;

// The cast to int8_t makes the combined byte signed: 0xFE becomes -2, and the result lies in -128
// to 127.
int axis(std::uint8_t first, std::uint8_t second, std::uint8_t mask) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(first ^ second ^ mask));
}

}  // namespace

AuxKind AuxKindOf(std::uint16_t vendor, std::uint16_t product) {
    if (vendor == 0x0E00 && product == 0x0300) {
        return AuxKind::Immediate;
    }
    if (vendor == 0x2047 && product == 0x0304) {
        return AuxKind::Smoothed;
    }
    return AuxKind::None;
}

std::optional<AuxMotion> DecodeAuxReport(AuxKind kind, std::span<const std::uint8_t> report,
                                         bool reverseX) {
    AuxMotion motion;
    // The exact length is tested before a byte is indexed. Kind None ends in nullopt, while a
    // matching report without motion still gives {0, 0}.
    if (kind == AuxKind::Immediate && report.size() == kImmediateReportLength &&
        report[0] == kImmediateReportId) {
        motion = {axis(report[1], report[2], kImmediateMaskX),
                  axis(report[3], report[7], kImmediateMaskY)};
    } else if (kind == AuxKind::Smoothed && report.size() == kSmoothedReportLength) {
        motion = {axis(report[3], report[1], 0), -axis(report[2], report[4], 0)};
    } else {
        return std::nullopt;
    }
    if (reverseX) {
        motion.x = -motion.x;
    }
    return motion;
}

std::optional<AuxMotion> ScaleAuxMotion(AuxMotion motion, int sensitive) {
    const double factor = (sensitive + 50) / 100.0;
    // Truncation comes before the axes are compared, so {3, 2} at sensitivity 0 becomes 1 and 1, a
    // tie that keeps both.
    AuxMotion scaled{static_cast<int>(std::trunc(motion.x * factor)),
                     static_cast<int>(std::trunc(motion.y * factor))};
    if (scaled == AuxMotion{}) {
        return std::nullopt;
    }
    if (std::abs(scaled.x) > std::abs(scaled.y)) {
        scaled.y = 0;
    } else if (std::abs(scaled.x) < std::abs(scaled.y)) {
        scaled.x = 0;
    }
    return scaled;
}

bool AuxBurst::AccumulateAuxMotion(AuxMotion motion, std::int64_t nowMs) {
    const std::scoped_lock lock(m_lock);
    if (m_pending == AuxMotion{}) {
        m_burstStart = nowMs - kBurstLeadMs;
    }
    m_pending.x += motion.x;
    m_pending.y += motion.y;
    if (!m_lastReport || nowMs - *m_lastReport < kTrendGapMs) {
        m_trend.x += motion.x;
        m_trend.y += motion.y;
    } else {
        // The late report is not counted in the trend either, so a sum applied before the next
        // report keeps both axes.
        m_trend = {};
    }
    // With the start set 30 ms back, a report 130 ms after the burst's first measures 160 and no
    // longer waits.
    const bool waits = nowMs - m_burstStart < kApplyDelayMs;
    if (!waits) {
        applyPending();
    }
    m_lastReport = nowMs;
    return waits;
}

void AuxBurst::ApplyAuxMotion() {
    const std::scoped_lock lock(m_lock);
    if (m_pending != AuxMotion{}) {
        applyPending();
    }
}

// Needs m_lock held. The callback runs under that lock too, so it must not call back into this
// burst. The trend is not cleared here and carries over into the next burst; when its axes tie, y
// is kept.
void AuxBurst::applyPending() {
    AuxMotion applied = m_pending;
    if (m_trend != AuxMotion{}) {
        if (std::abs(m_trend.x) > std::abs(m_trend.y)) {
            applied.y = 0;
        } else {
            applied.x = 0;
        }
    }
    m_pending = {};
    m_apply(applied);
}

}  // namespace tarvex
