#include "flatmachine/controls/RackingScale.h"

#include "cntformat/CntRecords.h"

namespace velmar {
namespace {

constexpr std::uint8_t kRackingLeftKind = 0xC0;
constexpr std::uint8_t kRackingRightKind = 0x80;
constexpr int kQuartersPerNeedle = 4;
// Pixels the scale keeps free before its first tick and after its last.
constexpr int kScaleEnd = 20;
// Pixels the label to the right of the scale needs at least.
constexpr int kScaleLabelWidth = 30;

std::uint8_t quarterNibble(int quarter) {
    constexpr std::uint8_t kNibbles[] = {0, 1, 2, 4};
    return kNibbles[quarter];
}

int pixelsPerStep(const QRect& scale) {
    return (scale.width() - 2 * kScaleEnd) / kRackingSteps;
}

}  // namespace

int rackingPosition(RackingBytes racking) {
    const int offset = kQuartersPerNeedle * racking.pitches + cntfile::rackQuarterOf(racking.kind);
    const bool left = (racking.kind & 0xF0) == kRackingLeftKind;
    return left ? kRackingCentre - offset : kRackingCentre + offset;
}

RackingBytes rackingBytes(int position) {
    const int offset = position - kRackingCentre;
    const int distance = offset < 0 ? -offset : offset;
    const std::uint8_t side = offset < 0 ? kRackingLeftKind : kRackingRightKind;
    return {.kind = static_cast<std::uint8_t>(side | quarterNibble(distance % kQuartersPerNeedle)),
            .pitches = static_cast<std::uint8_t>(distance / kQuartersPerNeedle)};
}

QString rackingLabel(int position) {
    const bool left = position < kRackingCentre;
    const int distance = left ? kRackingCentre - position : position - kRackingCentre;
    // Left of the centre the position's remainder counts down from the next
    // whole needle, right of it up from the last one.
    static constexpr const char16_t* kLeftMarks[] = {u"", u"-", u"+", u"*"};
    static constexpr const char16_t* kRightMarks[] = {u"", u"*", u"+", u"-"};
    const int remainder =
        ((position % kQuartersPerNeedle) + kQuartersPerNeedle) % kQuartersPerNeedle;
    const char16_t* mark = left ? kLeftMarks[remainder] : kRightMarks[remainder];
    return QString(left ? u'L' : u'R') +
           QString::number(distance / kQuartersPerNeedle).rightJustified(2) +
           QString::fromUtf16(mark) + u"  "_qs;
}

QRect rackingScaleIn(const QRect& inner) {
    const int room = inner.width() - 2 * kScaleEnd - kScaleLabelWidth;
    int step = room / kRackingSteps;
    // A room that the steps would fill exactly loses a pixel a step.
    if (room % kRackingSteps == 0) {
        --step;
    }
    QRect scale = inner;
    scale.setWidth(2 * kScaleEnd + step * kRackingSteps);
    return scale;
}

std::optional<int> rackingDragPosition(int x, const QRect& scale) {
    const int step = pixelsPerStep(scale);
    if (step <= 0) {
        return std::nullopt;
    }
    const int along = x - scale.left() - kScaleEnd + step;
    if (along < 0 || along > scale.width() - 2 * kScaleEnd) {
        return std::nullopt;
    }
    int position = along / step;
    if (position < kRackingCentre) {
        if ((position - 1) % kQuartersPerNeedle == 0) {
            --position;
        }
    } else if ((position + 1) % kQuartersPerNeedle == 0) {
        ++position;
    }
    return position;
}

}  // namespace velmar
