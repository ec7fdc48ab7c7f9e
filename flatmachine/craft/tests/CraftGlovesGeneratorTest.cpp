// The glove generator: the rows of its stages, the function-line values it
// writes and how it stops.
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/craft/gloves/CraftGlovesGenerator.h"
#include "flatmachine/craft/gloves/GlovesStages.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using compile::CCompileAssist;
using velmar::CraftGlovesGenerator;
using velmar::CraftGlovesStatus;
using velmar::GlovesPart;
using velmar::tagCraftGlovesData;

// Both canvases have the same number of rows because row n of the function line belongs to row n
// of the knit canvas. The width of 200 leaves room beyond the Pattern Width of 150.
constexpr QSize kKnit{200, 1000};
constexpr QSize kFuncLine{106, 1000};

// A flat glove on yarn 1: fingers 8 wide and 10 high with an overlap of 1
// (the little finger none), palms of 29 and 36 needles, a 1x1 cuff of 12 x 3.
tagCraftGlovesData GlovesGeneratorGlove() {
    // The palm widths follow from the fingers: four fingers of 8 less three overlaps of 1 give 29,
    // and the thumb's 8 less its overlap of 1 makes that 36. Tests that change a width or an
    // overlap have to keep this sum in mind.
    tagCraftGlovesData data;
    data.PatternWidth = 150;
    data.StartNeedle = 10;
    data.Type = velmar::FlatFinger;
    data.CircleStartNeedle = 2;
    data.CircleAddNeedle = 2;
    data.NarrowTotalNeedle = 4;
    data.NarrowNeedle = 2;
    // The loop fills every slot, so the palms, the cuff and the little finger's overlap must be
    // set after it, and the two slots behind the eight parts are cleared again at the end.
    for (auto& part : data.parts) {
        part = {.Width = 8, .Height = 10, .Yarn = 1, .Overlap = 1};
    }
    data.Part(GlovesPart::LittleFinger).Overlap = 0;
    data.Part(GlovesPart::FourFingerPalm) = {.Width = 29, .Height = 6, .Yarn = 1, .Overlap = 0};
    data.Part(GlovesPart::FiveFingerPalm) = {.Width = 36, .Height = 10, .Yarn = 1, .Overlap = 0};
    data.Part(GlovesPart::Ribbing) = {.Width = 12, .Height = 3, .Yarn = 1, .Overlap = 0};
    data.parts[8] = {};
    data.parts[9] = {};
    return data;
}

// Every key gets a value of its own, 100 plus its index, so a number found in a function-line cell
// tells which setting was written there.
velmar::tagCraftGlovesSettings Settings() {
    velmar::tagCraftGlovesSettings settings;
    for (int key = 0; key < velmar::tagCraftGlovesSettings::kValues; ++key) {
        settings[key] = 100 + key;
    }
    return settings;
}

int Cell(const QImage& canvas, int row, int column) {
    return canvas.constScanLine(canvas.height() - 1 - row)[column];
}

// The column comes from the compiler's own GetFuncOffset, so the tests name a function type and a
// group and do not depend on where the pair lies in the line.
int FuncValue(const QImage& funcLine, int row, int type, int group) {
    return Cell(funcLine, row,
                static_cast<int>(CCompileAssist::GetFuncOffset(static_cast<std::uint32_t>(type),
                                                               static_cast<std::uint32_t>(group))));
}

// The step codes of rows first .. end - 1 that are not 0, in row order.
std::vector<int> Steps(const QImage& funcLine, int first, int end) {
    std::vector<int> steps;
    for (int row = first; row < end; ++row) {
        // Type 18 in group 5 holds the step code. Rows with 0 are dropped, so the list gives the
        // order of the steps but not their rows: the 34 rows of the little finger give only 12
        // codes.
        if (const int step = FuncValue(funcLine, row, 18, 5); step != 0) {
            steps.push_back(step);
        }
    }
    return steps;
}

// The images are held by value, so they stay valid after the generator that drew them is gone.
struct Generated {
    velmar::CraftGlovesResult result;
    QImage knit;
    QImage funcLine;
};

// Each call uses a new generator, so no yarn state passes from one call to the next. The images
// are fetched after Generate because that call produces them.
Generated Generate(const tagCraftGlovesData& data, QSize knit = kKnit, QSize funcLine = kFuncLine) {
    CraftGlovesGenerator generator(data, Settings());
    const velmar::CraftGlovesResult result = generator.Generate(knit, funcLine);
    return {result, generator.Knit(), generator.FuncLine()};
}

