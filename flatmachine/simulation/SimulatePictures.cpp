/*
 * Cuts bitmap strips into small images and recolours them into the picture sets of the simulation.
 * Build fetches the finished loop, transfer and conflict pictures from a memo, which calls
 * BuildIcons for a new combination of size and colours, and then prepares the stop marks for this
 * object alone. BuildIcons cleans the colour key and sets the main colour first; the old-loop and
 * carrier variants are then derived from those results. A strip that is absent or too short gives
 * empty lists or null images, not an error.
 */
#include "flatmachine/simulation/SimulatePictures.h"

#include "flatmachine/simulation/ProcessMemo.h"

#include <QPainter>

#include <tuple>
#include <utility>

namespace velmar {
namespace {

// The key colours are compared as whole ARGB values, so a pixel has to be fully opaque to match.
constexpr QRgb kOpaqueBlack = 0xFF000000;
constexpr QRgb kOpaqueSilver = 0xFFC0C0C0;
constexpr QRgb kKeyRed = 0xFFFF0000;
constexpr QRgb kKeyRedToo = 0xFFFE0000;
// Received loops have no colour setting of their own and share the transfer colour.
constexpr int kReceivedColour = tagSimulateOptions::ColorTransfer;

// The loop picture of a knitted loop, upright and flipped, in `colour`.
std::array<QImage, 2> BothBeds(const QImage& knitLoop, QRgb colour) {
    // This copy shares its pixels with knitLoop until CleanAndRecolour writes to it, when Qt
    // detaches it; the source picture therefore keeps its key colours for the next set.
    QImage upright = knitLoop;
    CleanAndRecolour(upright, colour);
    QImage flipped = FlippedCopy(upright);
    return {std::move(upright), std::move(flipped)};
}

std::vector<QImage> Recoloured(std::vector<QImage> images, QRgb colour) {
    for (QImage& image : images) {
        CleanAndRecolour(image, colour);
    }
    return images;
}

}  // namespace

std::vector<QImage> SplitStrip(const QImage& strip, QSize imageSize) {
    std::vector<QImage> images;
    if (strip.isNull() || imageSize.isEmpty() || strip.height() < imageSize.height()) {
        return images;
    }
    // Whole images only: a strip 98 pixels wide cut into 15-pixel cells gives 6, and the last 8
    // pixels are dropped. A strip narrower than one cell gives none.
    const int count = strip.width() / imageSize.width();
    for (int i = 0; i < count; ++i) {
        // The conversion matters to the callers, as CleanAndRecolour returns without effect on any
        // other format.
        images.push_back(strip.copy(i * imageSize.width(), 0, imageSize.width(), imageSize.height())
                             .convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

void CleanAndRecolour(QImage& image, std::optional<QRgb> colour) {
    // The loop below reads each row as 32-bit QRgb values, which would misread other pixel
    // layouts.
    if (image.format() != QImage::Format_ARGB32) {
        return;
    }
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb& pixel = row[x];
            if (pixel == kOpaqueBlack || pixel == kOpaqueSilver) {
                // Clears only the alpha, so 0xFFC0C0C0 becomes 0x00C0C0C0.
                pixel &= RGB_MASK;
            } else if (colour && (pixel == kKeyRed || pixel == kKeyRedToo)) {
                // Each pixel is tested once against its original value, so a black `colour` put in
                // here is not cleared in the same pass.
                pixel = *colour;
            }
        }
    }
}

QImage FlippedCopy(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32).mirrored(false, true);
}

QImage RecolouredCopy(const QImage& image, QRgb from, QRgb to) {
    // The result may share its pixels with `image` if the format already matches; the non-const
    // scanLine below detaches it, so the source stays unchanged.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    const int width = copy.width();
    for (int y = 0; y < copy.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x] == from) {
                row[x] = to;
            }
        }
    }
    return copy;
}

