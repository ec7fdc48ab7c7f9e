/*
 * Draws the short row sequences that the fingers and palms share: bringing a yarn in on the left
 * or right, taking yarns out, the fall rows and the first knit rows. Each sequence works row by
 * row on one GlovesRowWriter: it puts the cells, writes the row's functions, sets a step if the
 * row has one, and moves on with NextRow. Taking a yarn out also reads its carrier positions and
 * ends by setting its state to 0 in both groups. GlovesStagePositions stands apart and works out
 * the part columns from the record alone.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/craft/gloves/GlovesStages.h"

#include <initializer_list>

// The rows that bring a yarn in, take it out and start a part's knitting,
// shared by the fingers and the palms; and where each part stands.
namespace velmar {
namespace {

// The columns the yarn-out rows hold their yarn at, from either edge.
constexpr int kOutNear = 5;
constexpr int kOutHook = 9;

// The difference is cut to 16 bits, so an overlap above the width wraps: 10 less 12 gives 65534.
// Doubled and cut to 16 bits again in GlovesStagePositions, it still counts as -4 columns.
int widthLessOverlap(const tagCraftGlovesPart& part) {
    return static_cast<std::uint16_t>(part.Width - part.Overlap);
}

// Yarns 1 to 8 in the given order, other than `kept`, with the group's state
// not 0.
template <typename Visit>
void forEachYarnInWork(GlovesRowWriter& rows, std::uint8_t kept, int group, bool upwards,
                       Visit visit) {
    // The downward order counts from a fixed 8, so both orders cover the same yarns only while
    // kYarns is 8.
    for (int step = 0; step < GlovesCarriers::kYarns; ++step) {
        const auto yarn = static_cast<std::uint8_t>(upwards ? 1 + step : 8 - step);
        // The state is read as each yarn comes up, so a visit may clear its own yarn without
        // upsetting the yarns still to come.
        if (yarn != kept && rows.Carriers().State(yarn, group) != 0) {
            visit(yarn);
        }
    }
}

// The highest yarn below `below`, other than `kept`, in work in the group; 0
// for none.
std::uint8_t highestInWork(GlovesRowWriter& rows, std::uint8_t kept, int group,
                           std::uint8_t below) {
    // Going upwards, each match replaces the one before, so the highest is left at the end. With
    // yarns 2 and 5 in work, a limit of 9 gives 5, a limit of 5 gives 2 and a limit of 2 gives 0.
    std::uint8_t highest = 0;
    forEachYarnInWork(rows, kept, group, true, [&](std::uint8_t yarn) {
        if (yarn < below) {
            highest = yarn;
        }
    });
    return highest;
}

// Where a yarn-out row puts the yarn's colour and the hook: at the yarn's
// parking place or near the edge, on the left or on the right side; or
// neither, only the held stitches.
enum class OutColumns { LeftPlace, LeftNear, HeldOnly, RightPlace, RightNear };

// The yarn that leaves and the yarn whose carrier the row moves.
struct OutRow {
    std::uint8_t yarn;
    // Differs from `yarn` only in the step 15 rows of TakeOutYarns, which can name the next lower
    // yarn here.
    std::uint8_t carrier;
    GlovesValues values;
};

// Draws one yarn-out row and moves on. The colour cell follows out.yarn, while the row functions
// go to out.carrier in the given group. The caller must already have checked that the row fits.
void writeOutRow(GlovesRowWriter& rows, const OutRow& out, int group, OutColumns columns,
                 std::initializer_list<int> held, std::uint8_t step) {
    const int width = rows.Data().PatternWidth;
    const std::uint8_t color = YarnColor(out.yarn);
    switch (columns) {
        case OutColumns::LeftPlace:
            rows.PutCells(rows.YarnPlace(out.yarn, true), color, 1);
            rows.PutCells(kOutHook, kGlovesBack, 1);
            break;
        case OutColumns::LeftNear:
            rows.PutCells(kOutNear, color, 1);
            rows.PutCells(kOutHook, kGlovesBack, 1);
            break;
        case OutColumns::HeldOnly:
            break;
        case OutColumns::RightPlace:
            rows.PutCells(rows.YarnPlace(out.yarn, false), color, 1);
            // Right-hand columns are measured back from the pattern width: at a width of 200 the
            // hook goes to 191 and, in the RightNear row, the colour to 195.
            rows.PutCells(width - kOutHook, kGlovesBack, 1);
            break;
        case OutColumns::RightNear:
            rows.PutCells(width - kOutNear, color, 1);
            rows.PutCells(width - kOutHook, kGlovesBack, 1);
            break;
    }
    for (const int column : held) {
        rows.PutCells(column, kGlovesOutside, 1);
    }
    rows.WriteRowFunctions(out.carrier, group, out.values);
    // The step belongs to the row just drawn, so it is set before NextRow leaves that row.
    rows.SetStep(step);
    rows.NextRow();
}

}  // namespace

// Every width counts double in columns. at[0] is found first, from the start needle, the four
// widths net of overlap and 3; each later column is reached from the one before. With start 10,
// ring 10, middle and index 10 with overlap 2, thumb 8 with overlap 3 and narrowing 4, the columns
// are 75, 55, 39, 23, 27, 11, 17 and 25.
GlovesPositions GlovesStagePositions(const tagCraftGlovesData& data) {
    const auto part = [&](GlovesPart which) -> const tagCraftGlovesPart& {
        return data.Part(which);
    };
    const auto column = [](int value) { return static_cast<std::uint16_t>(value); };
    GlovesPositions at{};
    at[0] = column(data.StartNeedle +
                   2 * (part(GlovesPart::RingFinger).Width +
                        widthLessOverlap(part(GlovesPart::MiddleFinger)) +
                        widthLessOverlap(part(GlovesPart::IndexFinger)) +
                        widthLessOverlap(part(GlovesPart::Thumb))) +
                   3);
    at[1] = column(at[0] - 2 * part(GlovesPart::RingFinger).Width);
    at[2] = column(at[1] - 2 * widthLessOverlap(part(GlovesPart::MiddleFinger)));
    at[3] = column(at[2] - 2 * widthLessOverlap(part(GlovesPart::IndexFinger)));
    // The direction turns here: the index finger's overlap is added back to the right before the
    // thumb's full width is taken off to the left.
    at[4] = column(at[3] + 2 * part(GlovesPart::IndexFinger).Overlap);
    at[5] = column(at[4] - 2 * part(GlovesPart::Thumb).Width);
    at[6] = column(at[5] + 2 * part(GlovesPart::Thumb).Overlap);
    at[7] = column(at[6] + 2 * data.NarrowTotalNeedle);
    return at;
}

std::uint8_t YarnColor(std::uint8_t yarn) {
    return compile::CCompileAssist::GetGlovesYarnColor(yarn);
}

// A code without a case of its own, such as the tuck code 5, gets the start sink.
int SinkForCode(std::uint8_t code) {
    switch (code) {
        case 8:
            return CraftGlovesSinkFrontKnit;
        case 9:
            return CraftGlovesSinkBackKnit;
        case 10:
            return CraftGlovesSinkAllKnit;
        case 100:
            return CraftGlovesSinkFrontBack;
        case 110:
            return CraftGlovesSinkBackFront;
        default:
            return CraftGlovesSinkStart;
    }
}

// Does not check the canvas, so the caller must know that two rows are free.
void BringInLeft(GlovesRowWriter& rows, std::uint8_t yarn, int secondSink) {
    const int place = rows.YarnPlace(yarn, true);
    rows.PutCells(place, kGlovesOutside, 1);
    rows.WriteRowFunctions(yarn, Group1,
                           {CraftGlovesStitchStart, CraftGlovesSpeedStart, CraftGlovesSinkStart});
    rows.SetStep(1);
    rows.NextRow();
    rows.PutCells(place, YarnColor(yarn), 1);
    rows.WriteRowFunctions(yarn, Group1,
                           {CraftGlovesStitchKnit, CraftGlovesSpeedStart, secondSink});
    rows.SetStep(2);
    rows.NextRow();
}

// Needs four free rows, which the caller must have checked.
void BringInRight(GlovesRowWriter& rows, std::uint8_t yarn, int a, int thirdStitch,
                  int fourthStitch) {
    const int place = rows.YarnPlace(yarn, false);
    const std::uint8_t color = YarnColor(yarn);
    struct Step {
        std::uint8_t code;
        GlovesValues values;
    };
    // The entries are steps 5 to 8 in order. Only step 7 shows the yarn's colour, and its sink
    // follows that colour code: colour 8 would give the front knit sink.
    const Step steps[] = {
        {kGlovesOutside, {CraftGlovesStitchStart, CraftGlovesSpeedStart, CraftGlovesSinkStart}},
        {kGlovesOutside, {CraftGlovesStitchStart, CraftGlovesSpeedStart, CraftGlovesSinkStart}},
        {color, {thirdStitch, CraftGlovesSpeedStart, SinkForCode(color)}},
        {kGlovesOutside, {fourthStitch, CraftGlovesSpeedStart, CraftGlovesSinkStart}},
    };
    std::uint8_t step = 5;
    for (const Step& row : steps) {
        rows.PutCells(a - 3, kGlovesOutside, 1);
        rows.PutCells(place, row.code, 1);
        rows.WriteRowFunctions(yarn, Group2, row.values);
        rows.SetStep(step++);
        rows.NextRow();
    }
}

// These rows name no yarn and set no step. The caller checks that both fit.
void FallRows(GlovesRowWriter& rows, int a, int speed) {
    for (int row = 0; row < 2; ++row) {
        rows.PutCells(a - 3, kGlovesFall, 2);
        rows.WriteMachineFunctions({CraftGlovesStitchFall, speed, CraftGlovesSinkFall});
        rows.NextRow();
    }
}

// Needs three free rows, checked by the caller. The back row starts one column further right than
// the front rows, and the first row is left without a step.
void FirstKnitRows(GlovesRowWriter& rows, std::uint8_t yarn, int group, int a, int width, int speed,
                   std::uint8_t backStep) {
    rows.PutCells(a, kGlovesFront, width);
    rows.WriteRowFunctions(yarn, group, {CraftGlovesStitchKnit, speed, CraftGlovesSinkFrontKnit});
    rows.NextRow();
    rows.PutCells(a + 1, kGlovesBack, width);
    rows.WriteRowFunctions(yarn, group, {CraftGlovesStitchKnit, speed, CraftGlovesSinkBackKnit});
    rows.SetStep(backStep);
    rows.NextRow();
    rows.PutCells(a, kGlovesFront, width);
    rows.WriteRowFunctions(yarn, group, {CraftGlovesStitchKnit, speed, CraftGlovesSinkFrontKnit});
    rows.SetStep(16);
    rows.NextRow();
}

bool YarnOut(GlovesRowWriter& rows, std::uint8_t yarn, GlovesValues values) {
    // All five rows are checked at once, so a yarn is either taken out completely or not touched.
    if (!rows.CheckRows(5)) {
        return false;
    }
    const int left = rows.Carriers().Position(yarn, Group1);
    // Asked again for each row that holds it, whereas the left position is taken once, before the
    // first row is drawn.
    const auto right = [&] { return static_cast<int>(rows.Carriers().Position(yarn, Group2)); };
    const OutRow out{yarn, yarn, values};
    writeOutRow(rows, out, Group1, OutColumns::LeftPlace, {left}, 11);
    writeOutRow(rows, out, Group1, OutColumns::LeftNear, {right(), left}, 12);
    writeOutRow(rows, out, Group2, OutColumns::HeldOnly, {right(), left}, 13);
    writeOutRow(rows, out, Group2, OutColumns::RightPlace, {left}, 14);
    writeOutRow(rows, out, Group2, OutColumns::RightNear, {left}, 15);
    // From here on forEachYarnInWork passes over this yarn.
    rows.Carriers().SetState(yarn, BothGroups, 0);
    return true;
}

// Goes up through the yarns on the left, crosses over with the highest and comes down on the
// right. With yarns 2 and 5 in work in both groups and 3 kept, it draws steps 11 and 12 for yarn
// 2, 11 to 15 for yarn 5, then 14 and 15 for yarn 2: nine rows. If the canvas ends on the way, the
// rows so far stay drawn and no state is changed.
bool TakeOutYarns(GlovesRowWriter& rows, std::uint8_t kept) {
    const GlovesValues values{CraftGlovesStitchKnit, CraftGlovesSpeedPalm, CraftGlovesSinkAllKnit};
    const std::uint8_t last = highestInWork(rows, kept, Group1, GlovesCarriers::kYarns + 1);
    bool fits = true;
    // One checked row; nothing more once a row did not fit.
    const auto row = [&](const OutRow& out, int group, OutColumns columns, int held,
                         std::uint8_t step) {
        fits = fits && rows.CheckRows(1);
        if (fits) {
            writeOutRow(rows, out, group, columns, {held}, step);
        }
    };
    forEachYarnInWork(rows, kept, Group1, true, [&](std::uint8_t yarn) {
        const int left = rows.Carriers().Position(yarn, Group1);
        // The highest yarn crosses over next, so its second left row holds the stitch at its right
        // position instead.
        const int second = yarn == last ? rows.Carriers().Position(yarn, Group2) : left;
        const OutRow out{yarn, yarn, values};
        row(out, Group1, OutColumns::LeftPlace, left, 11);
        row(out, Group1, OutColumns::LeftNear, second, 12);
    });
    forEachYarnInWork(rows, kept, Group2, false, [&](std::uint8_t yarn) {
        const int right = rows.Carriers().Position(yarn, Group2);
        const OutRow out{yarn, yarn, values};
        if (yarn == last) {
            row(out, Group2, OutColumns::HeldOnly, right, 13);
        }
        const std::uint8_t below = highestInWork(rows, kept, Group2, yarn);
        row(out, Group2, OutColumns::RightPlace, right, 14);
        // Shows this yarn's colour but moves the carrier of the next lower yarn, whose turn comes
        // next. The lowest yarn has none below it and moves its own.
        row({yarn, below != 0 ? below : yarn, values}, Group2, OutColumns::RightNear, right, 15);
    });
    if (!fits) {
        return false;
    }
    // Comes after all the rows, because the right-hand pass and highestInWork find their yarns by
    // these states.
    forEachYarnInWork(rows, kept, Group1, true,
                      [&](std::uint8_t yarn) { rows.Carriers().SetState(yarn, BothGroups, 0); });
    return true;
}

}  // namespace velmar