TEST(CraftGlovesGenerator, AWholeGloveIsDrawnWithItsFirstAndLastRowFlags) {
    const Generated glove = Generate(GlovesGeneratorGlove());
    ASSERT_EQ(glove.result.status, CraftGlovesStatus::Drawn);
    const int rows = glove.result.rows;
    EXPECT_GT(rows, 150);
    EXPECT_EQ(Cell(glove.knit, 0, 149), 255) << "Pattern Width - 1";
    EXPECT_EQ(Cell(glove.knit, 0, 10 + 2 * (8 + 29) + 8), 255);
    // These flags belong to the first row alone, so the row after it is checked for 0 as well. The
    // flag of type 20 below is the mirror case, set on the last row, which is rows - 1.
    for (const int type : {13, 17, 19}) {
        EXPECT_EQ(FuncValue(glove.funcLine, 0, type, 1), 1) << type;
        EXPECT_EQ(FuncValue(glove.funcLine, 1, type, 1), 0) << type;
    }
    EXPECT_EQ(FuncValue(glove.funcLine, rows - 1, 20, 1), 1);
    EXPECT_EQ(FuncValue(glove.funcLine, rows - 2, 20, 1), 0);
    EXPECT_EQ(Steps(glove.funcLine, rows - 16, rows), (std::vector{14, 15, 17, 11, 12}))
        << "the closing yarn-outs";
    // The row count and the drawing must agree: nothing may be drawn at or above the reported
    // number of rows.
    for (int row = rows; row < kKnit.height(); ++row) {
        for (int column = 0; column < kKnit.width(); ++column) {
            ASSERT_EQ(Cell(glove.knit, row, column), 0) << row << "," << column;
        }
    }
}

TEST(CraftGlovesGenerator, TheLittleFingerBringsItsYarnInAndTheRingFingerCarriesItOn) {
    const Generated glove = Generate(GlovesGeneratorGlove());
    ASSERT_TRUE(glove.result.Drawn());
    // Little finger at 71: 34 rows on a new yarn, no end rows before the
    // ring finger on the same yarn.
    EXPECT_EQ(Steps(glove.funcLine, 0, 34), (std::vector{1, 2, 3, 4, 16, 5, 6, 7, 8, 9, 16, 10}));
    EXPECT_EQ(Cell(glove.knit, 0, 3), 16) << "yarn 1 parks at 3";
    EXPECT_EQ(Cell(glove.knit, 1, 3), 8) << "its colour";
    EXPECT_EQ(Cell(glove.knit, 2, 68), 9) << "cast-on from a - 3";
    EXPECT_EQ(Cell(glove.knit, 2, 71), 8);
    EXPECT_EQ(Cell(glove.knit, 33, 71 + 14), 8) << "the last body row";
    EXPECT_EQ(FuncValue(glove.funcLine, 2, 8, 3), 1) << "cast-on flag";
    // Settings() turns these values back into keys: 101 is key 1, 116 is key 16 and 125 is key 25.
    // A wrong number here means that another setting was written, or that it went into the wrong
    // type or group.
    EXPECT_EQ(FuncValue(glove.funcLine, 1, 7, 1), 101) << "StitchKnit";
    EXPECT_EQ(FuncValue(glove.funcLine, 1, 18, 1), 116) << "the sink of code 8";
    EXPECT_EQ(FuncValue(glove.funcLine, 1, 7, 2), 108) << "StitchTransfer";
    EXPECT_EQ(FuncValue(glove.funcLine, 1, 12, 2), 114) << "SpeedTransfer";
    EXPECT_EQ(FuncValue(glove.funcLine, 1, 18, 2), 125) << "SinkTransfer";
    EXPECT_EQ(FuncValue(glove.funcLine, 0, 15, 1), 1) << "the yarn";
    EXPECT_EQ(FuncValue(glove.funcLine, 0, 15, 4), 1) << "direction";
    EXPECT_EQ(FuncValue(glove.funcLine, 1, 15, 4), 2);
    EXPECT_EQ(FuncValue(glove.funcLine, 2, 15, 4), 1);

    // Ring finger at 55, width 8, overlap 1: the tuck row at 55 + 1 + 18.
    EXPECT_EQ(Cell(glove.knit, 34, 74), 5);
    EXPECT_EQ(Cell(glove.knit, 34, 76), 5);
    EXPECT_EQ(Cell(glove.knit, 35, 55 + 17), 110) << "the overlap moved back to front";
    EXPECT_EQ(FuncValue(glove.funcLine, 34, 18, 5), 18);
    // The codes 1, 2 and 3 that opened the little finger are missing here, because yarn 1 is
    // already in work and need not be brought in again.
    EXPECT_EQ(Steps(glove.funcLine, 34, 34 + 32), (std::vector{18, 19, 4, 16, 20, 21, 26, 16, 10}));
}

