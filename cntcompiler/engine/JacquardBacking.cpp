#include "cntcompiler/engine/JacquardBacking.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatternColours.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <vector>

namespace pellok {
namespace {

using Bed = JacquardPassLines::Bed;
using needlerow::At;
using needlerow::Wrap;

constexpr int LastPlainKind = 20;
constexpr int MirrorOffset = 100;

// The backing kinds that select needles, 1 to 20 and 101 to 120, a bit each.
class KindSet {
public:
    static bool Selects(int kind) { return Bit(kind) != 0; }
    bool Holds(int kind) const { return (m_bits & Bit(kind)) != 0; }
    void Add(int kind) { m_bits |= Bit(kind); }
    // Calls `visit` with each kind of the set: the plain ones in order, then
    // the mirrored ones.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (std::uint64_t bits = m_bits; bits != 0; bits &= bits - 1) {
            const int place = std::countr_zero(bits);
            visit(place < MirroredPlace ? place : place - MirroredPlace + MirrorOffset);
        }
    }

private:
    static constexpr int MirroredPlace = 32;  // the bit of kind 100

    static std::uint64_t Bit(int kind) {
        const int plain = kind % MirrorOffset;
        if (kind < 1 || kind > MirrorOffset + LastPlainKind || plain < 1 || plain > LastPlainKind) {
            return 0;
        }
        return std::uint64_t{1} << (kind > MirrorOffset ? plain + MirroredPlace : plain);
    }

    std::uint64_t m_bits = 0;
};

// The selection of one backing kind in one pass.
class KindSelection {
public:
    // `steps` is storage for the rows of the needles a kind's steps visit.
    KindSelection(const JacquardPass& pass, JacquardPassLines& lines,
                  const CompileSettings& settings, const ColourActionTable& actions, int kind,
                  BackingPhase& phase, std::vector<std::uint8_t>& steps)
        : m_pass(pass),
          m_lines(lines),
          m_actions(actions),
          m_newBackground(settings.newBackground),
          m_unit(settings.oneByOneConversion ? 2 : 1),
          m_kind(kind),
          m_over100(kind > MirrorOffset),
          m_phase(phase),
          m_steps(steps),
          m_rowCopies(lines.RowCopies()),
          m_jacquard(lines.JacquardRow()),
          m_kinds(pass.backingKinds),
          m_end(std::min({static_cast<std::size_t>(std::max(pass.width, 0)), m_rowCopies.size(),
                          m_jacquard.size(), m_kinds.size()})) {}

    void Select() {
        const int m = m_kind % MirrorOffset;
        switch (m) {
            case 2:
                CodeFrom(0, 1);
                break;
            case 3:
            case 4:
                // Kind 3 starts one unit in on an even phase, kind 4 on an odd one.
                CodeOffsets(
                    Wrap(m_phase.repeat + m_phase.order, 2) == (m == 3 ? 0 : 1) ? m_unit : 0,
                    2 * m_unit);
                break;
            case 5:
                CodeOffsets(Wrap(m_phase.repeat + m_phase.order, Colours()) * m_unit,
                            Colours() * m_unit);
                break;
            case 6:
                if (m_newBackground) {
                    CountedByColour(0);
                } else {
                    OtherColoursSpread();
                }
                break;
            case 7:
                if (m_newBackground) {
                    CountedByColour(m_phase.repeat);
                } else {
                    SortedSpread();
                }
                break;
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
                EveryNth(m - 6);
                ClearSingleBedStitches();
                break;
            case 13:
            case 14:
            case 15:
            case 17:
                Stripes(StripeUnits(m));
                ClearSingleBedStitches();
                break;
            case 16:
                UserDrawn();
                break;
            case 18:
                AwayFromPassColour();
                ClearSingleBedStitches();
                break;
            case 20:
                ThreeColourTucks();
                break;
            default:  // 1 and 19 select nothing
                break;
        }
    }

private:
    // Takes every needle.
    struct AnyNeedle {
        bool operator()(int /*needle*/) const { return true; }
    };

