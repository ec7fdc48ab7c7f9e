/*
 * Works out how many rows a side's clip block takes and draws the chosen technique into it.
 * GetConvensionRows gives the height; DrawConvensionPattern picks a drawing method by the mode,
 * and that method works in levels (rows upward) and offsets (needles from the base column). The
 * Writer turns these into lines and columns, mirrors codes for the right side and the clip's bed,
 * and fills the function line. Heights and drawn levels are computed separately but follow the
 * same formulas, so a change to one technique's levels needs the same change in its row count.
 */
#include "flatmachine/craft/generator/CraftCxConvensionPattern.h"

#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <initializer_list>

namespace velmar {
namespace {

// DrawMainFall fills levels 0 to 11 whatever the needle count, so this height changes only
// together with it.
constexpr int kConvensionMainFallRows = 12;
// Needles that knit before the fall stitches come in.
constexpr int kNeedlesBeforeFall = 5;

constexpr std::uint8_t kLeftTransfer1 = 31;
constexpr std::uint8_t kLeftTransfer2 = 51;
constexpr std::uint8_t kLeftTransfer3 = 71;
constexpr std::uint8_t kLeftTransfer4 = 91;
constexpr std::uint8_t kBelowTransfer = 20;

int RoundUpToEven(int n) {
    return n + n % 2;
}

// The right side moves its stitches the other way: each leftward transfer
// code becomes its rightward partner, ten below it.
std::uint8_t MirrorTransfer(std::uint8_t code) {
    // For example 71 becomes 61, while kBelowTransfer stays 20 on both sides.
    switch (code) {
        case kLeftTransfer1:
        case kLeftTransfer2:
        case kLeftTransfer3:
        case kLeftTransfer4:
            return static_cast<std::uint8_t>(code - 10);
        default:
            return code;
    }
}

// The techniques also write beside the bound-off needles, from offset -1 up to n + 2 in DrawSkip,
// so a cell can fall off the canvas; such a write is dropped.
void SetCell(const LockedCanvas& canvas, int line, int column, std::uint8_t code) {
    if (canvas.HasLine(line) && column >= 0 && column < canvas.width) {
        canvas.Line(line)[column] = code;
    }
}

}  // namespace

// The codes and values of one block, at levels and needle offsets that it
// turns into lines and columns of its side.
class CraftCxConvension::Writer {
public:
    Writer(const CraftCxRun& run, const tagCraftCxSideState& side,
           const CraftCxConvensionPlace& place)
        : m_run(run), m_place(place), m_bed(side.ClipKnit) {}

    int Line(int level) const {
        return m_run.Height() - m_place.baseRow - level - (level >= 0 ? m_place.drawLift : 0);
    }
    // With baseColumn 50, offset 0 is column 50 on the left side and 49 on the right. Offset -1,
    // where the fall stitches go, is 49 and 50, so it lies just beyond the first needle on both
    // sides.
    int Column(int offset) const {
        return m_place.right ? m_place.baseColumn - 1 - offset : m_place.baseColumn + offset;
    }
    // The offset's parity counted from the leftmost bound-off needle.
    bool IsEvenFromLeft(int offset, int n) const {
        return (m_place.right ? n - 1 - offset : offset) % 2 == 0;
    }
    int Carrier() const { return m_place.carrier; }

    // A code of the front bed, turned to the side and to the clip's bed.
    void Code(int level, int offset, std::uint8_t code) const {
        // The side is turned first, because MirrorTransfer only knows the front bed's codes and
        // might not recognise one already turned to the other bed.
        const std::uint8_t sided = m_place.right ? MirrorTransfer(code) : code;
        Raw(level, offset, MirrorColorForBed(m_bed, sided));
    }
    void Raw(int level, int offset, std::uint8_t code) const {
        SetCell(m_run.Knit(), Line(level), Column(offset), code);
    }
    // Already turned to the clip's bed, so it is written with Raw; Code would turn it a second
    // time.
    std::uint8_t Fall() const { return MirrorColorForBed(m_bed, GetFallColor(true)); }
    std::uint8_t Knit() const { return GetKnitColor(m_bed, false); }

