#pragma once

#include "cntcompiler/engine/AppendBeside.h"
#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/engine/ColourActionQueries.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/FirstNeedleMemo.h"
#include "cntcompiler/engine/PatLineList.h"
#include "cntcompiler/engine/RowRequestChecks.h"

#include <cstdint>
#include <span>
#include <vector>

// Writes the builders' PAT lines and gives each code of a line to a half of
// a knitting system of the pending pass. When no system can take a code the
// pending pass is written as a page and the code starts the next one.
//
// Line kinds are those of `linekind`; the kind decides the half a code goes
// to from the colour at the code's leftmost needle. Row colours hold one
// colour per needle; a needle beyond them counts as colour 0.
namespace pellok {

enum class AssignResult {
    NothingAssigned,  // no code of the line had a half
    Assigned,
    PageWriteFailed,  // the compile must stop
};

class LineAssignment {
public:
    LineAssignment(CompileState& state, const ColourActionQueries& colours, PatLineList& lines,
                   const RowRequestChecks& checks, CntPageWriter& writer);

    static std::size_t PackedBytes(int width);
    // Stores the low 4 bits of `code` for the needle; the needle's neighbour
    // in the byte keeps its code. A needle outside the line changes nothing.
    static void SetNibble(std::span<std::uint8_t> line, int needle, std::uint8_t code) {
        if (needle < 0 || static_cast<std::size_t>(needle / 2) >= line.size()) {
            return;
        }
        auto& byte = line[static_cast<std::size_t>(needle / 2)];
        const auto low = static_cast<std::uint8_t>(code & 0x0F);
        byte = needle % 2 == 0 ? static_cast<std::uint8_t>((low << 4) | (byte & 0x0F))
                               : static_cast<std::uint8_t>((byte & 0xF0) | low);
    }
    static bool IsAllZero(std::span<const std::uint8_t> bytes, int count);
    // Packs codes 0 to 15, one a byte, two a byte into `line`: the codes of
    // needles 2k and 2k + 1 into byte k, for every byte of the line.
    // `codes` holds two for each byte.
    static void PackCodes(std::span<const std::uint8_t> codes, std::span<std::uint8_t> line);
    // Whether a needle below `width` carries a code other than 0.
    static bool HoldsCode(std::span<const std::uint8_t> line, int width);
    // The line's packed bytes for `width` needles, the unused nibble cleared.
    static std::vector<std::uint8_t> Packed(std::span<const std::uint8_t> line, int width);
    // Whether two neighbouring needles of the line both carry a code.
    static bool Touches(std::span<const std::uint8_t> line, int width);

    // The needle offset of a racked colour: (16 - rackCode) / 2, negative
    // for side 'L'; 0 unless its rackKind is 1 or 2.
    int GetRackOffset(int colour) const;

    // Adds the first PackedBytes(width) bytes of `line` to the PAT-line list,
    // which keeps them for the PAT file as well. Answers the line's number (the
    // PAT line count), or 0 when the line is too short, there is no PAT file
    // or the file refused bytes bound for it.
    //
    // Lines go out a mebibyte at a time, on a thread of their own: writing
    // each on its own cost a call into the system every few lines, and the
    // system's copy of a jacquard's lines took a good part of its compile.
    // Until WriteStoredLines() the PAT file is not to be used otherwise.
    int StoreLine(std::span<const std::uint8_t> line, int width);
    // Writes the stored lines that are not on the PAT file yet and waits for
    // them; false when the file refused any stored line.
    bool WriteStoredLines();

    // The emit step of every builder: a line holding a code is stored and
    // assigned, whole when `oneByOne` is 0, else split. An empty line is
    // skipped. False when a file refused bytes; the compile then stops.
    bool EmitLine(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                  std::span<const std::uint8_t> line, int oneByOne);

    // Gives every distinct code of the line to a system half. `hint` names
    // the system of the previous assignment (0 for a fresh one) and holds
    // the system of the last assigned code afterwards.
    AssignResult AssignLineToSystems(int lineKind, std::span<const std::uint8_t> rowColours,
                                     int width, std::span<const std::uint8_t> line, int lineNumber,
                                     int& hint);

    // The assignment of a row knitted one by one: a line whose selected
    // needles touch is given to the systems as two selections. False only
    // when a page write failed.
    bool AssignSplitLine(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                         std::span<const std::uint8_t> line, int lineNumber, int oneByOne);

    // The page a line would be placed on: the current page, or the next one
    // when no system of the pending pass would take it. Changes nothing.
    int PredictPage(int lineNumber, int hint) const;

private:
    using Selection = std::vector<std::uint8_t>;

    enum class Half { None, Front, Back };

    Half HalfFor(int lineKind, int colour, std::uint8_t code) const;
    bool SystemTakes(int system, int lineKind, Half half, int width, int lineNumber,
                     int hint) const;
    void Record(int system, int lineKind, Half half, std::uint8_t code, int lineNumber);
    bool KnitsOnBothBeds(int system) const;
    bool WouldTake(int system, int lineNumber) const;

    // The two selections of a touching line.
    bool AssignAlternateNeedles(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                                const Selection& line, int lineNumber, int oneByOne);
    bool AssignByColourGroups(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                              const Selection& line, int lineNumber, int oneByOne);
    Selection GroupSelection(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                             const Selection& line) const;
    // Assigns the first selection, moves the hint on and, when the
    // arrangement flag holds the pass to system 1, closes the page.
    bool AssignFirstSelection(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                              const Selection& first, int lineNumber, int& hint,
                              bool hintSkipsSystemOne);
    bool AssignIfAnyCode(int lineKind, std::span<const std::uint8_t> rowColours, int width,
                         const Selection& selection, int lineNumber, int& hint);

    CompileState& m_state;
    const ColourActionQueries& m_colours;
    PatLineList& m_lines;
    const RowRequestChecks& m_checks;
    CntPageWriter& m_writer;
    AppendBeside m_writes;  // of the stored lines to the PAT file
    FirstNeedleMemo m_firstNeedles;
};

}  // namespace pellok