    int Colours() const { return m_pass.colours; }
    // The step between the needles of one colour among the other colours.
    int OtherColours() const { return std::max(m_pass.colours - 1, 1); }

    // Asked for every needle of every pass: read from the rows directly.
    // A needle beyond any of them holds no kind, and so is never eligible.
    // A needle of the jacquard always has a row copy colour (the carrier
    // area's where the row has none), so that the jacquard alone tells it.
    bool Eligible(int needle) const {
        if (needle < 0 || static_cast<std::size_t>(needle) >= m_end) {
            return false;
        }
        const auto i = static_cast<std::size_t>(needle);
        return m_jacquard[i] != 0 && m_kinds[i] == m_kind;
    }
    // Whether the pass colour makes no front stitch at the needle.
    bool NoFaceStitch(int needle) const {
        return m_actions[At(m_pass.passKnit, needle)].frontAction == 0;
    }
    // A needle of `colour` that the pass colour does not knit on the front.
    bool BacksColour(int needle, std::uint8_t colour) const {
        return Eligible(needle) && m_lines.Jacquard(needle) == colour && NoFaceStitch(needle);
    }

    // A needle beyond the mark row can take no mark.
    bool Unmarked(int needle) const {
        return static_cast<std::size_t>(needle) < m_pass.marks.size() &&
               m_pass.marks[static_cast<std::size_t>(needle)] == 0;
    }

    void Code(int needle) { m_lines.CodeBacking(m_over100, needle); }

    // Codes the eligible needles first, first + step, ... that pass `filter`.
    template <typename Filter = AnyNeedle>
    void CodeFrom(int first, int step, Filter filter = {}) {
        CodeSteps(first, 1, step, filter);
    }
    // CodeFrom for each needle of a unit: start + o for o below the unit.
    template <typename Filter = AnyNeedle>
    void CodeOffsets(int start, int step, Filter filter = {}) {
        CodeSteps(start, m_unit, step, filter);
    }
    // CodeFrom for first + o, o below `offsets`. A visit of every step-th
    // needle does not vectorise: the back line's plain kinds mark the
    // needles of their steps in a row instead and visit every needle.
    template <typename Filter>
    void CodeSteps(int first, int offsets, int step, Filter filter) {
        if constexpr (std::is_same_v<Filter, AnyNeedle>) {
            if (step > 1 && first >= 0) {
                CodeMarked(first, MarkSteps(first, offsets, step));
                return;
            }
        }
        for (int o = 0; o < offsets; ++o) {
            CodeEligible(first + o, step, filter);
        }
    }
    // The row of the needles first + o + k * step, o below `offsets`: 1 at
    // each of them and 0 elsewhere.
    std::span<const std::uint8_t> MarkSteps(int first, int offsets, int step) {
        m_steps.assign(m_end, 0);
        const auto from = static_cast<std::size_t>(first);
        for (std::size_t o = 0; o < static_cast<std::size_t>(offsets) && from + o < m_end; ++o) {
            m_steps[from + o] = 1;
        }
        if (from < m_end) {
            platform::repeatForward(m_steps, from, static_cast<std::size_t>(step), m_end);
        }
        return m_steps;
    }
    // Whether a needle below m_end is eligible, as a loop over the rows
    // asks it: without a branch, so that the loop vectorises.
    auto EligibleAt() const {
        // A byte, as the kinds row holds it: compared as an int, every
        // needle's kind would be widened to four bytes first.
        return [jacquard = m_jacquard, kinds = m_kinds,
                kind = static_cast<std::uint8_t>(m_kind)](std::size_t at) {
            return needlerow::AllHold(jacquard[at] != 0, kinds[at] == kind);
        };
    }
    template <typename Filter>
    void CodeEligible(int first, int step, Filter filter) {
        const auto eligible = EligibleAt();
        // Captured by value: through references, every code stored could
        // change the rows for all the compiler knows, and the loop would not
        // vectorise.
        m_lines.CodeBackings(m_over100, first, step, static_cast<int>(m_end),
                             [eligible, filter](int i) {
                                 return eligible(static_cast<std::size_t>(i)) && filter(i);
                             });
    }
    // Codes the eligible needles from `first` on that `marked` holds 1 at.
    void CodeMarked(int first, std::span<const std::uint8_t> marked) {
        const auto eligible = EligibleAt();
        m_lines.CodeBackings(m_over100, first, 1, static_cast<int>(m_end),
                             [eligible, marked](int i) {
                                 const auto at = static_cast<std::size_t>(i);
                                 return needlerow::AllHold(eligible(at), marked[at] != 0);
                             });
    }