    // The three section values on levels first to last.
    void Sections(int first, int last, int a, int b, int carrier) const {
        // An empty range, such as levels 0 to -1 for a clip without needles, writes nothing.
        if (last < first) {
            return;
        }
        // The highest level has the smallest line number, so the run of lines starts at `last`.
        // The range must stay at level 0 or above when drawLift is set, since Line jumps between
        // levels -1 and 0.
        m_run.FuncLines().SetFuncLineSections(Line(last), last - first + 1,
                                              {CellValue(a), CellValue(b), CellValue(carrier)});
    }
    void ClipSections(int first, int last) const {
        Sections(first, last, Setting(CraftCxSectionClip), Setting(CraftCxSectionClip), Carrier());
    }
    // The fall lines knit with no carrier of their own.
    void FallSections(int level, bool noCarrier) const {
        Sections(level, level, Setting(CraftCxSectionFall), Setting(CraftCxSectionTurnNeedle), 0);
        if (noCarrier) {
            m_run.FuncLines().SetFuncLineValue(Line(level), 1, funcline::kCarrier, 0);
        }
    }
    // The fall code beside the first bound-off needle on each level.
    void FallBeside(std::initializer_list<int> levels, bool noCarrier) const {
        for (const int level : levels) {
            Raw(level, -1, Fall());
            FallSections(level, noCarrier);
        }
    }
    // The line above an odd needle count closes the edge.
    void CloseOdd(int level, int first, int count) const {
        for (int offset = first; offset < first + count; ++offset) {
            Raw(level, offset, kOutsideCode);
        }
        Sections(level, level, Setting(CraftCxSectionBody), Setting(CraftCxSectionTurnNeedle),
                 Carrier());
    }

    // The bound-off needles are emptied on `lines + 1` levels from `level`,
    // in the knit and the intarsia canvas.
    void Clear(int level, int lines, int n) const {
        for (int k = 0; k <= lines; ++k) {
            // Line is bypassed on purpose: the caller's level already includes drawLift, and Line
            // would add it twice. With 8 block rows and drawLift 2, the block's top line is H -
            // baseRow - 9 and clearing starts one line above it.
            const int line = m_run.Height() - m_place.baseRow - level - k;
            for (int offset = 0; offset < n; ++offset) {
                SetCell(m_run.Knit(), line, Column(offset), kEmptyCode);
                SetCell(m_run.Intarsia(), line, Column(offset), kEmptyCode);
            }
        }
    }

private:
    int Setting(int key) const { return m_run.Setting(key); }

