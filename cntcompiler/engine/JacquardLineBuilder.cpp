#include "cntcompiler/engine/JacquardLineBuilder.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/PatternColours.h"

#include <algorithm>
#include <optional>

namespace pellok {
namespace {

using Bed = JacquardPassLines::Bed;
using needlerow::At;

constexpr std::uint8_t SpecialCode = 15;

bool IsMirrored(int kind) {
    return kind > 100;
}

}  // namespace

JacquardLineBuilder::JacquardLineBuilder(CompileState& state, LineAssignment& assignment,
                                         YarnArrangement& arrangement)
    : m_state(state),
      m_assignment(assignment),
      m_arrangement(arrangement),
      m_backing(state.settings, state.colourActions),
      m_floatTucks(state.settings, state.colourActions),
      m_faceCodes(FaceCodesOf(state.colourActions)),
      m_lines(state.colourActions) {}

ArrangeResult JacquardLineBuilder::BuildJacquardLines(const JacquardPass& pass) {
    const PassLines& lines = LinesOf(pass);
    if (lines.empty) {
        return ArrangeResult::Placed;
    }
    const int front = m_assignment.StoreLine(lines.front, pass.width);
    if (front == 0 || m_assignment.StoreLine(lines.back, pass.width) == 0) {
        return ArrangeResult::PageWriteFailed;
    }
    return m_arrangement.ArrangeLinePair(pass.system, pass.carriers, lines.facts, front);
}

const JacquardLineBuilder::PassLines& JacquardLineBuilder::LinesOf(const JacquardPass& pass) {
    const auto slot = static_cast<std::size_t>(std::max(pass.slot, 0));
    if (m_kept.size() <= slot) {
        m_kept.resize(slot + 1);
    }
    PassLines& lines = m_kept[slot];
    if (!lines.KeptFor(pass)) {
        Build(pass, lines);
    }
    return lines;
}

void JacquardLineBuilder::Build(const JacquardPass& pass, PassLines& built) {
    built.rowMark = 0;
    JacquardPassLines& lines = m_lines;
    lines.Load(pass);
    const BackingPhase phase = m_backing.SelectBackings(pass, lines);
    CodeFaceStitches(pass, lines);
    const bool tucked = m_floatTucks.Applies(pass, lines);
    if (tucked) {
        m_floatTucks.Insert(pass, lines, phase.repeat);
    }
    FillIsolatedHoles(pass, lines);
    FillEmptyPass(pass, lines);
    built.empty = lines.IsEmpty();
    if (!built.empty) {
        lines.PackLine(Bed::Front, built.front);
        lines.PackLine(Bed::Back, built.back);
        built.facts = YarnArrangement::FactsOf(built.front, built.back, pass.width);
    }
    // Float tucks follow the row's repeat count, and isolated holes mark
    // needles for the passes after them.
    const bool followsRows =
        !tucked && !FillsIsolatedHoles(pass) && m_backing.FollowsRowAlone(pass.heldKinds);
    if (followsRows) {
        built.KeepFor(pass);
    }
}

bool JacquardLineBuilder::PassLines::KeptFor(const JacquardPass& pass) const {
    return rowMark != 0 && rowMark == pass.rowMark && colour == pass.colour &&
           colours == pass.colours && order == At(pass.colourOrder, pass.colour) &&
           std::ranges::equal(sequence, pass.sequence);
}

void JacquardLineBuilder::PassLines::KeepFor(const JacquardPass& pass) {
    colour = pass.colour;
    colours = pass.colours;
    order = At(pass.colourOrder, pass.colour);
    sequence.assign(pass.sequence.begin(), pass.sequence.end());
    rowMark = pass.rowMark;  // last, so that lines kept part way are never taken
}

void JacquardLineBuilder::CodeFaceStitches(const JacquardPass& pass,
                                           JacquardPassLines& lines) const {
    const std::span<const std::uint8_t> passKnit = pass.passKnit;
    const std::span<const std::uint8_t> jacquard = lines.JacquardRow();
    const std::span<std::uint8_t> front = lines.MutableCodes(Bed::Front);
    const std::span<std::uint8_t> back = lines.MutableCodes(Bed::Back);
    // The code rows cover every needle of the pass.
    const std::size_t needles = std::min(needlerow::Needles(pass.width), back.size());
    const std::size_t knitted = std::min(needles, passKnit.size());
    const std::span<const std::uint8_t> knitting = passKnit.first(knitted);
    if (const std::uint8_t sole = pass.SoleKnitColour(knitting); sole != 0) {
        // One colour knits the whole pass, as in most rows.
        CodeSoleFace(m_faceCodes[sole], knitting, front, back);
    } else {
        for (std::size_t i = 0; i < knitted; ++i) {
            if (knitting[i] != 0) {
                CodeFace(m_faceCodes[knitting[i]], i, front, back);
            }
        }
    }
    if (!lines.HoldsUncoded()) {
        return;
    }
    const std::span<const std::uint8_t> inJacquard =
        jacquard.first(std::min(needles, jacquard.size()));
    for (std::size_t i = 0; i < inJacquard.size(); ++i) {
        const bool uncoded = needlerow::AllHold(inJacquard[i] == UncodedColour, back[i] == 0);
        back[i] = uncoded ? SpecialCode : back[i];
    }
}

void JacquardLineBuilder::CodeFace(const FaceCodes& codes, std::size_t needle,
                                   std::span<std::uint8_t> front, std::span<std::uint8_t> back) {
    if (codes.front != 0) {
        front[needle] = codes.front;
    }
    if (codes.back != 0) {
        back[needle] = codes.back;
    } else if (codes.specialWhereFree != 0 && back[needle] == 0) {
        back[needle] = SpecialCode;
    }
}

// CodeFace for every needle that `knitting` holds a colour at: each bed's
// loop runs only when the colour codes on it, and stores without a branch.
void JacquardLineBuilder::CodeSoleFace(const FaceCodes& codes,
                                       std::span<const std::uint8_t> knitting,
                                       std::span<std::uint8_t> front,
                                       std::span<std::uint8_t> back) {
    if (const std::uint8_t code = codes.front; code != 0) {
        for (std::size_t i = 0; i < knitting.size(); ++i) {
            front[i] = knitting[i] != 0 ? code : front[i];
        }
    }
    if (const std::uint8_t code = codes.back; code != 0) {
        for (std::size_t i = 0; i < knitting.size(); ++i) {
            back[i] = knitting[i] != 0 ? code : back[i];
        }
    } else if (codes.specialWhereFree != 0) {
        for (std::size_t i = 0; i < knitting.size(); ++i) {
            const bool special = needlerow::AllHold(knitting[i] != 0, back[i] == 0);
            back[i] = special ? SpecialCode : back[i];
        }
    }
}

// Knit (1) and the alternative actions 4 and 5 make face stitches: 1, 4 and
// 11 on the front line, 2, 5 and 12 on the back. Uncoded knitting (colour 16
// knitting on the front) takes the special code on the back where that is free.
JacquardLineBuilder::FaceCodeTable JacquardLineBuilder::FaceCodesOf(
    const ColourActionTable& actions) {
    const auto makesStitch = [](std::uint8_t action) {
        return action == 1 || action == 4 || action == 5;
    };
    FaceCodeTable table{};
    for (std::size_t colour = 1; colour < table.size(); ++colour) {
        const tagCntColorAction& action = actions[colour];
        FaceCodes& codes = table[colour];
        const bool special = action.frontAction == 1 && colour == UncodedColour;
        codes.specialWhereFree = special ? SpecialCode : 0;
        if (!special && makesStitch(action.frontAction)) {
            codes.front = action.frontAction == 5 ? 11 : action.frontAction;
        }
        if (makesStitch(action.backAction)) {
            codes.back =
                static_cast<std::uint8_t>(action.backAction == 5 ? 12 : action.backAction + 1);
        }
    }
    return table;
}

bool JacquardLineBuilder::FillsIsolatedHoles(const JacquardPass& pass) const {
    const CompileSettings& settings = m_state.settings;
    return (pass.subKind == 7 || pass.subKind == 107) && !settings.oneByOneConversion &&
           !settings.newBackground;
}

// A needle that no line selects between two needles whose knitting would
// leave it a hole is knitted on the backing line. Its backing code is that
// line's own knit code, 1 on the front and 2 on the back.
void JacquardLineBuilder::FillIsolatedHoles(const JacquardPass& pass,
                                            JacquardPassLines& lines) const {
    if (!FillsIsolatedHoles(pass)) {
        return;
    }
    if (const std::optional<Bed> face = SoleFace(pass); face) {
        FillHolesBehind(*face, pass, lines);
        return;
    }
    for (int i = 0; i < pass.width; ++i) {
        FillHoleAt(i, pass, lines);
    }
}

void JacquardLineBuilder::FillHoleAt(int i, const JacquardPass& pass, JacquardPassLines& lines) {
    const auto inJacquard = [&](int n) { return lines.RowCopy(n) != 0 && lines.Jacquard(n) != 0; };
    const int kind = At(pass.backingKinds, i) != 0 ? At(pass.backingKinds, i) : pass.subKind;
    const Bed face = IsMirrored(kind) ? Bed::Back : Bed::Front;
    const Bed backing = IsMirrored(kind) ? Bed::Front : Bed::Back;
    const auto encloses = [&](int neighbour) {
        if (neighbour < 0 || neighbour >= pass.width || !inJacquard(neighbour)) {
            return true;
        }
        const std::uint8_t code = lines.Get(face, neighbour);
        return code != 0 && code != SpecialCode;
    };
    const bool open = lines.Get(face, i) == 0 && lines.Get(backing, i) == 0;
    if (!inJacquard(i) || !open || At(pass.marks, i) != 0 || !encloses(i - 1) || !encloses(i + 1)) {
        return;
    }
    lines.Set(backing, i, backing == Bed::Front ? 1 : 2);
    if (static_cast<std::size_t>(i) < pass.marks.size()) {
        pass.marks[static_cast<std::size_t>(i)] = 1;
    }
}

// The face line of every needle, when their kinds (the sub-kind where a
// needle has none) are all plain or all mirrored.
std::optional<JacquardLineBuilder::Bed> JacquardLineBuilder::SoleFace(const JacquardPass& pass) {
    const bool mirrored = IsMirrored(pass.subKind);
    const std::span<const std::uint8_t> kinds =
        pass.backingKinds.first(std::min(needlerow::Needles(pass.width), pass.backingKinds.size()));
    unsigned others = 0;
    for (const std::uint8_t kind : kinds) {
        others |=
            static_cast<unsigned>(needlerow::AllHold(kind != 0, IsMirrored(kind) != mirrored));
    }
    if (others != 0) {
        return std::nullopt;
    }
    return mirrored ? Bed::Back : Bed::Front;
}

// FillHoleAt for every needle, all with the face line `face`: a needle
// fills the other line only and reads its neighbours on the face line, so
// that the needles inside every row are told in a loop without a branch.
void JacquardLineBuilder::FillHolesBehind(Bed face, const JacquardPass& pass,
                                          JacquardPassLines& lines) {
    if (pass.width <= 0) {
        return;
    }
    const Bed backing = face == Bed::Front ? Bed::Back : Bed::Front;
    const std::uint8_t code = backing == Bed::Front ? 1 : 2;
    const std::span<const std::uint8_t> faceCodes = lines.MutableCodes(face);
    const std::span<std::uint8_t> backingCodes = lines.MutableCodes(backing);
    const std::span<const std::uint8_t> rowCopy = lines.RowCopies();
    const std::span<const std::uint8_t> jacquard = lines.JacquardRow();
    const std::span<std::uint8_t> marks = pass.marks;
    // The needles whose neighbours are inside every row and line.
    const std::size_t inner =
        std::min({needlerow::Needles(pass.width), rowCopy.size(), jacquard.size(), marks.size() + 1,
                  faceCodes.size(), backingCodes.size()});
    const auto encloses = [&](std::size_t n) {
        const bool inJacquard = needlerow::AllHold(rowCopy[n] != 0, jacquard[n] != 0);
        const bool coded = needlerow::AllHold(faceCodes[n] != 0, faceCodes[n] != SpecialCode);
        return (static_cast<unsigned>(!inJacquard) | static_cast<unsigned>(coded)) != 0;
    };
    for (std::size_t i = 1; i + 1 < inner; ++i) {
        const bool fills = needlerow::AllHold(rowCopy[i] != 0, jacquard[i] != 0, faceCodes[i] == 0,
                                              backingCodes[i] == 0, marks[i] == 0, encloses(i - 1),
                                              encloses(i + 1));
        // A needle that fills holds no code and no mark yet.
        backingCodes[i] |= fills ? code : std::uint8_t{0};
        marks[i] |= static_cast<std::uint8_t>(fills);
    }
    FillHoleAt(0, pass, lines);
    for (int i = static_cast<int>(std::max(inner, std::size_t{2})) - 1; i < pass.width; ++i) {
        FillHoleAt(i, pass, lines);
    }
}

// BACKMODE 1 backs every jacquard needle of a pass that selects nothing,
// 2 and 3 every other unit from the first or the second needle.
void JacquardLineBuilder::FillEmptyPass(const JacquardPass& pass, JacquardPassLines& lines) const {
    const int mode = m_state.settings.backMode;
    if (!lines.IsEmpty() || pass.subKind == 1 || pass.subKind == 101 || mode < 1 || mode > 3) {
        return;
    }
    const int unit = m_state.settings.oneByOneConversion ? 2 : 1;
    const int first = mode == 3 ? 1 : 0;
    const int step = mode == 1 ? 1 : 2 * unit;
    for (int i = first; i < pass.width; i += step) {
        if (lines.RowCopy(i) != 0 && lines.Jacquard(i) != 0) {
            lines.Set(Bed::Back, i, 2);
        }
    }
}

}  // namespace pellok
