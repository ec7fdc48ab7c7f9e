#pragma once

#include "flatmachine/simulation/SimulateNeedle.h"
#include "flatmachine/simulation/SimulateOptions.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The small pictures the simulation paints loops, transfers and marks with.
// The strips are drawn in a colour key: opaque black and silver are the
// background, opaque red takes the colour of the set.
namespace velmar {

// The strip a bitmap resource id of the metrics table names; a null image for any other id.
QImage SimulateStrip(int resourceId);
// The images of `strip`, `imageSize` each, left to right (as many as fit whole).
std::vector<QImage> SplitStrip(const QImage& strip, QSize imageSize);
// ARGB32 images only: opaque black and silver become transparent (keeping
// their rgb), then opaque red (FF0000 or FE0000) takes `colour` when given.
void CleanAndRecolour(QImage& image, std::optional<QRgb> colour);
// A copy with its rows swapped top for bottom.
QImage FlippedCopy(const QImage& image);
// A copy in which every pixel equal to `from` is `to`.
QImage RecolouredCopy(const QImage& image, QRgb from, QRgb to);

// The stop marks: stop colours 1 to 3, each for carriers 1 to 8, in the
// stop's colour with the carrier's yarn colour number. A mark is drawn the
// first time it is asked for: drawing its number costs more than a line,
// and most lines show none. A mark keeps its place once drawn.
class StopMarkPictures {
public:
    static constexpr std::size_t Count = 24;

    // For options.IconSize and the option colours; the marks carry the
    // number only when the options hold their tools.
    void Prepare(const tagSimulateOptions& options,
                 const std::function<int(int carrier)>& yarnColorNo);
    // Mark `index`: stop (index / 8) + 1, carrier (index % 8) + 1.
    const QImage& At(std::size_t index) const;
    // Calls `visit` on every mark: a null picture until it is drawn.
    void ForEach(const std::function<void(const QImage&)>& visit) const;

private:
    struct Stop {
        QRgb colour = 0;
        std::optional<std::pair<QFont, QColor>> digits;  // the font and colour of the number
    };
    int m_size = 0;
    std::array<Stop, 3> m_stops;
    std::array<int, 8> m_numbers{};
    mutable std::array<QImage, Count> m_marks;
};

struct SimulatePictureSets {
    static constexpr std::size_t LoopCodes = 6;
    using LoopIcons = std::array<QImage, LoopCodes>;
    std::vector<QImage> DirectionArrows;  // empty unless the strip held exactly 2 images
    LoopIcons FrontLoopIcons, BackLoopIcons, FrontOldLoopIcons, BackOldLoopIcons;
    // Carriers 1-8 at 0-7; null pictures unless the options colour loops by their yarn.
    std::array<LoopIcons, 8> FrontCarrierLoopIcons, BackCarrierLoopIcons;
    std::vector<QImage> TransferIcons;                                     // 4
    std::vector<QImage> ConflictMarks;                                     // 1
    // Front bed first, back bed second.
    std::array<QImage, 2> OverlapIcons, PressureIcons, AddedIcons, ReceivedIcons;
    StopMarkPictures StopMarks;

    // Every set for options.IconSize and the option colours; `yarnColorNo`
    // gives carrier c's (1..8) yarn colour number.
    void Build(const tagSimulateOptions& options,
               const std::function<int(int carrier)>& yarnColorNo);
    void Free();
    bool IsEmpty() const;
    std::size_t Bytes() const;  // pixel bytes held
    // The direction arrows of `strip` (exactly 2 images of `size` or none).
    static std::vector<QImage> DirectionArrowsOf(const QImage& strip, int size);

private:
    // The sets but the stop marks.
    void BuildIcons(const tagSimulateOptions& options);
    void BuildLoopIcons(const std::vector<QImage>& loops, const tagSimulateOptions& options);
    // Calls `visit` on every picture held.
    void ForEach(const std::function<void(const QImage&)>& visit) const;
};

}  // namespace velmar