TEST(CraftGlovesGenerator, ACanvasExactlyHighEnoughCompletesAndOneRowLessStops) {
    // The needed height is measured on the roomy canvas first, so the limits below follow the
    // generator when its row count changes.
    const int rows = Generate(GlovesGeneratorGlove()).result.rows;
    const Generated exact = Generate(GlovesGeneratorGlove(), {200, rows}, {106, rows});
    EXPECT_EQ(exact.result.status, CraftGlovesStatus::Drawn);
    EXPECT_EQ(exact.result.rows, rows);

    // Stopping early must not spoil the message. It names the rows of the whole glove, which
    // result.rows cannot supply here because it stays below that number.
    const Generated short1 = Generate(GlovesGeneratorGlove(), {200, rows - 1}, {106, rows - 1});
    EXPECT_EQ(short1.result.status, CraftGlovesStatus::RowsOutOfRange);
    EXPECT_EQ(short1.result.Message(),
              u"total rows out of range\nAt least %1 rows are needed; the canvas is 200 columns × "
              u"%2 rows."_qs.arg(rows)
                  .arg(rows - 1))
        << "the rows of the whole glove";
    EXPECT_LT(short1.result.rows, rows);
    EXPECT_FALSE(short1.knit.isNull()) << "what fitted stays drawn";
    EXPECT_EQ(Cell(short1.knit, 0, 149), 255);
}

TEST(CraftGlovesGenerator, RefusalsAndFaultsAreReportedToTheCaller) {
    tagCraftGlovesData low = GlovesGeneratorGlove();
    // A refused shape leaves the knit image null, unlike a canvas that is too low, which keeps
    // what was drawn.
    low.Part(GlovesPart::MiddleFinger).Height = 1;
    const Generated refused = Generate(low);
    EXPECT_EQ(refused.result.status, CraftGlovesStatus::ShapeRefused);
    EXPECT_EQ(refused.result.Message(), u"finger height err."_qs);
    EXPECT_TRUE(refused.knit.isNull());

    // A QImage of height 0 is null, which is how a failed allocation looks too, hence the
    // out-of-memory status. The function line had a usable size of its own but is null as well, so
    // a caller never gets one canvas without the other.
    const Generated noCanvas = Generate(GlovesGeneratorGlove(), {200, 0});
    EXPECT_EQ(noCanvas.result.status, CraftGlovesStatus::OutOfMemory);
    EXPECT_EQ(noCanvas.result.Message(), u"out of memory"_qs);
    EXPECT_TRUE(noCanvas.knit.isNull());
    EXPECT_TRUE(noCanvas.funcLine.isNull());

    tagCraftGlovesData ribbing = GlovesGeneratorGlove();
    ribbing.RibbingType = 3;
    const Generated unknown = Generate(ribbing);
    EXPECT_EQ(unknown.result.status, CraftGlovesStatus::RibbingType);
    // This status has no text, so a caller has to look at the status and cannot take an empty
    // message for success.
    EXPECT_EQ(unknown.result.Message(), QString());
}

TEST(CraftGlovesGenerator, EveryGenerationStartsWithTheYarnsOutOfWork) {
    CraftGlovesGenerator generator(GlovesGeneratorGlove(), Settings());
    const auto first = generator.Generate(kKnit, kFuncLine);
    const QImage knit = generator.Knit();
    // The second run uses the same generator on purpose. Yarns left in work by the first run would
    // need no bringing in, which would change the rows. QImage compares pixels, so equal drawings
    // are equal here.
    const auto again = generator.Generate(kKnit, kFuncLine);
    EXPECT_EQ(first.rows, again.rows);
    EXPECT_EQ(knit, generator.Knit());
}

