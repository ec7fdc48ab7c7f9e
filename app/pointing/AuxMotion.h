#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

namespace tarvex {

// The auxiliary pointing devices by their USB ids.
enum class AuxKind : int { None = 0, Immediate = 1, Smoothed = 2 };

struct AuxMotion {
    int x = 0;
    int y = 0;
    bool operator==(const AuxMotion&) const = default;
};

// The device kind of a USB vendor and product pair; None for any other.
AuxKind AuxKindOf(std::uint16_t vendor, std::uint16_t product);

// The motion of one input report (byte 0 the report id): kind 1 takes only 8
// bytes with report id 1, kind 2 only 9 bytes. `reverseX` (Main key 63
// "AuxDirection") turns the horizontal motion round. Nothing for a report of
// another length or id.
std::optional<AuxMotion> DecodeAuxReport(AuxKind kind, std::span<const std::uint8_t> report,
                                         bool reverseX);

// The motion scaled by ("AuxSensitive" + 50) / 100, truncated toward zero,
// with only the larger axis left (both when they are equal); nothing when
// both come to 0.
std::optional<AuxMotion> ScaleAuxMotion(AuxMotion motion, int sensitive);

// Kind 2's smoothing: the reports of a burst are added up and applied
// together, on the first report 130 ms or more after the burst's first one,
// or by timer 239 160 ms after the last report. When the reports kept one
// trend (each within 80 ms of the one before), only the axis that moved most
// is applied.
class AuxBurst {
public:
    using Apply = std::function<void(AuxMotion)>;
    explicit AuxBurst(Apply apply) : m_apply(std::move(apply)) {}

    // Adds a report's motion at `nowMs`; true when the rest now waits for
    // timer 239 (160 ms), false when it was applied at once. The caller has
    // stopped timer 239 before.
    bool AccumulateAuxMotion(AuxMotion motion, std::int64_t nowMs);
    // Timer 239: applies what is pending.
    void ApplyAuxMotion();

    static constexpr std::int64_t kApplyDelayMs = 160;

private:
    void applyPending();

    Apply m_apply;
    std::mutex m_lock;
    AuxMotion m_pending;
    AuxMotion m_trend;
    std::int64_t m_burstStart = 0;
    std::optional<std::int64_t> m_lastReport;
};

}  // namespace tarvex