    const CraftCxRun& m_run;
    const CraftCxConvensionPlace& m_place;
    int m_bed;
};

CraftCxConvension::CraftCxConvension(const CraftCxRun& run)
    : m_run(run),
      m_mode(run.Setting(CraftCxConvensionMode)),
      m_convensionNeedle(run.Setting(CraftCxConvensionNeedle)) {}

// A number rather than a flag, because GetConvensionRows multiplies it into its row counts.
int CraftCxConvension::ReachesConvensionNeedle(const tagCraftCxSideState& side) const {
    return side.ClipNeedles >= m_convensionNeedle ? 1 : 0;
}

int CraftCxConvension::GetConvensionRows(const tagCraftCxSideState& side, bool withFall) const {
    if (side.ClipRow == 0) {
        return 0;
    }
    const int n = side.ClipNeedles;
    const int c = withFall ? ReachesConvensionNeedle(side) : 0;
    switch (m_mode) {
        case ConvensionSingle1:
        case ConvensionSkip:
            // Seven needles with fall stitches give 8 + 2 = 10 rows: seven transfer levels, two
            // fall levels and the closing level of the odd count.
            return RoundUpToEven(n) + 2 * c;
        case ConvensionSingle2:
            return 2 * n + c;
        case ConvensionSingle3:
        case ConvensionDouble2:
            return 2 * n + 2 * c;
        case ConvensionDouble1:
            return 2 * n;
        case ConvensionMainFall:
            return kConvensionMainFallRows;
        default:
            return 0;
    }
}

bool CraftCxConvension::MarksKnit() const {
    return m_mode == ConvensionSingle1 || m_mode == ConvensionSingle2 ||
           m_mode == ConvensionDouble2 || m_mode == ConvensionSkip;
}

void CraftCxConvension::DrawConvensionPattern(const tagCraftCxSideState& side,
                                              const CraftCxConvensionPlace& place) const {
    const Writer w(m_run, side, place);
    const int n = side.ClipNeedles;
    const bool fall = ReachesConvensionNeedle(side) != 0;
    switch (m_mode) {
        case ConvensionSingle1:
            DrawSingle1(w, n, fall);
            break;
        case ConvensionSingle2:
            DrawSingle2(w, n, fall);
            break;
        case ConvensionSingle3:
            DrawSingle3(w, n, fall, false);
            break;
        case ConvensionDouble1:
            DrawDouble1(w, n);
            break;
        case ConvensionDouble2:
            DrawSingle3(w, n, fall, true);
            break;
        case ConvensionSkip:
            DrawSkip(w, n, fall);
            break;
        case ConvensionMainFall:
            DrawMainFall(w, n);
            break;
        default:
            // Leaves before the clearing too, in step with the height of 0 that an unknown mode
            // gets.
            return;
    }
    if (place.clear) {
        // Clear empties one line more than this value, so without a neck below the clip it still
        // empties a single line.
        const int lines = m_run.Values().NeckBelowClip != 0 ? m_run.Fields().VNeckSplitValue : 0;
        w.Clear(GetConvensionRows(side, true) + place.drawLift + place.clearLift, lines, n);
    }
}

namespace {

// The needle from which the levels jump to make room for the fall stitches:
// g0 of the single-needle and skip techniques, g1 of the others.
int FirstJump(int n, bool fall, bool odd) {
    if (!fall) {
        // One past n, not n itself, so that neither `i >= g` nor the `g1 - 1` test of DrawSingle2
        // and DrawSingle3 is met by the last needle, n - 1.
        return n + 1;
    }
    const int g = std::min(n, kNeedlesBeforeFall);
    // With `odd`, the jump comes after an odd number of needles: 8 needles give 5, but 4 needles
    // give 3.
    return odd && g % 2 == 0 ? g - 1 : g;
}

int Reached(int i, int g) {
    return i >= g ? 1 : 0;
}

}  // namespace

// One needle per level, with the levels from g0 onwards pushed up by two. For n = 7 with fall,
// needles 0 to 4 take levels 0 to 4, the fall stitches 5 and 6, needles 5 and 6 take levels 7 and
// 8, and CloseOdd takes level 9.
void CraftCxConvension::DrawSingle1(const Writer& w, int n, bool fall) const {
    const int g0 = FirstJump(n, fall, true);
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1 && n % 2 != 0;
        const std::uint8_t code = last         ? kLeftTransfer3
                                  : i % 2 == 0 ? kLeftTransfer1
                                               : kLeftTransfer2;
        const int level = i + 2 * Reached(i, g0);
        w.Code(level, i, code);
        w.ClipSections(level, level);
        if (i % 2 != 0) {
            w.Code(-1, i, kBelowTransfer);
        }
    }
    const int c = fall ? 1 : 0;
    if (fall) {
        w.FallBeside({g0, g0 + 1}, false);
    }
    if (n % 2 != 0) {
        w.CloseOdd(n + 2 * c, n - 1, 2);
    }
}

// Two levels per needle, a transfer and then the outside code, with one fall level between the two
// of needle g1 - 1. For n = 8 with fall, needle 4 transfers on level 8 and closes on 10, the fall
// stitch sits on 9, and needle 5 starts on 11.
void CraftCxConvension::DrawSingle2(const Writer& w, int n, bool fall) const {
    const int g1 = FirstJump(n, fall, false);
    const int c = fall ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        w.Code(-1, i, kBelowTransfer);
        w.Code(2 * i + Reached(i, g1), i, i == n - 1 ? kLeftTransfer2 : kLeftTransfer4);
        w.Raw(2 * i + 1 + Reached(i, g1 - 1), i, kOutsideCode);
    }
    w.ClipSections(0, 2 * n - 1 + c);
    if (fall) {
        // Must follow ClipSections, which has just given this level the clip's sections and
        // carrier as well.
        w.FallBeside({2 * g1 - 1}, true);
    }
}