TEST(CraftGlovesGenerator, OutModeImmediatelyTakesEachYarnOutWhereTheNextPartChangesIt) {
    tagCraftGlovesData data = GlovesGeneratorGlove();
    // With only the thumb on yarn 2, the yarn changes twice: from 1 to 2 after the four-finger
    // palm, and back to 1 after the thumb. Each change costs five rows for taking the yarn out, so
    // ten in all.
    data.Part(GlovesPart::Thumb).Yarn = 2;
    const int kept = Generate(data).result.rows;
    data.OutMode = 1;
    const Generated immediately = Generate(data);
    ASSERT_TRUE(immediately.result.Drawn());
    EXPECT_EQ(immediately.result.rows, kept + 2 * 5) << "after the four-finger palm and the thumb";
}

TEST(CraftGlovesGenerator, ACircleFingerWidensItsTipInBothGroups) {
    tagCraftGlovesData data = GlovesGeneratorGlove();
    // The tip starts with CircleStartNeedle, 2, and grows by CircleAddNeedle, 2, until it reaches
    // the finger's width of 8.
    data.Type = velmar::CircleFinger;
    const int flat = Generate(GlovesGeneratorGlove()).result.rows;
    const Generated circle = Generate(data);
    ASSERT_TRUE(circle.result.Drawn());
    // Four tip steps (2, 4, 6, 8) in each group add 16 rows, and the body of
    // each of the five fingers loses 4 pairs.
    EXPECT_EQ(circle.result.rows, flat + 5 * (16 - 8));
    // The little finger's first tip row: 2 needles shifted by 6 columns.
    const int tip = 2 + 1 + 2;
    // Needles lie two columns apart, so the full finger covers offsets 0 to 14 and its middle is
    // 7. Two needles at 6 and 8 are centred on it, and 4 and 10 beside them stay empty.
    EXPECT_EQ(Cell(circle.knit, tip, 71 + 6), 8);
    EXPECT_EQ(Cell(circle.knit, tip, 71 + 8), 8);
    EXPECT_EQ(Cell(circle.knit, tip, 71 + 4), 0);
    EXPECT_EQ(Cell(circle.knit, tip, 71 + 10), 0);
}

// One stage on its own canvas, from row 0.
struct StageCanvas {
    // The writer draws into these two images, and the tests read them back from here, so the stage
    // must outlive each writer it hands out.
    tagCraftGlovesData data = GlovesGeneratorGlove();
    velmar::tagCraftGlovesSettings settings = Settings();
    QImage knit{kKnit, QImage::Format_Indexed8};
    QImage funcLine{kFuncLine, QImage::Format_Indexed8};

    StageCanvas() {
        // A QImage made from a size holds uninitialised pixels. Without the fill, cells that a
        // stage leaves alone could be counted as drawn.
        knit.fill(0);
        funcLine.fill(0);
    }
    // Each writer starts at row 0 with its own yarn states, but on the same images, so a second
    // writer of one stage finds what the first has drawn.
    velmar::GlovesRowWriter Writer() {
        return {data, settings, velmar::LockedCanvas::Of(knit), velmar::LockedCanvas::Of(funcLine)};
    }
};

TEST(CraftGlovesStages, ARibbingHasItsOpeningCoursesAndClosing) {
    struct Case {
        const char* name;
        std::uint8_t type;
        int rows;
        int openingCells;
    };
    // 12 x 3: 1x1 one opening row, 3 courses of 3 rows, 2 rows between
    // them, one closing row; 2x1 the same; 2x2 two rows for each transfer.
    const Case cases[] = {{"1x1", velmar::Ribbing1x1, 13, 6},
                          {"2x1", velmar::Ribbing2x1, 13, 4},
                          {"2x2", velmar::Ribbing2x2, 2 + 3 * 4 + 2 * 2 + 2, 3}};
    // The 1x1 total is 1 + 3 * 3 + 2 + 1 = 13 rows and the 2x2 total 2 + 12 + 4 + 2 = 20. The
    // opening uses every second, third or fourth of the 12 needles, which gives 6, 4 and 3 cells.
    for (const Case& test : cases) {
        StageCanvas stage;
        stage.data.RibbingType = test.type;
        velmar::GlovesRowWriter rows = stage.Writer();
        const velmar::GlovesPositions at = velmar::GlovesStagePositions(stage.data);
        ASSERT_TRUE(velmar::DrawRibbing(rows, at)) << test.name;
        EXPECT_EQ(rows.Row(), test.rows) << test.name;
        int opening = 0;
        for (int column = 0; column < kKnit.width(); ++column) {
            opening += Cell(stage.knit, 0, column) == 110 ? 1 : 0;
        }
        EXPECT_EQ(opening, test.openingCells) << test.name;
    }
}

