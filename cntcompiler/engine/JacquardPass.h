#pragma once

#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatLineList.h"
#include "cntcompiler/routine/PackedBitmap.h"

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
    std::span<const std::uint8_t> sequence;      // the row's colours in pass order
    std::span<const std::uint8_t> passKnit;  // the row colour where the pass colour knits, else 0
    std::span<std::uint8_t> marks;           // shared by every pass of the row
    int width = 0;
    std::span<const std::uint8_t> colourOrder;  // the order position of each jacquard colour
};

// The front and back line of a pass, over the pass's row copy: its row
// colours, with colour 254 where a needle of the jacquard has none.
class JacquardPassLines {
public:
    enum class Bed { Front, Back };

    JacquardPassLines(const JacquardPass& pass, const ColourActionTable& actions);

    // Asked for every needle of every pass: inline.
    std::uint8_t Get(Bed bed, int needle) const {
        return PatLineList::GetNibble(Line(bed), needle);
    }
    void Set(Bed bed, int needle, std::uint8_t code) {
        LineAssignment::SetNibble(LineOf(bed), needle, code);
    }
    bool HoldsCode(Bed bed) const { return needlerow::AnyNonZero(Line(bed)); }
    bool IsEmpty() const { return !HoldsCode(Bed::Front) && !HoldsCode(Bed::Back); }
    std::span<const std::uint8_t> Line(Bed bed) const {
        return bed == Bed::Front ? m_front : m_back;
    }

    std::uint8_t RowCopy(int needle) const { return needlerow::At(m_rowCopy, needle); }
    std::uint8_t Jacquard(int needle) const { return needlerow::At(m_jacquardRow, needle); }

    // The line that takes a needle's backing code: the front line only for
    // a mirrored kind (`over100`) on a needle whose row copy colour acts on
    // the back bed and not on the front.
    Bed PickJacquardLine(bool over100, int needle) const {
        if (!over100) {
            return Bed::Back;
        }
        const tagCntColorAction& action = m_actions[RowCopy(needle)];
        return !HoldsLoopOn(action.frontAction) && HoldsLoopOn(action.backAction) ? Bed::Front
                                                                                  : Bed::Back;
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

private:
    static constexpr std::uint8_t UncodedColour = 16;
    static constexpr std::uint8_t SpecialCode = 15;
    static constexpr std::uint8_t FrontBackingCode = 1;
    static constexpr std::uint8_t BackBackingCode = 2;

    static bool HoldsLoopOn(std::uint8_t action) {
        return action == 1 || action == 4 || action == 5 || action == 6;
    }

    // The backing code of the needle on the line picked for it.
    std::uint8_t CodeOn(Bed bed, int needle) const {
        if (Jacquard(needle) == UncodedColour || RowCopy(needle) == UncodedColour) {
            return SpecialCode;
        }
        return bed == Bed::Front ? FrontBackingCode : BackBackingCode;
    }

    std::vector<std::uint8_t>& LineOf(Bed bed) { return bed == Bed::Front ? m_front : m_back; }

    const ColourActionTable& m_actions;
    std::span<const std::uint8_t> m_jacquardRow;
    std::vector<std::uint8_t> m_rowCopy;
    std::vector<std::uint8_t> m_front;
    std::vector<std::uint8_t> m_back;
};

}  // namespace pellok
