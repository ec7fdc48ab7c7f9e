/*
 * Draws the cuff and the closing rows through the row writer. The helpers share one pattern: ask
 * CheckRows for the rows to come, put a row's cells, write its function values, then call NextRow.
 * Without room a helper returns false, and that passes up through the callers to drawStages. The
 * ribbing is driven by a table for each ribbing type, the closing by short lists of ClipRow built
 * from the current column.
 */
#include "flatmachine/craft/gloves/GlovesStages.h"

#include <span>
#include <vector>

// The ribbing cuff in its three kinds and the closing rows after it, which
// clip the tube's stitches off forward, turn, come back and take the yarn
// out.
namespace velmar {
namespace {

// A row of transfer cells: from x + offset, numerator / denominator of the
// width, every `step` columns or, with pairs, in pairs `step` apart.
struct CuffCells {
    int offset;
    int numerator;
    int denominator;
    int step;
};

// One ribbing type's rows in the order DrawRibbing uses them. opening and closing are drawn once;
// pairs is drawn with the front-to-back code inside a course and with the back-to-front code
// between courses.
struct RibbingKind {
    std::vector<CuffCells> opening;
    std::vector<std::uint8_t> first;   // the first knitting row, from x + 1
    std::vector<CuffCells> pairs;      // the transfers of a course and between courses
    std::vector<std::uint8_t> second;  // the second knitting row, from x
    std::vector<CuffCells> closing;
};

const RibbingKind& ribbingKind(std::uint8_t type) {
    // At width 12 the first entry's opening puts 12 * 1 / 2 = 6 cells every 4 columns from x + 1;
    // the last entry's puts 3 cells every 8 columns in each of two rows, from x + 3 and x + 5.
    static const RibbingKind kKinds[] = {
        {{{1, 1, 2, 4}}, {8, 9}, {{1, 1, 1, 2}}, {8, 9}, {{2, 1, 2, 4}}},
        {{{3, 1, 3, 6}}, {9, 8, 9}, {{2, 2, 3, 4}}, {8, 9, 8}, {{2, 1, 3, 6}}},
        {{{3, 1, 4, 8}, {5, 1, 4, 8}},
         {9, 8, 8, 9},
         {{2, 1, 2, 6}, {4, 1, 2, 6}},
         {8, 9, 9, 8},
         {{2, 1, 4, 8}, {4, 1, 4, 8}}},
    };
    return kKinds[type];
}

// Both stages take these from cuffOf, so the closing works on the same columns as the ribbing. The
// tube takes two columns a needle and ends before x + 2 * w.
struct Cuff {
    int x;
    int w;
    std::uint8_t yarn;
};

Cuff cuffOf(GlovesRowWriter& rows, const GlovesPositions& at) {
    const tagCraftGlovesPart& ribbing = rows.Data().Part(GlovesPart::Ribbing);
    return {at[static_cast<std::size_t>(GlovesPart::Ribbing)], ribbing.Width, ribbing.Yarn};
}

GlovesValues ribbingValues(int sink) {
    return {CraftGlovesStitchRibbing, CraftGlovesSpeedRibbing, sink};
}

// The transfer rows of `cells`, checked together.
bool transferRows(GlovesRowWriter& rows, const Cuff& cuff, std::span<const CuffCells> cells,
                  std::uint8_t code, bool inPairs) {
    // Asked for all rows at once, so a two-row transfer is drawn whole or not at all.
    if (!rows.CheckRows(static_cast<int>(cells.size()))) {
        return false;
    }
    const int sink =
        code == kGlovesFrontToBack ? CraftGlovesSinkFrontBack : CraftGlovesSinkBackFront;
    for (const CuffCells& row : cells) {
        // Multiplied before dividing: 12 * 2 / 3 is 8, while 2 / 3 alone would be 0.
        const int count = cuff.w * row.numerator / row.denominator;
        if (inPairs) {
            rows.PutPairs(cuff.x + row.offset, code, count, row.step);
        } else {
            rows.PutCells(cuff.x + row.offset, code, count, row.step);
        }
        rows.WriteMachineFunctions(ribbingValues(sink));
        rows.NextRow();
    }
    return true;
}

bool patternRow(GlovesRowWriter& rows, const Cuff& cuff, int x,
                std::span<const std::uint8_t> pattern) {
    if (!rows.CheckRows(1)) {
        return false;
    }
    rows.PutPattern(x, pattern, cuff.w);
    rows.WriteRowFunctions(cuff.yarn, BothGroups, ribbingValues(CraftGlovesSinkAllKnit));
    rows.NextRow();
    return true;
}

GlovesValues clipValues() {
    return {CraftGlovesStitchClip, CraftGlovesSpeedClip, CraftGlovesSinkClip};
}

// One row of `count` cells of `code` every `step` columns; knitted by the
// cuff's yarn, or without a yarn and marked for a transfer code.
struct ClipRow {
    int x;
    std::uint8_t code;
    int count;
    int step;
    bool knitted;
};

bool clipRows(GlovesRowWriter& rows, const Cuff& cuff, std::span<const ClipRow> clip) {
    if (!rows.CheckRows(static_cast<int>(clip.size()))) {
        return false;
    }
    for (const ClipRow& row : clip) {
        rows.PutCells(row.x, row.code, row.count, row.step);
        if (row.knitted) {
            rows.WriteRowFunctions(cuff.yarn, BothGroups, clipValues());
        } else {
            rows.WriteMachineFunctions(clipValues(), true);
        }
        rows.NextRow();
    }
    return true;
}

bool clipForward(GlovesRowWriter& rows, const Cuff& cuff) {
    // Width 12 gives 10 steps of three rows, with c going from x to x + 18; clipTurn goes on at x
    // + 20. Each step's second column is the next step's first.
    for (int t = 0; t + 2 < cuff.w; ++t) {
        const int c = cuff.x + 2 * t;
        const ClipRow clip[] = {
            {c, kGlovesFront, 2, 2, true}, {c, kGlovesOutside, 2, 2, true}, {c, 72, 2, 2, false}};
        if (!clipRows(rows, cuff, clip)) {
            return false;
        }
    }
    return true;
}

bool clipTurn(GlovesRowWriter& rows, const Cuff& cuff) {
    // Just past the tube's last column, though some rows below put a cell on e itself. At width
    // 12, e is x + 24 and c is x + 20.
    const int e = cuff.x + 2 * cuff.w;
    const int c = e - 4;
    const ClipRow clip[] = {
        {c, kGlovesFront, 2, 2, true},
        {c, kGlovesOutside, 2, 2, true},
        {c + 2, 31, 1, 2, false},
        {c, 34, 1, 2, false},
        {c, kGlovesOutside, 3, 2, true},
        {c + 3, kGlovesBack, 2, 1, true},
        {c + 3, kGlovesOutside, 2, 1, true},
        {c + 3, 82, 1, 1, false},
        {e, 81, 1, 1, false},
    };
    return clipRows(rows, cuff, clip);
}

bool clipBack(GlovesRowWriter& rows, const Cuff& cuff) {
    for (int t = 0; t + 2 < cuff.w; ++t) {
        // Comes back over the odd offsets: at width 12, c goes from x + 21 down to x + 3, and
        // clipEnd takes over at x + 1.
        const int c = cuff.x + 2 * cuff.w - 2 * t - 3;
        const ClipRow clip[] = {
            {c, kGlovesBack, 2, 2, true}, {c, kGlovesOutside, 2, 2, true}, {c, 82, 2, 2, false}};
        if (!clipRows(rows, cuff, clip)) {
            return false;
        }
    }
    return true;
}

// Two rows that take the cuff's yarn out on one side, leaving its carrier
// states as they are.
bool clipYarnOut(GlovesRowWriter& rows, const Cuff& cuff, int c, bool left) {
    if (!rows.CheckRows(2)) {
        return false;
    }
    const int width = rows.Data().PatternWidth;
    const std::uint8_t color = YarnColor(cuff.yarn);
    const int group = left ? Group1 : Group2;
    // The two sides mirror each other: in a pattern 200 wide, column 8 pairs with 191, and column
    // 4 below with 195.
    const int hook = left ? 8 : width - 9;
    rows.PutCells(rows.YarnPlace(cuff.yarn, left), color, 1);
    rows.PutCells(hook, kGlovesBack, 1);
    rows.PutCells(c, kGlovesBack, 1);
    rows.WriteRowFunctions(cuff.yarn, group,
                           {CraftGlovesStitchHook, CraftGlovesSpeedClip, CraftGlovesSinkBackKnit});
    rows.SetStep(left ? 11 : 14);
    rows.NextRow();
    rows.PutCells(left ? 4 : width - 5, color, 1);
    rows.PutCells(hook, kGlovesBack, 1);
    rows.PutCells(c, kGlovesOutside, 1);
    rows.WriteRowFunctions(cuff.yarn, group,
                           {CraftGlovesStitchFall, CraftGlovesSpeedClip, CraftGlovesSinkFall});
    rows.SetStep(left ? 12 : 15);
    rows.NextRow();
    return true;
}

bool clipEnd(GlovesRowWriter& rows, const Cuff& cuff) {
    const int c = cuff.x + 1;
    const ClipRow clip[] = {{c, kGlovesBack, 2, 2, true},
                            {c, kGlovesOutside, 2, 2, true},
                            {cuff.x + 3, 82, 1, 1, false}};
    // The check for 7 rows must follow clipRows, which has moved the writer on by three.
    if (!clipRows(rows, cuff, clip) || !rows.CheckRows(7)) {
        return false;
    }
    const GlovesValues back{CraftGlovesStitchClip, CraftGlovesSpeedClip, CraftGlovesSinkBackKnit};
    for (int row = 0; row < 7; ++row) {
        rows.PutCells(c, kGlovesBack, 1);
        rows.WriteRowFunctions(cuff.yarn, BothGroups, back);
        rows.NextRow();
    }
    if (!clipYarnOut(rows, cuff, c, false) || !rows.CheckRows(1)) {
        return false;
    }
    rows.PutCells(c, kGlovesOutside, 1);
    // The right side's yarn is out by now, so this row names group 1 alone.
    rows.WriteRowFunctions(cuff.yarn, Group1, back);
    rows.SetStep(17);
    rows.NextRow();
    if (!clipYarnOut(rows, cuff, c, true) || !rows.CheckRows(6)) {
        return false;
    }
    for (int row = 0; row < 6; ++row) {
        rows.PutCells(c, kGlovesFall, 1);
        rows.WriteMachineFunctions(
            {CraftGlovesStitchFall, CraftGlovesSpeedClip, CraftGlovesSinkFall});
        rows.NextRow();
    }
    return true;
}

}  // namespace

bool DrawRibbing(GlovesRowWriter& rows, const GlovesPositions& at) {
    if (rows.Data().RibbingType > Ribbing2x2) {
        return false;
    }
    const Cuff cuff = cuffOf(rows, at);
    const RibbingKind& kind = ribbingKind(rows.Data().RibbingType);
    const int courses = rows.Data().Part(GlovesPart::Ribbing).Height;
    if (!transferRows(rows, cuff, kind.opening, kGlovesBackToFront, false)) {
        return false;
    }
    // With 3 courses, a type with one-row transfers takes 1 + 3 * 3 + 2 + 1 = 13 rows, and 2x2
    // with its two-row transfers takes 2 + 3 * 4 + 2 * 2 + 2 = 20.
    for (int course = 0; course < courses; ++course) {
        if (!patternRow(rows, cuff, cuff.x + 1, kind.first) ||
            !transferRows(rows, cuff, kind.pairs, kGlovesFrontToBack, true) ||
            !patternRow(rows, cuff, cuff.x, kind.second)) {
            return false;
        }
        // After the last course the closing transfers follow instead.
        if (course + 1 < courses &&
            !transferRows(rows, cuff, kind.pairs, kGlovesBackToFront, true)) {
            return false;
        }
    }
    return transferRows(rows, cuff, kind.closing, kGlovesBackToFront, false);
}

// At width 12 the four steps take 30 + 9 + 30 + 21 = 90 rows, or 6 * (w - 2) + 30 for a width of 2
// or more. Their order matters, as each goes on from the columns where the one before stopped.
bool DrawClosing(GlovesRowWriter& rows, const GlovesPositions& at) {
    const Cuff cuff = cuffOf(rows, at);
    return clipForward(rows, cuff) && clipTurn(rows, cuff) && clipBack(rows, cuff) &&
           clipEnd(rows, cuff);
}

}  // namespace velmar