TEST(CraftGlovesStages, AFiveFingerPalmDecreasesToItsCuffOverItsLastRows) {
    struct Case {
        const char* name;
        std::uint16_t width;
        int decreaseRows;  // rows holding the end decrease's codes 22
    };
    // 36 needles less 4 narrowings and a cuff of 12 leave 20 to take off,
    // over the 20 courses before the last; 16 needles leave none.
    const Case cases[] = {{"20 to take off", 36, 2 * 20}, {"none to take off", 4 + 12, 0}};
    for (const Case& test : cases) {
        StageCanvas stage;
        // Only the width differs between the cases. The 4 comes from NarrowTotalNeedle and the 12
        // from the cuff's Width, so 36 - 4 - 12 = 20 and 16 - 4 - 12 = 0. A Height of 30 leaves
        // room for the 20 courses.
        stage.data.Part(GlovesPart::FiveFingerPalm) = {
            .Width = test.width, .Height = 30, .Yarn = 1};
        velmar::GlovesRowWriter rows = stage.Writer();
        ASSERT_TRUE(velmar::DrawFiveFingerPalm(rows, velmar::GlovesStagePositions(stage.data)));
        int decreaseRows = 0;
        for (int row = 0; row < rows.Row(); ++row) {
            // A row counts once however many of its cells hold 22. Each of the 20 decreasing
            // courses has two such rows.
            bool decrease = false;
            for (int column = 0; column < kKnit.width(); ++column) {
                decrease = decrease || Cell(stage.knit, row, column) == 22;
            }
            decreaseRows += decrease ? 1 : 0;
        }
        EXPECT_EQ(decreaseRows, test.decreaseRows) << test.name;
    }
}

TEST(CraftGlovesStages, TakingTheOtherYarnsOutLeavesOnlyThePalmsYarnInWork) {
    StageCanvas stage;
    velmar::GlovesRowWriter rows = stage.Writer();
    // Yarn 5 is the one to be kept. It starts in the same state as the other two, so the call has
    // to tell it apart by its number alone.
    for (const std::uint8_t yarn : std::array<std::uint8_t, 3>{1, 2, 5}) {
        rows.Carriers().SetState(yarn, velmar::BothGroups, 1);
    }
    ASSERT_TRUE(velmar::TakeOutYarns(rows, 5));
    // Yarns 1 and 2 leave on the left in that order, a pair of 11 and 12 for each. After 13 the
    // pairs of 14 and 15 go the other way round, yarn 2 before yarn 1.
    EXPECT_EQ(Steps(stage.funcLine, 0, rows.Row()),
              (std::vector{11, 12, 11, 12, 13, 14, 15, 14, 15}));
    EXPECT_EQ(FuncValue(stage.funcLine, 6, 15, 1), 1) << "yarn 2's last row moves yarn 1";
    EXPECT_EQ(FuncValue(stage.funcLine, 8, 15, 1), 1);
    EXPECT_EQ(Cell(stage.knit, 0, 3), 8) << "yarn 1 leaves from its place first";
    EXPECT_EQ(Cell(stage.knit, 2, 2), 8) << "then yarn 2 from its own";
    // Column 146 mirrors column 3 within the Pattern Width of 150, so the yarn keeps its distance
    // from the edge on the other side.
    EXPECT_EQ(Cell(stage.knit, 7, 150 - 1 - 3), 8) << "yarn 1 on the right";
    // The states must follow the drawing in both groups, since a yarn still marked as in work
    // would be taken out again.
    for (const std::uint8_t yarn : std::array<std::uint8_t, 2>{1, 2}) {
        EXPECT_EQ(rows.Carriers().State(yarn, velmar::Group1), 0) << int{yarn};
        EXPECT_EQ(rows.Carriers().State(yarn, velmar::Group2), 0) << int{yarn};
    }
    EXPECT_EQ(rows.Carriers().State(5, velmar::Group1), 1);

    velmar::GlovesRowWriter full = stage.Writer();
    full.Carriers().SetState(1, velmar::BothGroups, 1);
    // The loop moves up 997 rows and leaves rows 997 to 999 free, one fewer than taking out a
    // single yarn needs.
    for (int row = 0; row + 3 < kKnit.height(); ++row) {
        full.NextRow();
    }
    EXPECT_FALSE(velmar::TakeOutYarns(full, 5)) << "four rows do not fit in three";
    // The writer uses the remaining rows before it fails and stops at the canvas height, not
    // beyond it.
    EXPECT_EQ(full.Row(), kKnit.height());
}

}  // namespace
