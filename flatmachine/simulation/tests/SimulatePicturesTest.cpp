/*
 * Checks how the simulation's small pictures are made, from the raw strips to the finished sets. A
 * strip is looked up by its resource id, split into cells, cleaned of its background and
 * recoloured wherever it has the key red; SimulatePictureSets::Build does this for a whole set of
 * options. The first tests take the single steps on images of a few pixels, the later ones build
 * complete sets at the four icon sizes and compare them pixel by pixel. Options must be loaded
 * after the settings are stored, because Load() reads them at that moment.
 */
#include "flatmachine/simulation/SimulatePictures.h"

#include "settings/groups/SimulationSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace {

using velmar::CleanAndRecolour;
using velmar::MetricsOf;
using velmar::SimulatePictureSets;
using velmar::StopMarkPictures;
using velmar::tagSimulateOptions;

// The key colour: pixels of this red in a strip mark where the colour of a set goes. Black and
// silver are the two backgrounds that cleaning makes transparent.
constexpr QRgb kSimulatePicturesRed = 0xFFFF0000;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kSilver = 0xFFC0C0C0;

QImage SimulatePicturesRow(std::initializer_list<QRgb> pixels,
                           QImage::Format format = QImage::Format_ARGB32) {
    // The pixels are first written as ARGB32, which keeps all four bytes as given, and only then
    // converted. Converting to RGB32 makes every pixel opaque, so 4 reads back as 0xFF000004.
    QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32);
    int x = 0;
    for (QRgb pixel : pixels) {
        image.setPixel(x++, 0, pixel);
    }
    return image.convertToFormat(format);
}

// Lists the pixels row by row from the top left. Since pixel() returns a QRgb whatever the format,
// images of different formats can be compared, but two images of different shape can give the same
// list.
std::vector<QRgb> PixelsOf(const QImage& image) {
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(image.pixel(x, y));
        }
    }
    return pixels;
}

bool HasPixel(const QImage& image, QRgb colour) {
    const std::vector<QRgb> pixels = PixelsOf(image);
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

TEST(SimulatePictures, CleaningHidesTheBackgroundAndRecoloursTheKey) {
    struct Case {
        const char* name;
        QRgb pixel;
        std::optional<QRgb> colour;
        QRgb expected;
    };
    const QRgb blue = qRgb(0, 0, 0xFF);
    // Cleaning takes away only the alpha, so silver 0xFFC0C0C0 becomes 0x00C0C0C0 and keeps its
    // colour bytes. The key has a tolerance of one step in red: 0xFE is still recoloured, 0xFD is
    // not. It must also be opaque, which is why the half transparent red stays.
    const Case cases[] = {
        {.name = "black", .pixel = kBlack, .colour = blue, .expected = 0x00000000},
        {.name = "silver", .pixel = kSilver, .colour = blue, .expected = 0x00C0C0C0},
        {.name = "red", .pixel = kSimulatePicturesRed, .colour = blue, .expected = blue},
        {.name = "FE red", .pixel = 0xFFFE0000, .colour = blue, .expected = blue},
        {.name = "red, no colour",
         .pixel = kSimulatePicturesRed,
         .colour = std::nullopt,
         .expected = kSimulatePicturesRed},
        {.name = "other red", .pixel = 0xFFFD0000, .colour = blue, .expected = 0xFFFD0000},
        {.name = "half red", .pixel = 0x80FF0000, .colour = blue, .expected = 0x80FF0000},
        {.name = "grey", .pixel = 0xFF404040, .colour = blue, .expected = 0xFF404040},
    };
    for (const Case& c : cases) {
        QImage image = SimulatePicturesRow({c.pixel});
        CleanAndRecolour(image, c.colour);
        EXPECT_EQ(image.pixel(0, 0), c.expected) << c.name;
    }
    // Black as the new colour is not cleaned away again.
    QImage toBlack = SimulatePicturesRow({kSimulatePicturesRed});
    // Cleaning and recolouring must therefore not run as recolouring first and cleaning the whole
    // image after it.
    CleanAndRecolour(toBlack, kBlack);
    EXPECT_EQ(toBlack.pixel(0, 0), kBlack);

    QImage rgb = SimulatePicturesRow({kBlack, kSimulatePicturesRed}, QImage::Format_RGB32);
    CleanAndRecolour(rgb, blue);
    EXPECT_EQ(PixelsOf(rgb), (std::vector<QRgb>{kBlack, kSimulatePicturesRed}))
        << "only ARGB32 is touched";
}

// Seven pixels hold two cells of three, and the seventh is left out. The second cell is pixels 4,
// 5 and 6; they are compared through an RGB32 row because the strip's own conversion had already
// made them opaque.
TEST(SimulatePictures, AStripSplitsIntoTheImagesThatFitWhole) {
    const QImage strip = SimulatePicturesRow({1, 2, 3, 4, 5, 6, 7}, QImage::Format_RGB32);
    const std::vector<QImage> images = velmar::SplitStrip(strip, QSize(3, 1));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].format(), QImage::Format_ARGB32);
    EXPECT_EQ(PixelsOf(images[1]), PixelsOf(SimulatePicturesRow({4, 5, 6}, QImage::Format_RGB32)));
    // A cell higher than the strip does not fit even once, so the result is empty, as it is for a
    // null image.
    EXPECT_TRUE(velmar::SplitStrip(strip, QSize(3, 2)).empty()) << "too low";
    EXPECT_TRUE(velmar::SplitStrip(QImage(), QSize(3, 1)).empty());
}

