#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

// The racking ruler's arithmetic: a marker position in quarter-needle steps
// from the ruler's left end, its centre being racking 0, and the two racking
// bytes of a CNT row page it stands for.
namespace velmar {

// Steps of the ruler: 14 whole needles to each side of the centre.
inline constexpr int kRackingSteps = 112;
inline constexpr int kRackingCentre = kRackingSteps / 2;

// A CNT row page's racking: `kind` has the high nibble 0xC for racked left,
// 0x8 for racked right, and the low nibble 1, 2 or 4 for a quarter of 1, 2 or
// 3; `pitches` counts the whole needles.
struct RackingBytes {
    std::uint8_t kind = 0;
    std::uint8_t pitches = 0;

    bool operator==(const RackingBytes&) const = default;
};

// Where the marker stands for `racking`; any high nibble other than 0xC racks
// right, and an unknown low nibble adds no quarter.
int rackingPosition(RackingBytes racking);
// The bytes for the marker at `position`: kind 0x80 (right) at the centre.
RackingBytes rackingBytes(int position);

// The ruler's label for `position`: "L" or "R", the whole needles as "%2d",
// the quarter as "*" (1), "+" (2) or "-" (3), and two blanks.
QString rackingLabel(int position);

// The scale area inside the ruler's `inner` rectangle: room for a whole
// number of pixels a step with 20 pixels to spare at each end.
QRect rackingScaleIn(const QRect& inner);

// The position a drag to `x` puts the marker at on `scale`, skipping the
// positions a quarter of 3 away from a whole needle, which the machine
// cannot rack to; none when `x` is off the scale or a step has no pixel.
std::optional<int> rackingDragPosition(int x, const QRect& scale);

}  // namespace velmar
