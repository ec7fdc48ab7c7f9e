#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/KnitActInfo2.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "compiler/convert/stoll/StollCarrierTable.h"
#include "compiler/convert/stoll/StollRowLists.h"
#include "compiler/convert/stoll/StollStatus.h"
#include "compiler/convert/stoll/YarnGroups.h"
#include "platform/support/Export.h"

#include <QChar>

#include <cstdint>

// Filling one knitting system of a page from what the row's statements
// queued: the next knit-row item gives its actions, selections, densities
// and pattern line, read at the jacquard line that "JA1" points to; the
// next yarn group gives the carriers that knit, each from the first to the
// last needle of its jacquard symbol's run in that line.
namespace compile::stoll {

class VEK_EXPORT KnitRowApplication {
public:
    KnitRowApplication(StollRowLists& rows, StollCarrierTable& carriers,
                       SintralVariables& variables, const StollJacquardFile& jacquard,
                       const StollDiagnostics& diagnostics);

    // Takes at most one knit-row item, one bracket text and one yarn group.
    // A carrier walks its run upwards on a row to the right, downwards on
    // one to the left. Throws when the page has no room for a carrier's
    // needle positions.
    void ApplyKnitRow(tagCntDataPage2& page, int system, bool rightward);

private:
    void ApplyKnitAct(tagCntDataPage2& page, int system, const tagKnitActInfo2& act,
                      int jacquardLine);
    void ApplyYarnGroup(tagCntDataPage2& page, int system, const tagUseYarnInfo& yarns,
                        int jacquardLine, bool rightward);
    // The needle positions of carrier `number`'s run; none, said on the
    // diagnostic output, when the line has no run of its symbol.
    void AddCarrierTicks(tagCntDataPage2& page, int system, int number, int jacquardLine,
                         bool rightward);
    void ApplyCarrierOption(tagCntDataPage2& page, int system, int number, QChar option);

    StollRowLists& m_rows;
    StollCarrierTable& m_carriers;
    SintralVariables& m_variables;
    const StollJacquardFile& m_jacquard;
    const StollDiagnostics& m_diagnostics;
    std::uint32_t m_rowCounter = 0;
};

}  // namespace compile::stoll
