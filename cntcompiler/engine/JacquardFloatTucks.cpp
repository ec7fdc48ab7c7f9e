/*
 * Writes tuck codes into the long gaps that a pass's coded lines leave. JacquardLineBuilder::Build
 * calls Insert only when Applies agrees, and after the backings and face stitches are coded,
 * because the gaps are read off those codes. Insert cuts the row into stretches, InsertFloatTucks
 * picks the needles in each, and SetFloatTuck chooses bed, code and mark from the needle's colour
 * and TUCKMODE. Results go into the lines and the pass's marks; the object itself keeps nothing
 * between passes.
 */
#include "cntcompiler/engine/JacquardFloatTucks.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatternColours.h"

#include <array>
#include <cstdint>

namespace pellok {
namespace {

using Bed = JacquardPassLines::Bed;
using needlerow::At;
using needlerow::Wrap;

constexpr std::uint8_t FrontDrop = 15;  // marks for the mark pass: colours 15 and 17
constexpr std::uint8_t BackDrop = 17;

// The tuck of one needle: its line, its code, and its mark (0 none).
struct Tuck {
    // The empty entries of both tables and TuckFor's fallback take these defaults, so a change
    // here changes those modes too.
    Bed bed = Bed::Front;
    std::uint8_t code = 4;
    std::uint8_t mark = 0;
};

// By TUCKMODE 0 to 7; any other mode tucks on the front (code 4).
using TuckTable = std::array<Tuck, 8>;

// Needles whose colour leaves its loop on the back bed.
constexpr TuckTable BackLoopTucks{{
    {},
    {Bed::Back, 5, 0},
    {Bed::Front, 4, FrontDrop},
    {Bed::Back, 5, 0},
    {Bed::Front, 1, 0},
    {Bed::Back, 2, 0},
    {Bed::Front, 1, FrontDrop},
    {Bed::Back, 2, 0},
}};

// Bed and code match BackLoopTucks in every mode. Only the marks differ: there the front tucks of
// modes 2 and 6 carry one, here the back tucks of modes 3 and 7.
constexpr TuckTable OtherTucks{{
    {},
    {Bed::Back, 5, 0},
    {},
    {Bed::Back, 5, BackDrop},
    {Bed::Front, 1, 0},
    {Bed::Back, 2, 0},
    {Bed::Front, 1, 0},
    {Bed::Back, 2, BackDrop},
}};

bool LeavesLoopOnBack(std::uint8_t passGroup) {
    return passGroup == 2 || passGroup == 5 || passGroup == 7 || passGroup == 9;
}

Tuck TuckFor(const TuckTable& table, int mode) {
    return mode >= 0 && mode < static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(mode)]
               : Tuck{};
}

}  // namespace

JacquardFloatTucks::JacquardFloatTucks(const CompileSettings& settings,
                                       const ColourActionTable& actions)
    : m_settings(settings), m_actions(actions) {}

// A distance or interval below 1 would never step on: no tucks.
bool JacquardFloatTucks::Applies(const JacquardPass& pass, const JacquardPassLines& lines) const {
    const int distance = m_settings.tuckDistance;
    const int interval = m_settings.tuckInterval;
    return (pass.subKind == 1 || pass.subKind == 101) && distance > 0 && interval > 0 &&
           interval <= distance && !lines.IsEmpty();
}

void JacquardFloatTucks::Insert(const JacquardPass& pass, JacquardPassLines& lines,
                                int repeat) const {
    // One line decides what counts as a float: once the front holds any code, a needle coded only
    // on the back still belongs to a stretch.
    const Bed test = lines.HoldsCode(Bed::Front) ? Bed::Front : Bed::Back;
    int first = -1;
    int end = 0;
    for (int i = 0; i < pass.width; ++i) {
        if (InArea(pass, i)) {
            first = first < 0 ? i : first;
            end = i + 1;
        }
    }
    if (first < 0) {
        return;
    }
    for (int i = first; i < end;) {
        if (!InArea(pass, i) || lines.Get(test, i) != 0) {
            ++i;
            continue;
        }
        int stretchEnd = i + 1;
        // Needles outside the area do not end a stretch and count towards its length; tuckGroup
        // then drops a group that would start on one.
        while (stretchEnd < end && lines.Get(test, stretchEnd) == 0) {
            ++stretchEnd;
        }
        InsertFloatTucks(pass, lines, i, stretchEnd, repeat, first);
        i = stretchEnd;
    }
}

void JacquardFloatTucks::InsertFloatTucks(const JacquardPass& pass, JacquardPassLines& lines,
                                          int first, int end, int repeat, int firstNeedle) const {
    const int unit = m_settings.oneByOneConversion ? 2 : 1;
    const std::int64_t longDistance = std::int64_t{m_settings.tuckDistance} * unit;
    if (end - first < longDistance || first < 0) {
        return;
    }
    // Applies() keeps the interval within the distance, and so within the stretch.
    const int distance = static_cast<int>(longDistance);
    const int interval = m_settings.tuckInterval * unit;
    const auto tuckGroup = [&](int start) {
        if (!InArea(pass, start)) {
            return;
        }
        for (int k = 0; k < m_settings.tuckNumber; ++k) {
            const int needle = start + k * unit;
            // A group stops short of the next group's start: with interval 3, unit 1 and
            // TUCKNUMBER 5 it tucks three needles.
            if (needle >= end || k * unit >= interval) {
                break;
            }
            SetFloatTuck(pass, lines, needle);
        }
    };
    if (!m_settings.tuckPosition) {
        // On the interval's grid from the area's first needle, moved on by the repeats.
        int start = Wrap(firstNeedle + interval - unit + repeat * unit, interval);
        if (start < first) {
            // Rounds up to the first grid needle inside the stretch: start 2, interval 4 and first
            // 11 give 14.
            start += (first - start + interval - 1) / interval * interval;
        }
        for (; start < end; start += interval) {
            tuckGroup(start);
        }
        return;
    }
    // Centred: what is left over after whole distances, split on both sides.
    const int length = end - first;
    // For length 10 and distance 4 one whole distance comes off, 6 remain, and the offset is 3.
    int offset = (length - (length - (distance - 1)) / distance * distance + 1) / 2;
    // An even offset keeps the tucks on the same alternate needles as the stretch's first.
    if (unit == 2 && offset % 2 != 0) {
        --offset;
    }
    for (int start = first + offset; start < end; start += interval) {
        tuckGroup(start);
    }
}

void JacquardFloatTucks::SetFloatTuck(const JacquardPass& pass, JacquardPassLines& lines,
                                      int needle) const {
    const std::uint8_t colour = At(pass.rowColours, needle);
    const bool backLoop = LeavesLoopOnBack(m_actions[colour].passGroup);
    if (!backLoop && colour == UncodedColour) {
        return;
    }
    const Tuck tuck = TuckFor(backLoop ? BackLoopTucks : OtherTucks, m_settings.tuckMode);
    // The tuck's bed may not be the line Insert tested, so a code can already stand here; it
    // stays, and no mark is set.
    if (lines.Get(tuck.bed, needle) != 0) {
        return;
    }
    lines.Set(tuck.bed, needle, tuck.code);
    if (tuck.mark != 0 && static_cast<std::size_t>(needle) < pass.marks.size()) {
        pass.marks[static_cast<std::size_t>(needle)] = tuck.mark;
    }
}

bool JacquardFloatTucks::InArea(const JacquardPass& pass, int needle) {
    return At(pass.rowColours, needle) != 0 && At(pass.jacquardRow, needle) != 0;
}

}  // namespace pellok
