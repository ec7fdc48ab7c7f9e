#include "flatmachine/craft/gloves/CraftGlovesShape.h"
#include "flatmachine/craft/gloves/GlovesStages.h"

#include <algorithm>

// A finger (or the thumb) as a tube from its tip: the yarn brought in or
// carried on in each carrier group, the cast-on, the tip, the body, the join
// to the part before and the end rows.
namespace velmar {
namespace {

struct Finger {
    GlovesPart part;
    int a;  // its column
    int w;
    int h;
    int o;
    std::uint8_t yarn;
    bool isNew;  // the yarn was out of work when the finger started
};

GlovesValues startValues(int sink) {
    return {CraftGlovesStitchStart, CraftGlovesSpeedStart, sink};
}
GlovesValues fingerValues(int sink) {
    return {CraftGlovesStitchKnit, CraftGlovesSpeedFinger, sink};
}

// A yarn in work goes on with a tuck row beside the part before, a transfer
// row of the overlap and a row that fixes both edges (steps 18, 19 in group
// 1, 20, 21 in group 2).
bool carryOn(GlovesRowWriter& rows, const Finger& f, int group, std::uint8_t firstStep) {
    if (!rows.CheckRows(3)) {
        return false;
    }
    rows.PutCells(f.a + 1 + 2 * (f.w + f.o), kGlovesTuck, 2);
    rows.WriteRowFunctions(f.yarn, group,
                           {CraftGlovesStitchTuck, CraftGlovesSpeedStart, CraftGlovesSinkBackKnit});
    rows.SetStep(firstStep);
    rows.NextRow();
    rows.PutCells(f.a + 1 + 2 * f.w, kGlovesBackToFront, f.o);
    rows.WriteMachineFunctions(startValues(CraftGlovesSinkBackFront));
    rows.NextRow();
    rows.PutCells(f.a - 3, kGlovesOutside, 1);
    rows.PutCells(f.a + 2 * (f.w + f.o) + 3, kGlovesOutside, 1);
    rows.WriteRowFunctions(f.yarn, group, startValues(CraftGlovesSinkStart));
    rows.SetStep(static_cast<std::uint8_t>(firstStep + 1));
    rows.NextRow();
    return true;
}

// The tip of a circle finger: pairs of front and back rows that widen from
// Circle Start Needle by Circle Add Needle up to the width, centred.
bool tipRows(GlovesRowWriter& rows, const Finger& f, int group) {
    const tagCraftGlovesData& data = rows.Data();
    const int steps = CountTipSteps(data, f.part);
    for (int t = 0; t < steps; ++t) {
        if (!rows.CheckRows(2)) {
            return false;
        }
        const int needles = std::min(f.w, data.CircleStartNeedle + t * data.CircleAddNeedle);
        const int shift = (f.w - needles) & ~1;
        rows.PutCells(f.a + shift, kGlovesFront, needles);
        rows.WriteRowFunctions(f.yarn, group, fingerValues(CraftGlovesSinkFrontKnit));
        rows.NextRow();
        rows.PutCells(f.a + 1 + shift, kGlovesBack, needles);
        rows.WriteRowFunctions(f.yarn, group, fingerValues(CraftGlovesSinkBackKnit));
        rows.NextRow();
    }
    return true;
}

// The knitting of one carrier group after its yarn is in: cast-on, fall
// rows, the tip of a circle finger and the first knitting rows.
bool castOn(GlovesRowWriter& rows, const Finger& f, int group) {
    if (!rows.CheckRows(1)) {
        return false;
    }
    rows.PutCells(f.a - 3, kGlovesBack, f.w + 2);
    rows.PutCells(f.a, kGlovesFront, f.w);
    rows.WriteRowFunctions(f.yarn, group, startValues(CraftGlovesSinkStart));
    rows.SetFuncValue(funcline::kRackingFraction, 1);
    if (group == Group1 && f.isNew) {
        rows.SetStep(3);
    }
    rows.NextRow();
    if (!rows.CheckRows(2)) {
        return false;
    }
    FallRows(rows, f.a, CraftGlovesSpeedStart);
    if (rows.Data().Type == CircleFinger && !tipRows(rows, f, group)) {
        return false;
    }
    if (!rows.CheckRows(3)) {
        return false;
    }
    const std::uint8_t backStep = group == Group1 ? 4 : f.isNew ? 9 : 26;
    FirstKnitRows(rows, f.yarn, group, f.a, f.w, CraftGlovesSpeedFinger, backStep);
    return true;
}

bool bodyRows(GlovesRowWriter& rows, const Finger& f) {
    const int tips = rows.Data().Type == CircleFinger ? CountTipSteps(rows.Data(), f.part) : 0;
    const int pairs = static_cast<std::uint16_t>(f.h - tips - 2);
    for (int t = 0; t < pairs; ++t) {
        if (!rows.CheckRows(2)) {
            return false;
        }
        rows.PutCells(f.a + 1, kGlovesBack, f.w);
        rows.WriteRowFunctions(f.yarn, BothGroups, fingerValues(CraftGlovesSinkBackKnit));
        if (t == 0) {
            rows.SetStep(10);
        }
        rows.NextRow();
        rows.PutCells(f.a, kGlovesFront, f.w);
        rows.WriteRowFunctions(f.yarn, BothGroups, fingerValues(CraftGlovesSinkFrontKnit));
        rows.NextRow();
    }
    return true;
}

// Moves the overlap's stitches onto the part before.
bool joinRows(GlovesRowWriter& rows, const Finger& f) {
    if (!rows.CheckRows(4)) {
        return false;
    }
    const auto code = static_cast<std::uint8_t>(30 + 2 * f.o);
    const int even = f.w + (f.w & 1);
    rows.PutCells(f.a + 1, kGlovesBackToFront, f.w);
    rows.WriteMachineFunctions(startValues(CraftGlovesSinkBackFront));
    rows.NextRow();
    rows.PutPairs(f.a, code, even, 2);
    rows.WriteMachineFunctions(startValues(CraftGlovesSinkFrontBack), true);
    rows.NextRow();
    rows.PutPairs(f.a + 2, code, 2 * f.w - even, 2);
    rows.WriteMachineFunctions(startValues(CraftGlovesSinkFrontBack), true);
    rows.NextRow();
    rows.PutCells(f.a + 4, kGlovesBackToFront, f.w);
    rows.WriteMachineFunctions(startValues(CraftGlovesSinkBackFront));
    rows.NextRow();
    return true;
}

// When the next part knits with another yarn: a tuck row (and for the first
// three fingers a transfer row of the next part's overlap) that hands the
// edge over, then the yarn out with Out Mode "Immediately".
bool endRows(GlovesRowWriter& rows, const Finger& f) {
    const tagCraftGlovesData& data = rows.Data();
    const auto next = static_cast<GlovesPart>(static_cast<int>(f.part) + 1);
    if (f.yarn == data.Part(next).Yarn) {
        return true;
    }
    if (!rows.CheckRows(2)) {
        return false;
    }
    const bool handsOver = f.part != GlovesPart::IndexFinger && f.part != GlovesPart::Thumb;
    const int overlap = handsOver ? data.Part(next).Overlap : f.o;
    rows.PutCells(f.a + 1 + 2 * overlap, kGlovesTuck, 2);
    rows.WriteRowFunctions(f.yarn, BothGroups,
                           {CraftGlovesStitchTuck, CraftGlovesSpeedStart, CraftGlovesSinkBackKnit});
    rows.NextRow();
    if (handsOver) {
        rows.PutCells(f.a + 1, kGlovesBackToFront, overlap);
        rows.WriteMachineFunctions(startValues(CraftGlovesSinkBackFront));
        rows.NextRow();
    }
    if (data.OutMode != 1) {
        return true;
    }
    return YarnOut(rows, f.yarn,
                   {CraftGlovesStitchKnit, CraftGlovesSpeedFinger, CraftGlovesSinkAllKnit});
}

}  // namespace

bool DrawFinger(GlovesRowWriter& rows, const GlovesPositions& at, GlovesPart finger, bool joined) {
    const tagCraftGlovesPart& part = rows.Data().Part(finger);
    const Finger f{.part = finger,
                   .a = at[static_cast<std::size_t>(finger)],
                   .w = part.Width,
                   .h = part.Height,
                   .o = part.Overlap,
                   .yarn = part.Yarn,
                   .isNew = rows.Carriers().State(part.Yarn, Group1) == 0};
    if (f.isNew) {
        rows.Carriers().SetState(f.yarn, BothGroups, 1);
        if (!rows.CheckRows(2)) {
            return false;
        }
        BringInLeft(rows, f.yarn, SinkForCode(YarnColor(f.yarn)));
    } else if (!carryOn(rows, f, Group1, 18)) {
        return false;
    }
    if (!castOn(rows, f, Group1)) {
        return false;
    }
    if (f.isNew) {
        if (!rows.CheckRows(4)) {
            return false;
        }
        BringInRight(rows, f.yarn, f.a, CraftGlovesStitchStart, CraftGlovesStitchKnit);
    } else if (!carryOn(rows, f, Group2, 20)) {
        return false;
    }
    if (!castOn(rows, f, Group2) || !bodyRows(rows, f)) {
        return false;
    }
    if (joined && f.o > 0 && !joinRows(rows, f)) {
        return false;
    }
    return endRows(rows, f);
}

}  // namespace velmar
