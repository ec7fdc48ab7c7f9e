#pragma once

#include "compiler/convert/knitcad/KnitcadCarriers.h"
#include "compiler/convert/knitcad/KnitcadRowConverter.h"
#include "compiler/convert/knitcad/KnitcadRowRecord.h"
#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "compiler/convert/knitcad/KnitcadTotals.h"
#include "compiler/convert/knitcad/KnitcadWorkPage.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

// The pass over a whole KnitCAD program: every row record becomes a CNT
// page in machine order, carrier 18 is dropped or replaced, empty rows are
// removed in pairs, the totals of the CNT header are counted and every
// carrier is checked to move with its row.
namespace compile {

class VEK_EXPORT KnitcadProgramPass {
public:
    explicit KnitcadProgramPass(const KnitcadConversionContext& context) : m_context(context) {}

    // Converts the records, with the carriers standing where the yarn start
    // put them. OpenFileError for no records, SplitYarnError for a
    // replacement of carrier 18 above 8, YarnStopError for a carrier that
    // moves against its row, or the row conversion's failure.
    KnitcadStatus Run(const std::vector<KnitcadRowRecord>& records,
                      KnitcadCarrierPositions& positions);

    std::vector<KnitcadWorkPage>& Pages() { return m_pages; }
    const KnitcadTotals& Totals() const { return m_totals; }
    const std::vector<KnitcadRepeatRange>& RepeatRanges() const { return m_repeats; }

private:
    KnitcadStatus ConvertRecords(const std::vector<KnitcadRowRecord>& records,
                                 KnitcadCarrierPositions& positions);
    KnitcadStatus HandleCarrier18(KnitcadWorkPage& page);
    void FixFirstSelectWords();

    const KnitcadConversionContext& m_context;
    std::vector<KnitcadWorkPage> m_pages;
    std::vector<KnitcadRepeatRange> m_repeats;
    KnitcadTotals m_totals;
    bool m_hasYarn18Start = false;
};

}  // namespace compile
