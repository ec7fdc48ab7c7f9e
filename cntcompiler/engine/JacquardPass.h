#pragma once

#include "cntcompiler/engine/BackingKindSet.h"
#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "platform/support/ByteRuns.h"

#include <cstdint>
#include <span>
#include <vector>

// One colour pass of a jacquard row and its two PAT lines while they are
// built. A jacquard row knits one pass per colour: the needles of the pass
// colour make their face stitches, and the needles of the other colours are
// knitted or tucked on the other bed by the backing structure that each
// needle's backing kind (2 to 20, or 102 to 120 for the mirrored forms)
// chooses. Every row below holds one byte a needle; a needle beyond a span
// reads 0.
namespace pellok {

// What every colour pass of a jacquard row reads alike, worked out once a
// row: the row copy, the row colours with colour 254 where a needle of the
// jacquard has none, and whether the copy or the jacquard row holds colour 16.
class JacquardRowCopy {
public:
    // Over the first `width` needles; the storage is kept from row to row.
    void Load(std::span<const std::uint8_t> rowColours, std::span<const std::uint8_t> jacquardRow,
              int width);

    std::span<const std::uint8_t> Colours() const { return m_colours; }
    bool HoldsUncoded() const { return m_holdsUncoded; }

private:
    std::vector<std::uint8_t> m_colours;
    bool m_holdsUncoded = false;
};

// What the driver hands over for one colour pass.
struct JacquardPass {
    int system = 1;    // the system the pass prefers, 1 to 3
    int carriers = 0;  // low nibble the carrier, high nibble its doubling carrier
    std::span<const std::uint8_t> rowColours;
    const PackedBitmap* userBacking = nullptr;  // a backing drawn by the user, when loaded
    int repeat = 0;   // rows before this one, in a run, with the same configuration
    int slot = 0;     // place of the pass in the row's colour sequence, from 0
    int colours = 2;  // colours of the row, 2 to 6
    int subKind = 0;  // option column 55 of the row
    std::uint8_t colour = 0;
    std::span<const std::uint8_t> jacquardRow;   // the jacquard colour of each needle
    std::span<const std::uint8_t> backingKinds;  // the backing kind of each needle
    BackingKindSet heldKinds;                    // HeldBy the jacquard row and backing kinds
    std::span<const std::uint8_t> sequence;      // the row's colours in pass order
    std::span<const std::uint8_t> passKnit;  // the row colour where the pass colour knits, else 0
    std::uint8_t rowKnitColour = 0;  // the colour every needle of the row knits in, 0 if several
    std::span<std::uint8_t> marks;           // shared by every pass of the row
    int width = 0;
    std::span<const std::uint8_t> colourOrder;  // the order position of each jacquard colour
    // Of `rowColours` and `jacquardRow` over `width`; loaded before the row's passes.
    const JacquardRowCopy* rowCopy = nullptr;
    // Passes of one mark (JacquardLineBuilder::NewRowMark) read the same
    // rows, those of rows that repeat the row before; 0 marks none.
    std::uint64_t rowMark = 0;

    // The one colour other than 0 that `knitting`, a part of passKnit, holds,
    // 0 when it holds several; any colour when it holds none, as a pass that
    // knits no needle codes none whatever its colour.
    std::uint8_t SoleKnitColour(std::span<const std::uint8_t> knitting) const {
        return rowKnitColour != 0 ? rowKnitColour : needlerow::SoleColour(knitting);
    }
};

// The front and back line of a pass, over the pass's row copy. The lines hold a code a byte while
// they are built, for each needle of their packed bytes, and are packed once they are done.
class JacquardPassLines {
public:
    enum class Bed { Front, Back };

    // Lines of no pass until Load.
    explicit JacquardPassLines(const ColourActionTable& actions) : m_actions(actions) {}

    // Empty lines over the pass's row copy; the lines' storage is kept from
    // pass to pass, and the pass's row copy and jacquard row must outlive
    // the lines' use.
    void Load(const JacquardPass& pass);

    // The code of the needle, 0 outside the line. Asked for every needle of
    // every pass: inline.
    std::uint8_t Get(Bed bed, int needle) const { return needlerow::At(Codes(bed), needle); }
    // Stores the low 4 bits of `code`; a needle outside the line changes nothing.
    void Set(Bed bed, int needle, std::uint8_t code) {
        std::vector<std::uint8_t>& codes = CodesOf(bed);
        if (needle >= 0 && static_cast<std::size_t>(needle) < codes.size()) {
            codes[static_cast<std::size_t>(needle)] = static_cast<std::uint8_t>(code & 0x0F);
        }
    }
    bool HoldsCode(Bed bed) const { return needlerow::AnyNonZero(Codes(bed)); }
    bool IsEmpty() const { return !HoldsCode(Bed::Front) && !HoldsCode(Bed::Back); }
    // The line as the PAT file holds it, two needles a byte, into `line`
    // (whose storage is kept from pass to pass).
    void PackLine(Bed bed, std::vector<std::uint8_t>& line) const;

    std::uint8_t RowCopy(int needle) const { return needlerow::At(m_rowCopy, needle); }
    std::uint8_t Jacquard(int needle) const { return needlerow::At(m_jacquardRow, needle); }
    // The rows themselves, for loops over every needle.
    std::span<const std::uint8_t> RowCopies() const { return m_rowCopy; }
    std::span<const std::uint8_t> JacquardRow() const { return m_jacquardRow; }