    // Kind 6: each other colour of the sequence on every (N - 1)-th needle,
    // from a start on either side of the pass colour's place.
    void OtherColoursSpread() {
        m_phase.repeat = 0;
        const int q = m_phase.order;
        for (int j = 0; j < Colours(); ++j) {
            if (j == q) {
                continue;
            }
            const std::uint8_t colour = At(m_pass.sequence, j);
            const int start = j < q ? Wrap(q - 1, OtherColours()) : Wrap(q, OtherColours());
            CodeFrom(start, OtherColours(), [&](int i) { return BacksColour(i, colour); });
        }
    }

    // Kind 7: as kind 6 over the sorted sequence, each needle taken once.
    void SortedSpread() {
        std::vector<std::uint8_t> sorted(m_pass.sequence.begin(), m_pass.sequence.end());
        std::ranges::sort(sorted);
        const auto found = std::ranges::find(sorted, m_pass.colour);
        m_phase.slot = static_cast<int>(found - sorted.begin());
        m_phase.order = m_phase.slot;
        const int ip = m_phase.slot;
        const int step = OtherColours() * m_unit;
        for (int o = 0; o < m_unit; ++o) {
            for (int j = 0; j < static_cast<int>(sorted.size()); ++j) {
                if (j == ip) {
                    continue;
                }
                const int phase = j > ip ? m_phase.repeat + ip : m_phase.repeat - 1 + ip;
                const std::uint8_t colour = sorted[static_cast<std::size_t>(j)];
                for (int i = Wrap(phase, OtherColours()) * m_unit + o; i < m_pass.width;
                     i += step) {
                    if (Unmarked(i) && BacksColour(i, colour)) {
                        Code(i);
                        m_pass.marks[static_cast<std::size_t>(i)] = 1;
                    }
                }
            }
        }
    }

    // Kinds 6 and 7 with NEWBACKGROUND: the pass's order position is its
    // rank among the sequence colours; each other colour's needles are
    // counted and every (N - 1)-th of them, shifted by `shift`, is coded.
    void CountedByColour(int shift) {
        const std::uint8_t own = m_pass.colour;
        const int rank = static_cast<int>(
            std::ranges::count_if(m_pass.sequence, [&](std::uint8_t c) { return c < own; }));
        m_phase.order = rank;
        for (int j = 0; j < Colours(); ++j) {
            if (j == m_phase.slot) {
                continue;
            }
            const std::uint8_t colour = At(m_pass.sequence, j);
            const int chosen = Wrap((colour < own ? rank - 1 : rank) + shift, OtherColours());
            int count = 0;
            for (int i = 0; i < m_pass.width; ++i) {
                if (BacksColour(i, colour) && Wrap(count++, OtherColours()) == chosen) {
                    Code(i);
                }
            }
        }
    }

    // Kinds 8 to 12: every h-th unit.
    void EveryNth(int h) {
        if (!m_newBackground) {
            CodeOffsets(0, h * m_unit);
            return;
        }
        const int cycle = OtherColours() * h;
        for (int o = 0; o < m_unit; ++o) {
            CodeFrom(Wrap(o + (m_phase.order + m_phase.repeat) * h, cycle), cycle * m_unit);
        }
    }

    static int StripeUnits(int m) {
        switch (m) {
            case 13:
                return 2;
            case 14:
                return 4;
            case 15:
                return 6;
            default:  // 17
                return 3;
        }
    }

    // Kinds 13, 14, 15 and 17: stripes h units wide, every other stripe.
    void Stripes(int h) {
        const int phase = Wrap(m_phase.repeat + m_phase.order, 2);
        CodeOffsets(phase * h * m_unit, 2 * h * m_unit);
    }