// Every window, and every change of its options, builds the sets again
// from the same strips and the same few colours: the pictures are kept
// once a process for each size and colouring, and a window shares them.
void SimulatePictureSets::Build(const tagSimulateOptions& options,
                                const std::function<int(int carrier)>& yarnColorNo) {
    using Colouring =
        std::tuple<int, std::array<QRgb, tagSimulateOptions::ColorCount>, QRgb, QRgb, bool>;
    // The key must hold everything BuildIcons reads from the options. A setting used there but
    // absent here would bring back pictures made for another value of it.
    static ProcessMemo<Colouring, SimulatePictureSets> built;
    *this = built.Get({options.IconSize, options.Colors, options.NewLoopColor, options.OldLoopColor,
                       options.YarnColor != 0},
                      [&] {
                          // Built in a fresh object, so nothing from this object's earlier
                          // pictures ends up in the kept copy.
                          SimulatePictureSets sets;
                          sets.BuildIcons(options);
                          return sets;
                      });
    // Kept out of the memo because the marks depend on yarnColorNo, which is not part of the key.
    // It also has to follow the assignment above, which overwrites StopMarks.
    StopMarks.Prepare(options, yarnColorNo);
}

void SimulatePictureSets::BuildIcons(const tagSimulateOptions& options) {
    const SimulateMetrics& metrics = MetricsOf(options.IconSize);
    // The strip cells are one pixel smaller than the needle grid each way: 16 by 30 gives images
    // of 15 by 29.
    const QSize cell(metrics.NeedleWidth - 1, metrics.BedHeight - 1);
    const auto& colours = options.Colors;

    DirectionArrows = DirectionArrowsOf(SimulateStrip(metrics.YarnIconsId), metrics.YarnIconSize);
    const std::vector<QImage> loops = SplitStrip(SimulateStrip(metrics.LoopIconsId), cell);
    BuildLoopIcons(loops, options);
    TransferIcons = Recoloured(SplitStrip(SimulateStrip(metrics.TransferIconsId), cell),
                               colours[tagSimulateOptions::ColorTransfer]);
    const QSize mark(metrics.MarkSize, metrics.MarkSize);
    ConflictMarks = Recoloured(SplitStrip(SimulateStrip(metrics.MarkIconsId), mark),
                               colours[tagSimulateOptions::ColorError]);
    constexpr auto kKnitLoop = static_cast<std::size_t>(LoopKnit);
    // Without a knit loop in the strip, these four pairs keep their null images.
    if (loops.size() > kKnitLoop) {
        const QImage& knitLoop = loops[kKnitLoop];
        OverlapIcons = BothBeds(knitLoop, colours[tagSimulateOptions::ColorOverlap]);
        PressureIcons = BothBeds(knitLoop, colours[tagSimulateOptions::ColorPressure]);
        AddedIcons = BothBeds(knitLoop, colours[tagSimulateOptions::ColorAdd]);
        ReceivedIcons = BothBeds(knitLoop, colours[kReceivedColour]);
    }
}

void SimulatePictureSets::BuildLoopIcons(const std::vector<QImage>& loops,
                                         const tagSimulateOptions& options) {
    const QRgb newColour = options.NewLoopColor;
    // A strip with fewer than LoopCodes images leaves the remaining codes null; further images are
    // ignored.
    for (std::size_t code = 0; code < LoopCodes && code < loops.size(); ++code) {
        const auto [front, back] = BothBeds(loops[code], newColour);
        FrontLoopIcons[code] = front;
        BackLoopIcons[code] = back;
        // Cleaned background has alpha 0 and newColour is opaque, so even a black loop,
        // 0xFF000000, is told apart from background 0x00000000.
        FrontOldLoopIcons[code] = RecolouredCopy(front, newColour, options.OldLoopColor);
        BackOldLoopIcons[code] = RecolouredCopy(back, newColour, options.OldLoopColor);
        // Loops take their carrier's colour only when the options say so.
        for (std::size_t carrier = 0;
             options.YarnColor != 0 && carrier < FrontCarrierLoopIcons.size(); ++carrier) {
            FrontCarrierLoopIcons[carrier][code] =
                RecolouredCopy(front, newColour, options.Colors[carrier]);
            BackCarrierLoopIcons[carrier][code] =
                RecolouredCopy(back, newColour, options.Colors[carrier]);
        }
    }
}