// Mode 2, and with `twin` mode 4, which knits each needle's neighbour too.
void CraftCxConvension::DrawSingle3(const Writer& w, int n, bool fall, bool twin) const {
    const int g1 = FirstJump(n, fall, false);
    const int c = fall ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        // As in DrawSingle2, but the gap is two levels. For n = 8 with fall, needle 4 has p = 8
        // and q = 11, leaving 9 and 10 for the fall stitches; the last needle ends on q = 17, the
        // top of 18 rows.
        const int p = 2 * i + 2 * Reached(i, g1);
        const int q = 2 * i + 1 + 2 * Reached(i, g1 - 1);
        w.Code(p, i, kLeftTransfer3);
        w.Raw(q, i, kOutsideCode);
        // The neighbour of the last needle is offset n, so the twin form writes one column beyond
        // the bound-off needles.
        if (twin) {
            w.Code(-1, i + 1, kBelowTransfer);
            w.Code(p, i + 1, kBackKnitCode);
            w.Code(q, i + 1, kFrontMaskCode);
        }
    }
    if (!twin) {
        w.Code(0, -1, kFrontRibbing);
    }
    w.ClipSections(0, 2 * n + 2 * c - 1);
    if (fall) {
        w.FallBeside({2 * g1 - 1, 2 * g1}, true);
    }
}

// Needles go in overlapping pairs, i and i + 1, so an inner needle is worked on two successive
// pairs of levels and the last pair reaches offset n. Three needles fill levels 0 to 5. There are
// no fall stitches, whatever the needle count.
void CraftCxConvension::DrawDouble1(const Writer& w, int n) const {
    for (int i = 0; i < n; ++i) {
        for (const int offset : {i, i + 1}) {
            w.Code(2 * i, offset, kLeftTransfer3);
            w.Raw(2 * i + 1, offset, kOutsideCode);
        }
    }
    w.ClipSections(0, 2 * n - 1);
}

// Each level holds five neighbouring cells, i - 1 to i + 3, that move one needle along per level.
// The levels jump by two at g0 for the fall stitches, whose sections replace those that
// ClipSections wrote there.
void CraftCxConvension::DrawSkip(const Writer& w, int n, bool fall) const {
    const int g0 = FirstJump(n, fall, true);
    const int c = fall ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        const int level = i + 2 * Reached(i, g0);
        w.Raw(level, i - 1, kOutsideCode);
        w.Code(level, i, kLeftTransfer3);
        w.Raw(level, i + 1, kEmptyCode);
        w.Code(level, i + 2, kFrontRibbing);
        w.Raw(level, i + 3, kOutsideCode);
    }
    w.ClipSections(0, n + 2 * c - 1);
    if (fall) {
        w.FallBeside({g0, g0 + 1}, true);
    }
    if (n % 2 != 0) {
        w.CloseOdd(n + 2 * c, n - 1, 3);
    }
}

// The whole clip is worked at once instead of needle by needle: nine knit levels, two fall levels
// across all needles and one closing level.
void CraftCxConvension::DrawMainFall(const Writer& w, int n) const {
    for (int i = 0; i < n; ++i) {
        for (const int level : {0, 1, 2, 6, 7, 8}) {
            w.Raw(level, i, w.Knit());
        }
        // Levels 3 and 5 knit the even needles and level 4 the odd ones. Counting from the left
        // keeps the alternation the same on both sides: on a right side with n = 4, offset 3 is
        // the leftmost needle and counts as even.
        const bool even = w.IsEvenFromLeft(i, n);
        for (const int level : {3, 5}) {
            w.Raw(level, i, even ? w.Knit() : kEmptyCode);
        }
        w.Raw(4, i, even ? kEmptyCode : w.Knit());
        w.Raw(9, i, w.Fall());
        w.Raw(10, i, w.Fall());
    }
    w.Raw(8, n, kOutsideCode);
    w.Raw(8, n + 1, kOutsideCode);
    for (int offset = n - 1; offset <= n + 1; ++offset) {
        w.Raw(11, offset, kOutsideCode);
    }
    w.ClipSections(0, 8);
    w.FallSections(9, false);
    w.FallSections(10, false);
    w.Sections(11, 11, m_run.Setting(CraftCxSectionClip), m_run.Setting(CraftCxSectionTurnNeedle),
               w.Carrier());
}

}  // namespace velmar
