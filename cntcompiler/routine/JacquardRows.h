#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/JacquardCarrierRecord.h"
#include "cntcompiler/routine/JacquardRotation.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "cntcompiler/routine/RepeatedRowInputs.h"
#include "cntcompiler/routine/WriteFailures.h"

#include <cstdint>
#include <span>
#include <vector>

// The jacquard rows (knit modes 21, 31, 41, 51 and 61: mode / 10 colours of
// 2 to 6): the pass of the colours with a coded bed, one pass for each
// colour with the carrier entry its slot names, the backing passes of the
// carrier record's backing entries, the pass of the needles the colour
// passes marked, and the row's transfers and moves. The connecting pass
// towards the next row is the row loop's.
namespace pellok {

// The side files the jacquard rows read besides the pattern and options.
struct JacquardInputs {
    const PackedBitmap* intarsia = nullptr;     // the jacquard colour of each needle
    const PackedBitmap* jacquard = nullptr;     // each needle's backing kind, when present
    const PackedBitmap* userBacking = nullptr;  // the .1X1 side file, when present
    std::span<const std::uint8_t> carrierFile;  // the .YSY file: sides, then carrier records
};

// One sub-row of a jacquard knit mode.
struct JacquardSubRow {
    int row = 0;
    int kind = 0;      // 21 to 61
    int modifier = 0;  // the sub-kind, option column 55
    int moveClear = 0;
    int oneByOne = 0;
    std::span<std::uint8_t> colours;              // the sub-row's colours; moves may be cleared
    std::span<const std::uint8_t> unsubstituted;  // before the colour substitution
};

class JacquardRows {
public:
    // The inputs' bitmaps and file outlive the rows.
    JacquardRows(CCntEngine& engine, const JacquardInputs& inputs, const ProgramMessages& messages,
                 const WriteFailures& failures);

    static bool IsJacquard(int knitMode);

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const JacquardSubRow& subRow);

    // The colours of a backing pass over the jacquard needles of
    // `intarsiaRow` (neither 0 nor 16) for back mode `mode` (option column
    // 104): 2 tucks both beds (colour 14), 3 and 4 tuck on alternate
    // jacquard needles, 3 on the front (4) and 4 on the back (5), 5 and 6
    // tuck every needle on one bed, any other mode alternates front and back
    // tucks by needle. `parity` (0 or 1) shifts the alternation.
    static std::vector<std::uint8_t> BackingRow(std::span<const std::uint8_t> intarsiaRow, int mode,
                                                int parity);

private:
    using Row = std::vector<std::uint8_t>;

    bool StartRow(const JacquardSubRow& subRow, int colours);
    void ReadJacquardRows(const JacquardSubRow& subRow);
    bool KnitPasses(const JacquardSubRow& subRow, int colours);
    bool BackingPasses(const JacquardSubRow& subRow, const JacquardCarrierEntry& entry, int mode);
    bool ColourPass(const JacquardSubRow& subRow, const JacquardCarrierEntry& entry, int slot,
                    int colours);
    bool MarkPass(const JacquardSubRow& subRow);
    bool RecordFault(int row, JacquardCarrierRecord::Fault fault, int record) const;
    bool YarnError(int row) const;

    CCntEngine& m_engine;
    CompileState& m_state;
    JacquardInputs m_inputs;
    const ProgramMessages& m_messages;
    const WriteFailures& m_failures;
    JacquardRotation m_rotation;
    RepeatedRowInputs m_readFrom;  // what the work rows below were read from
    std::uint64_t m_rowMark = 0;   // of the passes that read them

    Row m_saved;
    Row m_intarsiaRow;
    JacquardRowCopy m_rowCopy;
    Row m_knitColours;
    std::uint8_t m_rowKnitColour = 0;  // the one colour of m_knitColours, 0 if several
    Row m_backingKinds;
    BackingKindSet m_heldKinds;
    Row m_passKnit;
    Row m_marks;
};

}  // namespace pellok