// Resets the object first. At draws a mark only while it is null, so marks from the previous
// options would otherwise stay in their old colours.
void StopMarkPictures::Prepare(const tagSimulateOptions& options,
                               const std::function<int(int carrier)>& yarnColorNo) {
    *this = {};
    m_size = MetricsOf(options.IconSize).StopIconSize;
    for (std::size_t stop = 0; stop < m_stops.size(); ++stop) {
        m_stops[stop].colour = options.Colors[tagSimulateOptions::ColorStop1 + stop];
        if (options.Tools) {
            // Plain pixels: a blended digit is a blur at this size.
            QFont font = options.Tools->MarkFonts[stop];
            font.setStyleStrategy(QFont::NoAntialias);
            m_stops[stop].digits.emplace(font, options.Tools->MarkBrushes[stop].color());
        }
    }
    for (std::size_t carrier = 0; carrier < m_numbers.size(); ++carrier) {
        // The numbers are read now and the callback is not kept, so a later change of yarn colour
        // number needs another Prepare.
        m_numbers[carrier] = yarnColorNo(static_cast<int>(carrier) + 1);
    }
}

// Fills the mutable cache on the first call for an index, although the method is const. `index`
// must be below Count, as it is not checked. Index 10 is stop entry 10 / 8 = 1 and number entry 10
// % 8 = 2, that is the second stop colour for carrier 3.
const QImage& StopMarkPictures::At(std::size_t index) const {
    QImage& mark = m_marks[index];
    // The size is 0 until Prepare has run, and the caller then gets a null image.
    if (!mark.isNull() || m_size <= 0) {
        return mark;
    }
    const Stop& stop = m_stops[index / 8];
    mark = QImage(m_size, m_size, QImage::Format_RGB32);
    mark.fill(stop.colour);
    // Without tools the mark stays a plain square. The painter ends with this block, so the
    // drawing is finished before the image is returned.
    if (stop.digits) {
        QPainter painter(&mark);
        painter.setFont(stop.digits->first);
        painter.setPen(stop.digits->second);
        painter.drawText(mark.rect(), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(m_numbers[index % 8]));
    }
    return mark;
}

void StopMarkPictures::ForEach(const std::function<void(const QImage&)>& visit) const {
    // Goes to the array and not through At, so that visiting the marks does not draw them.
    for (const QImage& mark : m_marks) {
        visit(mark);
    }
}

void SimulatePictureSets::Free() {
    *this = {};
}

// IsEmpty and Bytes both rest on this walk, so a new picture member has to be added here to be
// counted.
void SimulatePictureSets::ForEach(const std::function<void(const QImage&)>& visit) const {
    const auto all = [&visit](const auto& images) {
        for (const QImage& image : images) {
            visit(image);
        }
    };
    all(DirectionArrows);
    for (const LoopIcons* icons :
         {&FrontLoopIcons, &BackLoopIcons, &FrontOldLoopIcons, &BackOldLoopIcons}) {
        all(*icons);
    }
    for (std::size_t carrier = 0; carrier < FrontCarrierLoopIcons.size(); ++carrier) {
        all(FrontCarrierLoopIcons[carrier]);
        all(BackCarrierLoopIcons[carrier]);
    }
    all(TransferIcons);
    all(ConflictMarks);
    for (const auto* pair : {&OverlapIcons, &PressureIcons, &AddedIcons, &ReceivedIcons}) {
        all(*pair);
    }
    StopMarks.ForEach(visit);
}

bool SimulatePictureSets::IsEmpty() const {
    bool empty = true;
    // Stop marks not yet drawn are null and do not count as content.
    ForEach([&empty](const QImage& image) { empty = empty && image.isNull(); });
    return empty;
}

std::size_t SimulatePictureSets::Bytes() const {
    std::size_t bytes = 0;
    ForEach(
        [&bytes](const QImage& image) { bytes += static_cast<std::size_t>(image.sizeInBytes()); });
    return bytes;
}

std::vector<QImage> SimulatePictureSets::DirectionArrowsOf(const QImage& strip, int size) {
    std::vector<QImage> arrows = SplitStrip(strip, QSize(size, size));
    // Anything but a pair is refused whole, so callers can index both arrows once the list is not
    // empty.
    if (arrows.size() != 2) {
        return {};
    }
    for (QImage& arrow : arrows) {
        // No colour is passed, so the background turns transparent and red pixels stay red.
        CleanAndRecolour(arrow, std::nullopt);
    }
    return arrows;
}

}  // namespace velmar
