#pragma once

#include "cntcompiler/routine/IntarsiaAreaRows.h"
#include "cntcompiler/routine/IntarsiaBlockRows.h"
#include "cntcompiler/routine/IntarsiaListRows.h"
#include "cntcompiler/routine/VNeckRows.h"
#include "cntcompiler/routine/VNeckStopRows.h"

// The intarsia and V-neck rows, in which the intarsia view names the
// carrier of every needle: each kind goes to its own builder.
namespace pellok {

class IntarsiaRows {
public:
    IntarsiaRows(CCntEngine& engine, const JacquardInputs& inputs, const ProgramMessages& messages,
                 const WriteFailures& failures);
    IntarsiaRows(const IntarsiaRows&) = delete;
    IntarsiaRows& operator=(const IntarsiaRows&) = delete;

    static bool IsIntarsia(int knitMode) {
        return knitMode == 81 || knitMode == 181 || knitMode == 182 || knitMode == 91 ||
               knitMode == 191;
    }

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const IntarsiaSubRow& subRow);

private:
    // Kept from row to row while a page holds the positions of several rows.
    intarsia::PositionList m_positions;
    IntarsiaAreaRows m_areas;
    IntarsiaBlockRows m_blocks;
    IntarsiaListRows m_lists;
    VNeckRows m_vneck;
    VNeckStopRows m_vneckStops;
};

}  // namespace pellok
