#include "cntcompiler/engine/JacquardBacking.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatternColours.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <vector>

namespace pellok {
namespace {

using Bed = JacquardPassLines::Bed;
using needlerow::At;
using needlerow::Wrap;

constexpr int MirrorOffset = 100;

// A filter of needles that reads the rows only, without a branch, so that
// a strided visit may take it through a row of marked steps.
template <typename Filter>
concept RowFilter = Filter::ReadsRowsOnly;

template <typename Test>
struct RowTest {
    static constexpr bool ReadsRowsOnly = true;
    Test test;
    bool operator()(int needle) const { return test(needle); }
};
template <typename Test>
RowTest(Test) -> RowTest<Test>;

// The selection of one backing kind in one pass.
class KindSelection {
public:
    KindSelection(const JacquardPass& pass, JacquardPassLines& lines,
                  const CompileSettings& settings, const ColourActionTable& actions, int kind,
                  BackingPhase& phase, BackingWorkRows& rows)
        : m_pass(pass),
          m_lines(lines),
          m_actions(actions),
          m_newBackground(settings.newBackground),
          m_unit(settings.oneByOneConversion ? 2 : 1),
          m_kind(kind),
          m_over100(kind > MirrorOffset),
          m_phase(phase),
          m_rows(rows),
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
        static constexpr bool ReadsRowsOnly = true;
        bool operator()(int /*needle*/) const { return true; }
    };

    int Colours() const { return m_pass.colours; }
    // The step between the needles of one colour among the other colours.
    int OtherColours() const { return std::max(m_pass.colours - 1, 1); }