    // The line that takes a needle's backing code: the front line only for
    // a mirrored kind (`over100`) on a needle whose row copy colour acts on
    // the back bed and not on the front.
    Bed PickJacquardLine(bool over100, int needle) const {
        return PickLine(over100, RowCopy(needle));
    }
    // The backing code of the needle: 15 for colour 16 in the jacquard or
    // the row copy, else 1 on the front line and 2 on the back.
    std::uint8_t GetJacquardCode(bool over100, int needle) const {
        return CodeOn(PickJacquardLine(over100, needle), needle);
    }
    // Puts the backing code into the picked line and answers it. Asked for
    // every backed needle of every pass: inline, the line picked once.
    std::uint8_t CodeBacking(bool over100, int needle) {
        const Bed bed = PickJacquardLine(over100, needle);
        const std::uint8_t code = CodeOn(bed, needle);
        Set(bed, needle, code);
        return code;
    }
    // CodeBacking for the needles first, first + step, ... below `end` that
    // `takes` accepts; needles beyond the row copy or the jacquard row are
    // passed over. The loop of every backing kind: the rows are read once.
    template <typename Takes>
    void CodeBackings(bool over100, int first, int step, int end, Takes takes) {
        const std::span<const std::uint8_t> rowCopy = m_rowCopy;
        const int last = std::min(
            {end, static_cast<int>(rowCopy.size()), static_cast<int>(m_jacquardRow.size())});
        const int from = std::max(first, 0);
        if (!over100) {
            CodeLine(Bed::Back, from, step, last, takes);
            return;
        }
        // The line a needle's code goes to follows its row copy colour
        // alone: picked once for each run of one colour.
        for (int run = from; run < last;) {
            const auto runEnd = static_cast<int>(platform::runEnd(
                rowCopy.first(static_cast<std::size_t>(last)), static_cast<std::size_t>(run)));
            const int start = run + (step - (run - from) % step) % step;
            CodeLine(PickLine(over100, rowCopy[static_cast<std::size_t>(run)]), start, step, runEnd,
                     takes);
            run = runEnd;
        }
    }
    // Whether the jacquard row or the row copy holds colour 16.
    bool HoldsUncoded() const { return m_holdsUncoded; }
    // The code rows, a byte a needle, for loops over every needle; each
    // covers the needles of the packed line and holds codes 0 to 15 only.
    std::span<std::uint8_t> MutableCodes(Bed bed) { return CodesOf(bed); }

private:
    static constexpr std::uint8_t UncodedColour = 16;
    static constexpr std::uint8_t SpecialCode = 15;
    static constexpr std::uint8_t FrontBackingCode = 1;
    static constexpr std::uint8_t BackBackingCode = 2;

    static bool HoldsLoopOn(std::uint8_t action) {
        return action == 1 || action == 4 || action == 5 || action == 6;
    }

    // CodeBackings on one line, for the needles from, from + step, ...
    // below `last`: a needle not taken keeps its code, so that the loop
    // stores without a branch.
    template <typename Takes>
    void CodeLine(Bed bed, int from, int step, int last, Takes takes) {
        const std::span<const std::uint8_t> rowCopy = m_rowCopy;
        const std::span<const std::uint8_t> jacquard = m_jacquardRow;
        const std::span<std::uint8_t> codes = CodesOf(bed);
        const auto codeAll = [&](auto codeOf) {
            const auto codeAt = [&](int i) {
                const auto at = static_cast<std::size_t>(i);
                codes[at] = takes(i) ? codeOf(at) : codes[at];
            };
            // Every needle, the common case, in a loop of unit stride.
            if (step == 1) {
                for (int i = from; i < last; ++i) {
                    codeAt(i);
                }
                return;
            }
            for (int i = from; i < last; i += step) {
                codeAt(i);
            }
        };
        // Without colour 16 in the rows, every code is the line's own.
        if (m_holdsUncoded) {
            codeAll([&](std::size_t at) { return CodeFor(bed, jacquard[at], rowCopy[at]); });
        } else {
            const std::uint8_t own = CodeFor(bed, 0, 0);
            codeAll([own](std::size_t) { return own; });
        }
    }

    Bed PickLine(bool over100, std::uint8_t rowCopy) const {
        if (!over100) {
            return Bed::Back;
        }
        const tagCntColorAction& action = m_actions[rowCopy];
        return !HoldsLoopOn(action.frontAction) && HoldsLoopOn(action.backAction) ? Bed::Front
                                                                                  : Bed::Back;
    }

    // The backing code of a needle of these colours on the line picked for it.
    static std::uint8_t CodeFor(Bed bed, std::uint8_t jacquard, std::uint8_t rowCopy) {
        if (jacquard == UncodedColour || rowCopy == UncodedColour) {
            return SpecialCode;
        }
        return bed == Bed::Front ? FrontBackingCode : BackBackingCode;
    }
    std::uint8_t CodeOn(Bed bed, int needle) const {
        return CodeFor(bed, Jacquard(needle), RowCopy(needle));
    }

    std::span<const std::uint8_t> Codes(Bed bed) const {
        return bed == Bed::Front ? m_front : m_back;
    }
    std::vector<std::uint8_t>& CodesOf(Bed bed) { return bed == Bed::Front ? m_front : m_back; }

    const ColourActionTable& m_actions;
    std::span<const std::uint8_t> m_jacquardRow;
    std::span<const std::uint8_t> m_rowCopy;
    std::vector<std::uint8_t> m_front;
    std::vector<std::uint8_t> m_back;
    bool m_holdsUncoded = false;
};

}  // namespace pellok
