#include "flatmachine/craft/gloves/GlovesStages.h"

// The four-finger palm, which joins the fingers into one tube, and the
// five-finger palm, which adds the thumb and narrows towards the cuff.
namespace velmar {
namespace {

constexpr std::uint8_t kNarrowEnd = 51;
constexpr std::uint8_t kEdgeFront = 22;
constexpr std::uint8_t kEdgeBack = 42;
constexpr int kPairNarrowing = 2;

GlovesValues palmValues(int sink) {
    return {CraftGlovesStitchKnit, CraftGlovesSpeedPalm, sink};
}

// One row of `count` cells of `code` from x, every second column, knitted
// by the yarn in both groups; false when it does not fit.
bool knitRow(GlovesRowWriter& rows, std::uint8_t yarn, int x, std::uint8_t code, int count,
             int sink) {
    if (!rows.CheckRows(1)) {
        return false;
    }
    rows.PutCells(x, code, count);
    rows.WriteRowFunctions(yarn, BothGroups, palmValues(sink));
    rows.NextRow();
    return true;
}

// One unchecked row of transfer codes without a yarn.
void transferRow(GlovesRowWriter& rows, int x, std::uint8_t code, int count, int step, int sink,
                 bool mark = false) {
    rows.PutCells(x, code, count, step);
    rows.WriteMachineFunctions(palmValues(sink), mark);
    rows.NextRow();
}

// The palm's own cast-on row over its back needles and two more on the left.
bool palmCastOn(GlovesRowWriter& rows, std::uint8_t yarn, int group, int a, int w) {
    if (!rows.CheckRows(1)) {
        return false;
    }
    rows.PutCells(a - 3, kGlovesBack, w + 2);
    rows.WriteRowFunctions(yarn, group, palmValues(CraftGlovesSinkBackKnit));
    if (group == Group1) {
        rows.SetStep(3);
    }
    rows.NextRow();
    return true;
}

// A new palm yarn brought in on both sides, each group cast on and started.
bool bringInPalmYarn(GlovesRowWriter& rows, std::uint8_t yarn, int a, int w) {
    rows.Carriers().SetState(yarn, BothGroups, 1);
    if (!rows.CheckRows(2)) {
        return false;
    }
    BringInLeft(rows, yarn, CraftGlovesSinkStart);
    for (const int group : {Group1, Group2}) {
        if (group == Group2) {
            if (!rows.CheckRows(4)) {
                return false;
            }
            BringInRight(rows, yarn, a, CraftGlovesStitchKnit, CraftGlovesStitchStart);
        }
        if (!palmCastOn(rows, yarn, group, a, w) || !rows.CheckRows(2)) {
            return false;
        }
        FallRows(rows, a, CraftGlovesSpeedPalm);
        if (!rows.CheckRows(3)) {
            return false;
        }
        FirstKnitRows(rows, yarn, group, a, w, CraftGlovesSpeedPalm, group == Group1 ? 4 : 9);
    }
    return true;
}

// The fingers' overlaps moved from the front to the back bed.
bool joinFingers(GlovesRowWriter& rows, const GlovesPositions& at) {
    if (!rows.CheckRows(1)) {
        return false;
    }
    const tagCraftGlovesData& data = rows.Data();
    for (const GlovesPart finger :
         {GlovesPart::IndexFinger, GlovesPart::MiddleFinger, GlovesPart::RingFinger}) {
        const tagCraftGlovesPart& part = data.Part(finger);
        rows.PutCells(at[static_cast<std::size_t>(finger)] + 2 * part.Width + 1, kGlovesFrontToBack,
                      part.Overlap);
    }
    rows.WriteMachineFunctions(
        {CraftGlovesStitchStart, CraftGlovesSpeedStart, CraftGlovesSinkFrontBack});
    rows.NextRow();
    return true;
}

// The five-finger palm's state while it narrows.
struct Narrowing {
    int x;     // the palm's column, moving right as it narrows
    int c;     // its width
    int end;   // needles still to take off at the end
    int done;  // narrowings drawn
    int f;     // groups drawn, counted from 1
    int m;     // the first half of the thumb's width, and the rest
    int mRest;
    std::uint8_t code;  // the narrowing code
};

// Four transfer rows: front to back in two halves, back with the
// narrowing code in two halves.
void narrowingTransfers(GlovesRowWriter& rows, const Narrowing& n) {
    transferRow(rows, n.x, kGlovesFrontToBack, n.m, 4, CraftGlovesSinkFrontBack);
    transferRow(rows, n.x + 2, kGlovesFrontToBack, n.mRest, 4, CraftGlovesSinkFrontBack);
    transferRow(rows, n.x, n.code, n.m, 4, CraftGlovesSinkBackFront, true);
    transferRow(rows, n.x + 2, n.code, n.mRest, 4, CraftGlovesSinkBackFront, true);
}

// Three single back rows around the edge column, then the transfers and the
// closing narrowing cell.
bool edgeNarrowing(GlovesRowWriter& rows, std::uint8_t yarn, Narrowing& n, int edge, int rest) {
    if (!knitRow(rows, yarn, edge, kGlovesOutside, 1, CraftGlovesSinkBackKnit) ||
        !knitRow(rows, yarn, edge, kGlovesBack, 1, CraftGlovesSinkBackKnit) ||
        !knitRow(rows, yarn, edge + 2, kGlovesBack, rest, CraftGlovesSinkBackKnit) ||
        !rows.CheckRows(5)) {
        return false;
    }
    narrowingTransfers(rows, n);
    rows.PutCells(edge, kNarrowEnd, 1);
    rows.WriteMachineFunctions(palmValues(CraftGlovesSinkBackFront), true);
    rows.NextRow();
    return true;
}

// One narrowing group, chosen by Narrow Needle and the parity of f.
bool narrowingGroup(GlovesRowWriter& rows, std::uint8_t yarn, Narrowing& n, int narrowNeedle) {
    ++n.f;
    const bool even = n.f % 2 == 0;
    if (narrowNeedle == kPairNarrowing && !even) {
        return knitRow(rows, yarn, n.x + 1, kGlovesBack, n.c, CraftGlovesSinkBackKnit);
    }
    if (narrowNeedle != kPairNarrowing && !even) {
        return edgeNarrowing(rows, yarn, n, n.x - 1, n.c);
    }
    if (narrowNeedle == kPairNarrowing) {
        if (!edgeNarrowing(rows, yarn, n, n.x + 1, n.c - 1)) {
            return false;
        }
    } else {
        if (!knitRow(rows, yarn, n.x + 1, kGlovesBack, n.c, CraftGlovesSinkBackKnit) ||
            !rows.CheckRows(4)) {
            return false;
        }
        narrowingTransfers(rows, n);
    }
    n.x = static_cast<std::uint16_t>(n.x + 2);
    n.c = static_cast<std::uint16_t>(n.c - 1);
    ++n.done;
    return true;
}

// The decrease of the last rows towards the cuff's width: eight transfer
// rows over `end` needles from the right edge.
bool endDecrease(GlovesRowWriter& rows, Narrowing& n) {
    if (!rows.CheckRows(8)) {
        return false;
    }
    const int right = n.x + 2 * n.c;
    struct Step {
        int offset;
        std::uint8_t code;
        int sink;
        bool mark;
    };
    constexpr Step kSteps[] = {
        {1, kGlovesBackToFront, CraftGlovesSinkBackFront, false},
        {3, kGlovesBackToFront, CraftGlovesSinkBackFront, false},
        {1, kEdgeFront, CraftGlovesSinkFrontBack, true},
        {3, kEdgeFront, CraftGlovesSinkFrontBack, true},
        {2, kGlovesFrontToBack, CraftGlovesSinkFrontBack, false},
        {4, kGlovesFrontToBack, CraftGlovesSinkFrontBack, false},
        {2, kEdgeBack, CraftGlovesSinkBackFront, true},
        {4, kEdgeBack, CraftGlovesSinkBackFront, true},
    };
    for (const Step& step : kSteps) {
        rows.PutCellsLeft(right - step.offset, step.code, n.end, 4);
        rows.WriteMachineFunctions(palmValues(step.sink), step.mark);
        rows.NextRow();
    }
    n.end = static_cast<std::uint16_t>(n.end - 1);
    n.c = static_cast<std::uint16_t>(n.c - 1);
    return true;
}

}  // namespace

bool DrawFourFingerPalm(GlovesRowWriter& rows, const GlovesPositions& at) {
    const tagCraftGlovesData& data = rows.Data();
    const tagCraftGlovesPart& palm = data.Part(GlovesPart::FourFingerPalm);
    const int a = at[static_cast<std::size_t>(GlovesPart::FourFingerPalm)];
    const std::uint8_t yarn = palm.Yarn;
    if (!TakeOutYarns(rows, yarn) || !joinFingers(rows, at)) {
        return false;
    }
    const bool isNew = rows.Carriers().State(yarn, Group1) == 0;
    if (isNew && !bringInPalmYarn(rows, yarn, a, palm.Width)) {
        return false;
    }
    const int first = isNew ? 2 : 0;
    for (int t = first; t < palm.Height; ++t) {
        if (!rows.CheckRows(2)) {
            return false;
        }
        rows.PutCells(a + 1, kGlovesBack, palm.Width);
        rows.WriteRowFunctions(yarn, BothGroups, palmValues(CraftGlovesSinkBackKnit));
        if (isNew && t == first) {
            rows.SetStep(10);
        }
        rows.NextRow();
        rows.PutCells(a, kGlovesFront, palm.Width);
        rows.WriteRowFunctions(yarn, BothGroups, palmValues(CraftGlovesSinkFrontKnit));
        rows.NextRow();
    }
    const tagCraftGlovesPart& thumb = data.Part(GlovesPart::Thumb);
    if (yarn == thumb.Yarn) {
        return true;
    }
    if (!rows.CheckRows(2)) {
        return false;
    }
    rows.PutCells(a + 2 * thumb.Overlap + 1, kGlovesTuck, 2);
    rows.WriteRowFunctions(yarn, BothGroups,
                           {CraftGlovesStitchTuck, CraftGlovesSpeedStart, CraftGlovesSinkBackKnit});
    rows.NextRow();
    rows.PutCells(a + 1, kGlovesBackToFront, thumb.Overlap);
    rows.WriteMachineFunctions(
        {CraftGlovesStitchStart, CraftGlovesSpeedStart, CraftGlovesSinkBackFront});
    rows.NextRow();
    if (data.OutMode != 1) {
        return true;
    }
    return YarnOut(rows, yarn, palmValues(CraftGlovesSinkAllKnit));
}

bool DrawFiveFingerPalm(GlovesRowWriter& rows, const GlovesPositions& at) {
    const tagCraftGlovesData& data = rows.Data();
    const tagCraftGlovesPart& palm = data.Part(GlovesPart::FiveFingerPalm);
    const tagCraftGlovesPart& thumb = data.Part(GlovesPart::Thumb);
    const std::uint8_t yarn = palm.Yarn;
    if (!rows.CheckRows(1)) {
        return false;
    }
    rows.PutCells(at[static_cast<std::size_t>(GlovesPart::Thumb)] + 2 * thumb.Width + 1,
                  kGlovesFrontToBack, thumb.Overlap);
    rows.WriteMachineFunctions(
        {CraftGlovesStitchStart, CraftGlovesSpeedStart, CraftGlovesSinkFrontBack});
    rows.NextRow();
    const int start = at[static_cast<std::size_t>(GlovesPart::FiveFingerPalm)];
    if (!knitRow(rows, yarn, start + 1, kGlovesBack, palm.Width, CraftGlovesSinkBackKnit)) {
        return false;
    }
    const int m = (thumb.Width + 1) / 2;
    Narrowing n{.x = start,
                .c = palm.Width,
                .end = static_cast<std::uint16_t>(palm.Width - data.NarrowTotalNeedle -
                                                  data.Part(GlovesPart::Ribbing).Width),
                .done = 0,
                .f = 1,
                .m = m,
                .mRest = thumb.Width - m,
                .code = static_cast<std::uint8_t>(50 + 2 * data.NarrowNeedle)};
    const int h = palm.Height;
    for (int k = 0; k < h; ++k) {
        if (!knitRow(rows, yarn, n.x, kGlovesFront, n.c, CraftGlovesSinkFrontKnit)) {
            return false;
        }
        if (n.end != 0 && h - k == n.end + 1 && !endDecrease(rows, n)) {
            return false;
        }
        if (k + 1 == h) {
            break;
        }
        const bool narrowed =
            n.done < data.NarrowTotalNeedle
                ? narrowingGroup(rows, yarn, n, data.NarrowNeedle)
                : knitRow(rows, yarn, n.x + 1, kGlovesBack, n.c, CraftGlovesSinkBackKnit);
        if (!narrowed) {
            return false;
        }
    }
    return true;
}

}  // namespace velmar