    // The needles below m_end where the pass colour makes no front stitch:
    // 1 there, 0 elsewhere.
    std::span<const std::uint8_t> FaceFree() {
        return AnswerByColour(m_end, [this](std::uint8_t colour) {
            return static_cast<std::uint8_t>(m_actions[colour].frontAction == 0);
        });
    }
    // A row of `answer` for the pass colour of each needle below `needles`
    // (colour 0 beyond the pass's knitting). Passes of one colour, as most,
    // take its answer and colour 0's in a loop without a branch.
    template <typename Answer>
    std::span<const std::uint8_t> AnswerByColour(std::size_t needles, Answer answer) {
        m_rows.answers.resize(needles);
        const std::span<std::uint8_t> answers = m_rows.answers;
        const std::span<const std::uint8_t> knitting =
            m_pass.passKnit.first(std::min(needles, m_pass.passKnit.size()));
        const std::uint8_t other = answer(0);
        const std::uint8_t sole = m_pass.SoleKnitColour(knitting);
        if (sole != 0 || !needlerow::AnyNonZero(knitting)) {
            const std::uint8_t knit = answer(sole);
            for (std::size_t i = 0; i < knitting.size(); ++i) {
                answers[i] = knitting[i] != 0 ? knit : other;
            }
        } else {
            for (std::size_t i = 0; i < knitting.size(); ++i) {
                answers[i] = answer(knitting[i]);
            }
        }
        std::ranges::fill(answers.subspan(knitting.size()), other);
        return answers;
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
    // needle does not vectorise: with a filter of the rows only, the
    // needles of the steps are marked in a row instead and every needle is
    // visited.
    template <typename Filter>
    void CodeSteps(int first, int offsets, int step, Filter filter) {
        if constexpr (RowFilter<Filter>) {
            if (step > 1 && first >= 0) {
                CodeMarked(first, MarkSteps(first, offsets, step), filter);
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
        std::vector<std::uint8_t>& steps = m_rows.steps;
        steps.assign(m_end, 0);
        const auto from = static_cast<std::size_t>(first);
        for (std::size_t o = 0; o < static_cast<std::size_t>(offsets) && from + o < m_end; ++o) {
            steps[from + o] = 1;
        }
        if (from < m_end) {
            platform::repeatForward(steps, from, static_cast<std::size_t>(step), m_end);
        }
        return steps;
    }
    // Whether a needle below m_end (beyond any row, no needle holds a kind)
    // is eligible, as a loop over the rows asks it: without a branch, so that
    // the loop vectorises. A needle of the jacquard always has a row copy
    // colour (the carrier area's where the row has none), so that the
    // jacquard and the kind alone tell it.
    auto EligibleAt() const {
        // A byte, as the kinds row holds it: compared as an int, every
        // needle's kind would be widened to four bytes first.
        return [jacquard = m_jacquard, kinds = m_kinds,
                kind = static_cast<std::uint8_t>(m_kind)](std::size_t at) {
            return needlerow::AllHold(jacquard[at] != 0, kinds[at] == kind);
        };
    }
    // Whether a needle below m_end is of `colour` and the pass colour does
    // not knit it on the front, told from the rows and `faceFree`. The test
    // holds the rows itself, so that the loops asking it keep them in
    // registers whatever codes they store.
    auto OfColourBehind(std::uint8_t colour, std::span<const std::uint8_t> faceFree) const {
        return [jacquard = m_jacquard, colour, faceFree](std::size_t at) {
            return needlerow::AllHold(jacquard[at] == colour, faceFree[at] != 0);
        };
    }
    // OfColourBehind on an eligible needle.
    auto BacksColour(std::uint8_t colour, std::span<const std::uint8_t> faceFree) const {
        return [eligible = EligibleAt(), behind = OfColourBehind(colour, faceFree)](
                   std::size_t at) { return needlerow::AllHold(eligible(at), behind(at)); };
    }
    template <typename Filter>
    void CodeEligible(int first, int step, Filter filter) {
        const auto eligible = EligibleAt();
        // Captured by value: through references, every code stored could
        // change the rows for all the compiler knows, and the loop would not
        // vectorise.
        m_lines.CodeBackings(m_over100, first, step, static_cast<int>(m_end),
                             [eligible, filter](int i) {
                                 const bool held = eligible(static_cast<std::size_t>(i));
                                 // A filter of the rows is asked of every
                                 // needle, without a branch; any other only
                                 // of the eligible ones.
                                 if constexpr (RowFilter<Filter>) {
                                     return needlerow::AllHold(held, filter(i));
                                 } else {
                                     return held && filter(i);
                                 }
                             });
    }
    // Codes the eligible needles from `first` on that `marked` holds 1 at
    // and that pass `filter`.
    template <typename Filter>
    void CodeMarked(int first, std::span<const std::uint8_t> marked, Filter filter) {
        const auto eligible = EligibleAt();
        m_lines.CodeBackings(
            m_over100, first, 1, static_cast<int>(m_end), [eligible, marked, filter](int i) {
                const auto at = static_cast<std::size_t>(i);
                return needlerow::AllHold(eligible(at), marked[at] != 0, filter(i));
            });
    }

    // Kind 6: each other colour of the sequence on every (N - 1)-th needle,
    // from a start on either side of the pass colour's place.
    void OtherColoursSpread() {
        m_phase.repeat = 0;
        const int q = m_phase.order;
        const std::span<const std::uint8_t> faceFree = FaceFree();
        for (int j = 0; j < Colours(); ++j) {
            if (j == q) {
                continue;
            }
            const std::uint8_t colour = At(m_pass.sequence, j);
            const int start = j < q ? Wrap(q - 1, OtherColours()) : Wrap(q, OtherColours());
            CodeFrom(start, OtherColours(),
                     RowTest{[behind = OfColourBehind(colour, faceFree)](int i) {
                         return behind(static_cast<std::size_t>(i));
                     }});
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
        const std::span<const std::uint8_t> faceFree = FaceFree();
        for (int o = 0; o < m_unit; ++o) {
            for (int j = 0; j < static_cast<int>(sorted.size()); ++j) {
                if (j == ip) {
                    continue;
                }
                const int phase = j > ip ? m_phase.repeat + ip : m_phase.repeat - 1 + ip;
                const auto backs = BacksColour(sorted[static_cast<std::size_t>(j)], faceFree);
                for (int i = Wrap(phase, OtherColours()) * m_unit + o; i < static_cast<int>(m_end);
                     i += step) {
                    const auto at = static_cast<std::size_t>(i);
                    if (Unmarked(i) && backs(at)) {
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
        const std::span<const std::uint8_t> faceFree = FaceFree();
        for (int j = 0; j < Colours(); ++j) {
            if (j == m_phase.slot) {
                continue;
            }
            const std::uint8_t colour = At(m_pass.sequence, j);
            const int chosen = Wrap((colour < own ? rank - 1 : rank) + shift, OtherColours());
            const auto backs = BacksColour(colour, faceFree);
            int count = 0;
            for (std::size_t i = 0; i < m_end; ++i) {
                if (backs(i) && Wrap(count++, OtherColours()) == chosen) {
                    Code(static_cast<int>(i));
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
                    OtherColours() * m_unit, RowTest{[jacquard = m_jacquard, own](int i) {
                        return jacquard[static_cast<std::size_t>(i)] != own;
                    }});
    }

    // Kind 20, for three colours: every needle of the other two; the colour
    // two places on also gets tucks on both beds. A needle's tucks follow
    // its own code only: each colour's needles are coded first, then
    // tucked.
    void ThreeColourTucks() {
        if (Colours() != 3) {
            return;
        }
        const std::span<const std::uint8_t> faceFree = FaceFree();
        for (int j = 0; j < Colours(); ++j) {
            if (j == m_phase.slot) {
                continue;
            }
            const std::uint8_t colour = At(m_pass.sequence, j);
            CodeFrom(0, 1, RowTest{[behind = OfColourBehind(colour, faceFree)](int i) {
                         return behind(static_cast<std::size_t>(i));
                     }});
            if (Wrap(j + 3 - m_phase.slot, 3) != 2) {
                continue;
            }
            const auto backs = BacksColour(colour, faceFree);
            for (int i = 0; i < static_cast<int>(m_end); ++i) {
                if (backs(static_cast<std::size_t>(i))) {
                    AddTucks(i, m_lines.GetJacquardCode(m_over100, i));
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
        // The bits a needle of the kind keeps: none where its colour clears.
        const std::span<const std::uint8_t> keeps =
            AnswerByColour(needles, [this](std::uint8_t colour) {
                return Clears(colour) ? std::uint8_t{0} : std::uint8_t{0xFF};
            });
        if (!m_over100) {
            ClearLine(Bed::Back, 0, needles, keeps);
            return;
        }
        // The line follows the row copy colour alone: picked once a run.
        const std::span<const std::uint8_t> rowCopies =
            m_rowCopies.first(std::min(needles, m_rowCopies.size()));
        for (std::size_t run = 0; run < rowCopies.size();) {
            const std::size_t end = platform::runEnd(rowCopies, run);
            ClearLine(m_lines.PickJacquardLine(m_over100, static_cast<int>(run)), run, end, keeps);
            run = end;
        }
        if (rowCopies.size() < needles) {
            ClearLine(m_lines.PickJacquardLine(m_over100, static_cast<int>(rowCopies.size())),
                      rowCopies.size(), needles, keeps);
        }
    }
    // Whether the kind clears the backing code of a needle of pass colour `colour`.
    bool Clears(std::uint8_t colour) const {
        const tagCntColorAction& action = m_actions[colour];
        const bool front = action.frontAction != 0;
        const bool back = action.backAction != 0;
        return m_over100 ? front != back : front && !back;
    }
    // Keeps, on `bed` from needle `from` to `to`, the bits `keeps` gives
    // of each needle of the kind, in a loop without a branch.
    void ClearLine(Bed bed, std::size_t from, std::size_t to, std::span<const std::uint8_t> keeps) {
        const std::span<std::uint8_t> codes = m_lines.MutableCodes(bed);
        const std::span<const std::uint8_t> kinds = m_kinds;
        const auto kind = static_cast<std::uint8_t>(m_kind);
        constexpr std::uint8_t All = 0xFF;
        for (std::size_t i = from; i < std::min(to, codes.size()); ++i) {
            codes[i] &= static_cast<std::uint8_t>(keeps[i] | (kinds[i] == kind ? 0 : All));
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
    BackingWorkRows& m_rows;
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
    pass.heldKinds.ForEach([&](int kind) {
        KindSelection(pass, lines, m_settings, m_actions, kind, phase, m_rows).Select();
    });
    return phase;
}

// Kinds 1 and 19 select nothing, 2 every needle and 20 by the pass's slot;
// 8 to 12 count units from the first needle unless NEWBACKGROUND counts
// them by the repeat.
bool JacquardBacking::FollowsRowAlone(const BackingKindSet& kinds) const {
    bool follows = true;
    kinds.ForEach([&](int kind) {
        const int m = kind % MirrorOffset;
        const bool everyNth = m >= 8 && m <= 12;
        follows = follows && (m == 1 || m == 2 || m == 19 || m == 20 ||
                              (everyNth && !m_settings.newBackground));
    });
    return follows;
}

}  // namespace pellok