TEST(SimulatePictures, DirectionArrowsNeedExactlyTwoImages) {
    // One image too few and one too many are both refused as a whole, rather than giving the
    // arrows that would fit.
    for (int images : {1, 3}) {
        QImage strip(8 * images, 8, QImage::Format_ARGB32);
        strip.fill(kSimulatePicturesRed);
        EXPECT_TRUE(SimulatePictureSets::DirectionArrowsOf(strip, 8).empty()) << images;
    }
    QImage strip(16, 8, QImage::Format_ARGB32);
    strip.fill(kBlack);
    // Column 9 of the strip is column 1 of the second image, as each image is 8 wide.
    strip.setPixel(9, 2, kSimulatePicturesRed);
    const std::vector<QImage> arrows = SimulatePictureSets::DirectionArrowsOf(strip, 8);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[1].pixel(0, 0), 0x00000000u) << "cleaned";
    EXPECT_EQ(arrows[1].pixel(1, 2), kSimulatePicturesRed) << "not recoloured";
}

TEST(SimulatePictures, CopiesMirrorRowsOrSwapOneColour) {
    QImage image(2, 3, QImage::Format_ARGB32);
    // Laid out two to a row as 1 2, 3 4, 5 6. Flipping reverses the order of the rows but not the
    // pixels within one, which gives 5 6, 3 4, 1 2. The values have an alpha of 0, yet
    // Format_ARGB32 stores them unchanged.
    const std::vector<QRgb> pixels{1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        image.setPixel(i % 2, i / 2, pixels[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(PixelsOf(velmar::FlippedCopy(image)), (std::vector<QRgb>{5, 6, 3, 4, 1, 2}));
    // Only the pixel equal to 4 in all its bytes becomes 9.
    EXPECT_EQ(PixelsOf(velmar::RecolouredCopy(image, 4, 9)), (std::vector<QRgb>{1, 2, 3, 9, 5, 6}));
    EXPECT_EQ(image.pixel(1, 1), 4u) << "the source stays";
}

TEST(SimulateStrips, EveryResourceIdOfTheMetricsGivesItsStrip) {
    // An id that has no strip gives a null image.
    EXPECT_TRUE(velmar::SimulateStrip(3068).isNull());
    for (int iconSize = 0; iconSize < 4; ++iconSize) {
        SCOPED_TRACE(iconSize);
        const velmar::SimulateMetrics& m = MetricsOf(iconSize);
        // A picture is one pixel smaller each way than the needle width and bed height of the
        // metrics. The same size is used for splitting here and for checking the built sets below.
        const QSize cell(m.NeedleWidth - 1, m.BedHeight - 1);
        const std::vector<QImage> loops =
            velmar::SplitStrip(velmar::SimulateStrip(m.LoopIconsId), cell);
        ASSERT_EQ(loops.size(), SimulatePictureSets::LoopCodes);
        // Code 0 has no key pixel, so recolouring leaves it as it is; every other code must have
        // at least one, or it would look the same in every colour.
        EXPECT_FALSE(HasPixel(loops[0], kSimulatePicturesRed)) << "an empty needle takes no colour";
        for (std::size_t code = 1; code < loops.size(); ++code) {
            EXPECT_TRUE(HasPixel(loops[code], kSimulatePicturesRed)) << code;
        }
        EXPECT_NE(PixelsOf(loops[1]), PixelsOf(loops[2])) << "knit and tuck differ";
        EXPECT_NE(PixelsOf(loops[1]), PixelsOf(loops[4])) << "knit and pick differ";
        EXPECT_NE(PixelsOf(loops[1]), PixelsOf(loops[5])) << "knit and no yarn differ";

        const QImage transfers = velmar::SimulateStrip(m.TransferIconsId);
        // Four transfer pictures side by side, each of the size of a loop cell.
        EXPECT_EQ(transfers.size(), QSize(4 * cell.width(), cell.height()));
        EXPECT_EQ(velmar::SimulateStrip(m.MarkIconsId).size(), QSize(m.MarkSize, m.MarkSize));

        const QImage directions = velmar::SimulateStrip(m.YarnIconsId);
        EXPECT_EQ(directions.size(), QSize(2 * m.YarnIconSize, m.YarnIconSize));
        // The arrows are cleaned but not recoloured, so key red left in their strip would reach
        // the screen as red.
        EXPECT_FALSE(HasPixel(directions, kSimulatePicturesRed));
        const std::vector<QImage> arrows =
            SimulatePictureSets::DirectionArrowsOf(directions, m.YarnIconSize);
        ASSERT_EQ(arrows.size(), 2u);
        // The second arrow is the first one mirrored left to right.
        EXPECT_EQ(PixelsOf(arrows[0]), PixelsOf(arrows[1].mirrored(true, false)));
    }
}

// Carriers count from 1 to 8 and the table from 0. None of the colours is black, silver or the key
// red, because the tests below take those to be background or unfinished pixels.
QRgb CarrierColour(int carrier) {
    static constexpr std::array<QRgb, 8> kColours{0xFFE04040, 0xFF40E040, 0xFF4080FF, 0xFFE0E040,
                                                  0xFFE040E0, 0xFF40E0E0, 0xFFFFA040, 0xFFFFFFFF};
    return kColours[static_cast<std::size_t>(carrier - 1)];
}

int YarnNumber(int carrier) {
    return carrier;
}

class SimulatePictureSetsTest : public StartedStore {
protected:
    // Stores the icon size and switches yarn colours on before loading, so that the options
    // returned have them and the carrier sets get built. Both settings stay in the store, where a
    // test can change them again for a second load.
    tagSimulateOptions Options(int iconSize) {
        SetSimulateKnitParameters(SimulateKnitIcon, iconSize);
        SetSimulateKnitParameters(SimulateKnitYarnColor, 1);
        tagSimulateOptions options;
        options.Load(CarrierColour);
        return options;
    }
    // The pictures of cell size.
    static std::vector<QImage> CellPictures(const SimulatePictureSets& sets) {
        std::vector<QImage> all;
        const auto add = [&all](const auto& pictures) {
            all.insert(all.end(), pictures.begin(), pictures.end());
        };
        for (const auto* icons : {&sets.FrontLoopIcons, &sets.BackLoopIcons,
                                  &sets.FrontOldLoopIcons, &sets.BackOldLoopIcons}) {
            add(*icons);
        }
        for (std::size_t c = 0; c < 8; ++c) {
            add(sets.FrontCarrierLoopIcons[c]);
            add(sets.BackCarrierLoopIcons[c]);
        }
        add(sets.TransferIcons);
        for (const auto* pair :
             {&sets.OverlapIcons, &sets.PressureIcons, &sets.AddedIcons, &sets.ReceivedIcons}) {
            add(*pair);
        }
        return all;
    }
};

TEST_F(SimulatePictureSetsTest, EveryIconSizeGivesPicturesOfItsMetrics) {
    for (int iconSize = 0; iconSize < 4; ++iconSize) {
        SCOPED_TRACE(iconSize);
        const velmar::SimulateMetrics& m = MetricsOf(iconSize);
        const QSize cell(m.NeedleWidth - 1, m.BedHeight - 1);
        SimulatePictureSets sets;
        sets.Build(Options(iconSize), YarnNumber);
        ASSERT_EQ(sets.DirectionArrows.size(), 2u);
        EXPECT_EQ(sets.DirectionArrows[0].size(), QSize(m.YarnIconSize, m.YarnIconSize));
        ASSERT_EQ(sets.TransferIcons.size(), 4u);
        ASSERT_EQ(sets.ConflictMarks.size(), 1u);
        EXPECT_EQ(sets.ConflictMarks[0].size(), QSize(m.MarkSize, m.MarkSize));
        // Number 23 is the last of three stop colours times eight carriers.
        EXPECT_EQ(sets.StopMarks.At(23).size(), QSize(m.StopIconSize, m.StopIconSize));
        std::vector<QImage> derived = CellPictures(sets);
        for (const QImage& picture : derived) {
            EXPECT_EQ(picture.size(), cell);
        }
        // Added only after the size check, since these pictures are not of cell size but must be
        // just as free of background.
        derived.insert(derived.end(), sets.DirectionArrows.begin(), sets.DirectionArrows.end());
        derived.push_back(sets.ConflictMarks[0]);
        for (const QImage& picture : derived) {
            // Cleaned pixels have lost their alpha and so no longer equal the opaque black or
            // silver. The check needs options whose own colours are neither of the two.
            EXPECT_FALSE(HasPixel(picture, kBlack) || HasPixel(picture, kSilver));
        }
        EXPECT_FALSE(sets.IsEmpty());
        // A loose lower bound: a pixel takes four bytes, and every picture has more than one.
        EXPECT_GT(sets.Bytes(), derived.size() * 4);
        sets.Free();
        EXPECT_TRUE(sets.IsEmpty());
        EXPECT_EQ(sets.Bytes(), 0u);
    }
}

TEST_F(SimulatePictureSetsTest, TheKeyTakesTheColourOfEachSet) {
    const tagSimulateOptions options = Options(0);
    SimulatePictureSets sets;
    sets.Build(options, YarnNumber);
    const velmar::SimulateMetrics& m = MetricsOf(0);
    // The untouched knit picture, number 1 of the loop strip, from which the expected pixels below
    // are worked out.
    const QImage knit = velmar::SplitStrip(velmar::SimulateStrip(m.LoopIconsId),
                                           QSize(m.NeedleWidth - 1, m.BedHeight - 1))[1];
    const auto& colours = options.Colors;
    // Each entry is a knit picture and the colour its set should have given it. The carrier sets
    // count from 0, so set 0 goes with carrier 1 and set 7 with carrier 8.
    const std::vector<std::pair<const QImage*, QRgb>> knitPictures{
        {&sets.FrontLoopIcons[1], options.NewLoopColor},
        {&sets.FrontOldLoopIcons[1], options.OldLoopColor},
        {&sets.FrontCarrierLoopIcons[0][1], CarrierColour(1)},
        {&sets.FrontCarrierLoopIcons[7][1], CarrierColour(8)},
        {&sets.OverlapIcons[0], colours[tagSimulateOptions::ColorOverlap]},
        {&sets.PressureIcons[0], colours[tagSimulateOptions::ColorPressure]},
        {&sets.AddedIcons[0], colours[tagSimulateOptions::ColorAdd]},
        {&sets.ReceivedIcons[0], colours[tagSimulateOptions::ColorTransfer]},
    };
    for (const auto& [picture, colour] : knitPictures) {
        for (int y = 0; y < knit.height(); ++y) {
            for (int x = 0; x < knit.width(); ++x) {
                // A key pixel takes the set's colour. Every other pixel of the knit picture is
                // expected to be background: RGB_MASK removes its alpha, so black 0xFF000000
                // becomes 0.
                const QRgb expected =
                    knit.pixel(x, y) == kSimulatePicturesRed ? colour : knit.pixel(x, y) & RGB_MASK;
                ASSERT_EQ(picture->pixel(x, y), expected) << x << "," << y;
            }
        }
    }
    // A back bed picture is its front one turned upside down, with the colour already in it. In
    // the paired sets the first picture is the front and the second the back.
    const std::vector<std::pair<const QImage*, const QImage*>> flipped{
        {&sets.FrontLoopIcons[2], &sets.BackLoopIcons[2]},
        {&sets.FrontOldLoopIcons[4], &sets.BackOldLoopIcons[4]},
        {&sets.FrontCarrierLoopIcons[3][1], &sets.BackCarrierLoopIcons[3][1]},
        {&sets.OverlapIcons[0], &sets.OverlapIcons[1]},
    };
    for (const auto& [front, back] : flipped) {
        EXPECT_EQ(PixelsOf(*back), PixelsOf(front->mirrored(false, true)));
    }
    EXPECT_TRUE(HasPixel(sets.TransferIcons[3], colours[tagSimulateOptions::ColorTransfer]));
    EXPECT_TRUE(HasPixel(sets.ConflictMarks[0], colours[tagSimulateOptions::ColorError]));

    // Without yarn colours no loop is drawn in its carrier's colour.
    SetSimulateKnitParameters(SimulateKnitYarnColor, 0);
    // Loaded after the setting has changed; the options loaded earlier keep their yarn colours, so
    // both sets can be compared.
    tagSimulateOptions plain;
    plain.Load(CarrierColour);
    SimulatePictureSets plainSets;
    plainSets.Build(plain, YarnNumber);
    // The carrier pictures are left null instead of being drawn in some other colour, which is
    // also why this set takes fewer bytes. The plain loops are still there.
    EXPECT_TRUE(plainSets.FrontCarrierLoopIcons[0][1].isNull());
    EXPECT_TRUE(plainSets.BackCarrierLoopIcons[7][1].isNull());
    EXPECT_LT(plainSets.Bytes(), sets.Bytes());
    EXPECT_FALSE(plainSets.FrontLoopIcons[1].isNull());
}

// Sets are kept from one window to the next: a window whose options colour
// them otherwise gets sets of its own colours, and the kept ones stay as they were.
TEST_F(SimulatePictureSetsTest, ASetIsSharedOnlyWithTheSameColouring) {
    struct Case {
        const char* name;
        // Names the member that holds the colour to change; when it is null, the colour is found
        // through `index` instead.
        QRgb tagSimulateOptions::*colour;
        std::size_t index;  // into Colors, when `colour` is null
        // Returns a picture that the changed colour must appear in. The lambdas below spell out a
        // reference as their result, because otherwise they would return a copy and would not fit
        // this type.
        const QImage& (*picture)(const SimulatePictureSets&);
    };
    // The carrier colours come first in Colors, counted from 0, so index 2 is carrier 3 and shows
    // in carrier set 2.
    const Case cases[] = {
        {.name = "new loops",
         .colour = &tagSimulateOptions::NewLoopColor,
         .index = 0,
         .picture = [](const SimulatePictureSets& s) -> const QImage& {
             return s.FrontLoopIcons[1];
         }},
        {.name = "old loops",
         .colour = &tagSimulateOptions::OldLoopColor,
         .index = 0,
         .picture = [](const SimulatePictureSets& s) -> const QImage& {
             return s.BackOldLoopIcons[1];
         }},
        {.name = "carrier 3",
         .colour = nullptr,
         .index = 2,
         .picture = [](const SimulatePictureSets& s) -> const QImage& {
             return s.FrontCarrierLoopIcons[2][1];
         }},
        {.name = "overlaps",
         .colour = nullptr,
         .index = tagSimulateOptions::ColorOverlap,
         .picture = [](const SimulatePictureSets& s) -> const QImage& {
             return s.OverlapIcons[0];
         }},
    };
    constexpr QRgb kChanged = 0xFF123456;
    const tagSimulateOptions options = Options(0);
    SimulatePictureSets kept;
    // Built once before the loop and left alone, so that each case can check whether building
    // another set has altered it.
    kept.Build(options, YarnNumber);
    for (const Case& c : cases) {
        tagSimulateOptions changed = options;
        // A reference into `changed`, so the assignment below alters this copy and leaves
        // `options` as it is. The former colour has to be read before that.
        QRgb& colour = c.colour != nullptr ? changed.*c.colour : changed.Colors[c.index];
        const QRgb before = colour;
        colour = kChanged;
        SimulatePictureSets sets;
        sets.Build(changed, YarnNumber);
        // Three things are checked: the new set has the new colour, the kept one has not picked it
        // up, and the kept one still has its old colour.
        EXPECT_TRUE(HasPixel(c.picture(sets), kChanged)) << c.name;
        EXPECT_FALSE(HasPixel(c.picture(kept), kChanged)) << c.name;
        EXPECT_TRUE(HasPixel(c.picture(kept), before)) << c.name;
    }
}

TEST_F(SimulatePictureSetsTest, StopMarksCarryTheStopColourAndTheYarnNumber) {
    const tagSimulateOptions options = Options(0);
    SimulatePictureSets sets;
    sets.Build(options, YarnNumber);
    for (std::size_t stop = 0; stop < 3; ++stop) {
        const QRgb colour = options.Colors[tagSimulateOptions::ColorStop1 + stop];
        // The number is drawn in the inverse of the stop colour, which keeps it readable on it: a
        // stop colour of 255, 200, 0 gives 0, 55, 255.
        const QRgb inverted = qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
        for (std::size_t carrier = 0; carrier < 8; ++carrier) {
            // Marks are stored stop by stop with eight carriers each, so stop 2 with carrier index
            // 5 is number 21.
            const QImage& mark = sets.StopMarks.At(stop * 8 + carrier);
            const int last = mark.width() - 1;
            // The bottom right corner lies outside the number and shows the plain stop colour. The
            // width serves for both coordinates because the marks are square.
            EXPECT_EQ(mark.pixel(last, last), colour);
            EXPECT_TRUE(HasPixel(mark, inverted)) << stop << " " << carrier;
        }
    }
    // The same stop colour with yarn numbers 1 and 2, so only the number can make the pictures
    // differ.
    EXPECT_NE(PixelsOf(sets.StopMarks.At(0)), PixelsOf(sets.StopMarks.At(1)));
}

// Every set at the four sizes, scaled up on the display's black.
TEST_F(SimulatePictureSetsTest, DISABLED_SheetOfEverySet) {
    constexpr int kGap = 3;
    constexpr int kScale = 4;
    QImage sheet(560, 420, QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    int top = kGap;
    for (int iconSize = 0; iconSize < 4; ++iconSize) {
        SimulatePictureSets sets;
        sets.Build(Options(iconSize), YarnNumber);
        int x = kGap;
        int rowHeight = 0;
        // Draws at the current place and moves x on, while remembering the tallest picture so that
        // nextRow() can step below the whole row.
        const auto put = [&](const QImage& picture) {
            painter.drawImage(x, top, picture);
            x += picture.width() + kGap;
            rowHeight = std::max(rowHeight, picture.height());
        };
        const auto nextRow = [&] {
            top += rowHeight + kGap;
            x = kGap;
            rowHeight = 0;
        };
        for (const auto* icons : {&sets.FrontLoopIcons, &sets.BackLoopIcons,
                                  &sets.FrontOldLoopIcons, &sets.FrontCarrierLoopIcons[1]}) {
            for (const QImage& icon : *icons) {
                put(icon);
            }
            x += kGap;
        }
        nextRow();
        for (const auto& list : {sets.TransferIcons, sets.ConflictMarks, sets.DirectionArrows}) {
            for (const QImage& picture : list) {
                put(picture);
            }
            x += kGap;
        }
        for (const auto* pair :
             {&sets.OverlapIcons, &sets.PressureIcons, &sets.AddedIcons, &sets.ReceivedIcons}) {
            put((*pair)[0]);
            put((*pair)[1]);
        }
        // A step of 7 changes the carrier and, further on, the stop colour too: 0, 7, 14 and 21
        // are stops 0, 0, 1 and 2 with carrier indexes 0, 7, 6 and 5.
        for (std::size_t i = 0; i < StopMarkPictures::Count; i += 7) {
            put(sets.StopMarks.At(i));
        }
        nextRow();
    }
    // Drawing is ended before the sheet is read. The last nextRow() has left `top` below the final
    // row, so the copy cuts off the unused part of the sheet before it is enlarged.
    painter.end();
    QDir().mkpath(u"/tmp/sim-pictures"_qs);
    ASSERT_TRUE(sheet.copy(0, 0, sheet.width(), top)
                    .scaled(sheet.width() * kScale, top * kScale)
                    .save(u"/tmp/sim-pictures/sheet.png"_qs));
}

}  // namespace