    // Kind 16: where the user's backing bitmap, repeated, holds a pixel.
    void UserDrawn() {
        const PackedBitmap* bitmap = m_pass.userBacking;
        if (bitmap == nullptr || !bitmap->HasEightBitPixels()) {
            return;
        }
        const auto width = static_cast<int>(bitmap->Width());
        const auto height = static_cast<int>(bitmap->Height());
        const auto row =
            static_cast<std::uint32_t>(Wrap(m_phase.repeat * Colours() + m_phase.order, height));
        CodeFrom(0, 1, [&](int i) {
            return bitmap->Pixel(static_cast<std::uint32_t>(Wrap(i / m_unit, width)), row) != 0;
        });
    }

    // Kind 18: every (N - 1)-th unit of the needles of other colours.
    void AwayFromPassColour() {
        const std::uint8_t own = At(m_pass.sequence, m_phase.slot);
        CodeOffsets(Wrap(m_phase.order + m_phase.repeat, OtherColours()) * m_unit,
                    OtherColours() * m_unit, [&](int i) { return m_lines.Jacquard(i) != own; });
    }

    // Kind 20, for three colours: every needle of the other two; the colour
    // two places on also gets tucks on both beds.
    void ThreeColourTucks() {
        if (Colours() != 3) {
            return;
        }
        for (int j = 0; j < Colours(); ++j) {
            if (j == m_phase.slot) {
                continue;
            }
            const std::uint8_t colour = At(m_pass.sequence, j);
            const bool tucked = Wrap(j + 3 - m_phase.slot, 3) == 2;
            for (int i = 0; i < m_pass.width; ++i) {
                if (!BacksColour(i, colour)) {
                    continue;
                }
                const std::uint8_t code = m_lines.CodeBacking(m_over100, i);
                if (tucked) {
                    AddTucks(i, code);
                }
            }
        }
    }

    void AddTucks(int needle, std::uint8_t code) {
        const bool frontFree = m_actions[m_lines.RowCopy(needle)].frontAction == 0;
        if (code == 2 && frontFree) {
            m_lines.Set(m_lines.PickJacquardLine(m_over100, needle), needle, BackTuck);
        } else if (code == 1 || code == 2) {
            m_lines.Set(Bed::Front, needle, FrontTuck);
            m_lines.Set(Bed::Back, needle, BackTuck);
        }
    }

