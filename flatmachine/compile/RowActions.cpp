/*
 * Gathers what a row's cells do into flags and then reports the combinations that clash. The flags
 * only ever turn on, so one object serves one row, and Faults is asked after the last cell and
 * connection have been added. Cells must come from left to right, because some transfers depend on
 * the beds seen so far.
 */
#include "flatmachine/compile/RowActions.h"

#include "flatmachine/canvases/ActionBits.h"

namespace velmar {

void RowActions::AddCell(std::uint32_t actionWord) {
    using namespace action;
    // An undefined colour sets its own flag and adds nothing else to the row.
    if (IsUndefined(actionWord)) {
        m_undefined = true;
        return;
    }
    const auto has = [actionWord](std::uint32_t bits) { return (actionWord & bits) != 0; };
    m_second = m_second || has(SecondFunction);
    m_front = m_front || has(FrontStitch);
    m_back = m_back || has(BackStitch);
    // A word with both tuck bits counts as a front tuck only.
    if (has(FrontTuck)) {
        m_frontTuck = true;
    } else if (has(BackTuck)) {
        m_backTuck = true;
    }
    if (has(Half)) {
        m_halfFront = m_halfFront || has(FrontStitch);
        // A half cell that stitches on both beds counts as front, so it does not clash with
        // itself.
        m_halfBack = m_halfBack || (has(BackStitch) && !has(FrontStitch));
    }
    // m_front and m_back must already include this cell. A by-bed transfer on a front stitch in
    // column 0 sets m_transferA; a plain back stitch in column 1 does not add m_transferB
    // afterwards.
    m_transferB = m_transferB || has(TransferB) || (has(TransferByBed) && m_back);
    m_transferA = m_transferA || has(TransferA) || (has(TransferByBed) && m_front);
}

// Colour 1 knits on the front, 2 on the back and 3 on both; a needle that
// knits on one bed and then on the other connects the beds.
void RowActions::AddConnection(std::uint8_t colour, std::uint8_t next) {
    // Colour 3 followed by 2 sets m_connectB and followed by 1 sets m_connectA; 1 followed by 3
    // sets neither.
    const bool fromFront = colour == 1 || colour == 3;
    const bool fromBack = colour == 2 || colour == 3;
    m_connectB = m_connectB || (fromFront && next == 2);
    m_connectA = m_connectA || (fromBack && next == 1);
}

QStringList RowActions::Faults(bool bothWays) const {
    QStringList faults;
    // The two cells need not be the same one: a front stitch and a front tuck anywhere in the row
    // clash, a front stitch and a back tuck do not.
    if ((m_front && m_frontTuck) || (m_back && m_backTuck)) {
        faults << u"can't use knit and tuck at the same time"_qs;
    }
    if (m_transferA && m_transferB && !bothWays) {
        faults << u"can't use different transfer at the same time"_qs;
    }
    if (m_connectA && m_connectB && !bothWays) {
        faults << u"can't use different connect at the same time"_qs;
    }
    if (m_second) {
        faults << u"can't use 2nd function"_qs;
    }
    if (m_halfFront && m_halfBack) {
        faults << u"can't use different half at the same time"_qs;
    }
    if (m_undefined) {
        faults << QString::fromUtf16(kUndefinedColourFault);
    }
    return faults;
}

}  // namespace velmar
