#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/JacquardBacking.h"
#include "cntcompiler/engine/JacquardFloatTucks.h"
#include "cntcompiler/engine/JacquardPass.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/YarnArrangement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Builds the front and back PAT line of a jacquard colour pass: the backing
// structures, the pass colour's face stitches, the float tucks, the filling
// of isolated holes and, for a pass that selects nothing, the BACKMODE
// backing; then writes both lines and places them with the pass's carriers.
// A pass of a row that repeats the row before takes the lines its slot kept,
// where they follow the rows and the pass alone.
//
// Front line codes: 1 knit, 4 and 11 the front's alternative actions, 15
// special; back line codes: 2 knit, 5 and 12 the back's alternative actions,
// 15 special.
namespace pellok {

class JacquardLineBuilder {
    using Bed = JacquardPassLines::Bed;

public:
    JacquardLineBuilder(CompileState& state, LineAssignment& assignment,
                        YarnArrangement& arrangement);

    // Placed, without writing a line, when both lines stay empty.
    ArrangeResult BuildJacquardLines(const JacquardPass& pass);

    // A mark, never 0, for the passes of a row whose rows were read anew.
    std::uint64_t NewRowMark() { return ++m_lastRowMark; }

private:
    // A pass's packed lines. They are kept for the later passes of its slot
    // that read the same rows where they follow the rows and the pass alone:
    // such a pass, in a row that repeats the row before, builds the same.
    struct PassLines {
        std::uint64_t rowMark = 0;  // 0 where they are not kept
        std::uint8_t colour = 0;
        int colours = 0;
        int order = 0;
        std::vector<std::uint8_t> sequence;
        bool empty = false;
        std::vector<std::uint8_t> front;
        std::vector<std::uint8_t> back;
        YarnArrangement::LinePairFacts facts;  // of front and back

        bool KeptFor(const JacquardPass& pass) const;
        void KeepFor(const JacquardPass& pass);
    };

    // The pass's lines: those kept of its slot, or built anew.
    const PassLines& LinesOf(const JacquardPass& pass);
    void Build(const JacquardPass& pass, PassLines& built);

    // The codes a colour of the pass knits at its needle; 0 sets no code.
    struct FaceCodes {
        std::uint8_t front = 0;
        std::uint8_t back = 0;
        std::uint8_t specialWhereFree = 0;  // the special code (15) on the back, where that is free
    };
    using FaceCodeTable = std::array<FaceCodes, 256>;
    static FaceCodeTable FaceCodesOf(const ColourActionTable& actions);

    void CodeFaceStitches(const JacquardPass& pass, JacquardPassLines& lines) const;
    // Puts a colour's face codes on a needle it knits.
    static void CodeFace(const FaceCodes& codes, std::size_t needle, std::span<std::uint8_t> front,
                         std::span<std::uint8_t> back);
    static void CodeSoleFace(const FaceCodes& codes, std::span<const std::uint8_t> knitting,
                             std::span<std::uint8_t> front, std::span<std::uint8_t> back);
    bool FillsIsolatedHoles(const JacquardPass& pass) const;
    void FillIsolatedHoles(const JacquardPass& pass, JacquardPassLines& lines) const;
    static void FillHoleAt(int needle, const JacquardPass& pass, JacquardPassLines& lines);
    static std::optional<Bed> SoleFace(const JacquardPass& pass);
    static void FillHolesBehind(Bed face, const JacquardPass& pass, JacquardPassLines& lines);
    void FillEmptyPass(const JacquardPass& pass, JacquardPassLines& lines) const;

    CompileState& m_state;
    LineAssignment& m_assignment;
    YarnArrangement& m_arrangement;
    JacquardBacking m_backing;
    JacquardFloatTucks m_floatTucks;
    FaceCodeTable m_faceCodes;  // by colour; the colour actions stay for the whole compile
    JacquardPassLines m_lines;  // the lines of the pass being built
    std::vector<PassLines> m_kept;  // by slot
    std::uint64_t m_lastRowMark = 0;
};

}  // namespace pellok