    // After the kinds that clear: a needle whose pass colour knits on one
    // bed only keeps no backing code.
    void ClearSingleBedStitches() {
        const std::size_t needles = std::min(needlerow::Needles(m_pass.width), m_kinds.size());
        const std::span<const std::uint8_t> knitting =
            m_pass.passKnit.first(std::min(needles, m_pass.passKnit.size()));
        const std::uint8_t sole = needlerow::SoleColour(knitting);
        if (sole == 0 && needlerow::AnyNonZero(knitting)) {
            for (std::size_t i = 0; i < needles; ++i) {
                const auto needle = static_cast<int>(i);
                if (m_kinds[i] == m_kind && Clears(At(m_pass.passKnit, needle))) {
                    m_lines.Set(m_lines.PickJacquardLine(m_over100, needle), needle, 0);
                }
            }
            return;
        }
        // One colour knits the pass, or none: each needle clears as that
        // colour does or as colour 0 does.
        const Clearing clearing{
            .knitting = knitting, .knitClears = Clears(sole), .otherClears = Clears(0)};
        if (!clearing.knitClears && !clearing.otherClears) {
            return;
        }
        if (!m_over100) {
            ClearLine(Bed::Back, 0, needles, clearing);
            return;
        }
        // The line follows the row copy colour alone: picked once a run.
        const std::span<const std::uint8_t> rowCopies =
            m_rowCopies.first(std::min(needles, m_rowCopies.size()));
        for (std::size_t run = 0; run < rowCopies.size();) {
            const std::size_t end = platform::runEnd(rowCopies, run);
            ClearLine(m_lines.PickJacquardLine(m_over100, static_cast<int>(run)), run, end,
                      clearing);
            run = end;
        }
        if (rowCopies.size() < needles) {
            ClearLine(m_lines.PickJacquardLine(m_over100, static_cast<int>(rowCopies.size())),
                      rowCopies.size(), needles, clearing);
        }
    }
    // Whether the kind clears the backing code of a needle of pass colour `colour`.
    bool Clears(std::uint8_t colour) const {
        const tagCntColorAction& action = m_actions[colour];
        const bool front = action.frontAction != 0;
        const bool back = action.backAction != 0;
        return m_over100 ? front != back : front && !back;
    }
    // A pass that one colour knits, or none: whether a needle that colour
    // knits clears, and whether one it does not knit does.
    struct Clearing {
        std::span<const std::uint8_t> knitting;
        bool knitClears = false;
        bool otherClears = false;
    };
    // ClearSingleBedStitches on `bed` from needle `from` to `to`, in loops
    // without a branch.
    void ClearLine(Bed bed, std::size_t from, std::size_t to, const Clearing& clearing) {
        const std::span<std::uint8_t> codes = m_lines.MutableCodes(bed);
        const std::span<const std::uint8_t> kinds = m_kinds;
        const std::span<const std::uint8_t> knitting = clearing.knitting;
        const auto kind = static_cast<std::uint8_t>(m_kind);
        const std::size_t coded = std::min(to, codes.size());
        const std::size_t knitted = std::max(from, std::min(coded, knitting.size()));
        // The bits a needle of the kind keeps: none where it clears.
        constexpr std::uint8_t All = 0xFF;
        const std::uint8_t knitKeeps = clearing.knitClears ? 0 : All;
        const std::uint8_t otherKeeps = clearing.otherClears ? 0 : All;
        for (std::size_t i = from; i < knitted; ++i) {
            const std::uint8_t keeps = knitting[i] != 0 ? knitKeeps : otherKeeps;
            codes[i] &= kinds[i] == kind ? keeps : All;
        }
        for (std::size_t i = knitted; i < coded; ++i) {
            codes[i] &= kinds[i] == kind ? otherKeeps : All;
        }
    }

    const JacquardPass& m_pass;
    JacquardPassLines& m_lines;
    const ColourActionTable& m_actions;
    bool m_newBackground;
    int m_unit;
    int m_kind;
    bool m_over100;
    BackingPhase& m_phase;
    std::vector<std::uint8_t>& m_steps;
    std::span<const std::uint8_t> m_rowCopies;
    std::span<const std::uint8_t> m_jacquard;
    std::span<const std::uint8_t> m_kinds;
    std::size_t m_end;  // the needles that may be eligible
};

}  // namespace

JacquardBacking::JacquardBacking(const CompileSettings& settings, const ColourActionTable& actions)
    : m_settings(settings), m_actions(actions) {}

BackingPhase JacquardBacking::SelectBackings(const JacquardPass& pass, JacquardPassLines& lines) {
    BackingPhase phase{
        .order = At(pass.colourOrder, pass.colour), .slot = pass.slot, .repeat = pass.repeat};
    // The kinds the jacquard needles hold, each selected once: the plain
    // kinds 1 to 20 first, then the mirrored ones 101 to 120.
    KindSet held;
    // Kind 0, which a needle beyond the kinds holds, is never selected.
    const std::span<const std::uint8_t> jacquard = lines.JacquardRow();
    const std::span<const std::uint8_t> kinds = pass.backingKinds;
    const std::size_t needles =
        std::min({jacquard.size(), kinds.size(), needlerow::Needles(pass.width)});
    // A run of one kind is held when a needle of it is in the jacquard.
    for (std::size_t run = 0; run < needles;) {
        const std::size_t end = platform::runEnd(kinds.first(needles), run);
        if (held.Selects(kinds[run]) && !held.Holds(kinds[run]) &&
            needlerow::AnyNonZero(jacquard.subspan(run, end - run))) {
            held.Add(kinds[run]);
        }
        run = end;
    }
    held.ForEach([&](int kind) {
        KindSelection(pass, lines, m_settings, m_actions, kind, phase, m_steps).Select();
    });
    return phase;
}

}  // namespace pellok
