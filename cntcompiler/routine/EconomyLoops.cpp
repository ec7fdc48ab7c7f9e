/*
 * Follows two option columns row by row and turns each run of one nonzero value into a loop record
 * with its first page, last page and repeat count. Check must run before a row is built, because
 * it compares the page number and carrier sides as the previous rows left them. After the last
 * row, CloseOpenLoops records what is still open. Both work on the same pair of open loops, one
 * for each kind.
 */
#include "cntcompiler/routine/EconomyLoops.h"

#include "cntcompiler/engine/CarrierSides.h"
#include "cntcompiler/routine/CompileMessages.h"

namespace pellok {
namespace {

constexpr std::array<int, 2> LoopColumns{1, 2};

}  // namespace

EconomyLoops::EconomyLoops(CCntEngine& engine, const ProgramMessages& messages,
                           const WriteFailures& failures)
    : m_engine(engine), m_state(engine.State()), m_messages(messages), m_failures(failures) {}

bool EconomyLoops::Check(int row) {
    bool flushAsked = false;
    // Small goes first, so when both loops end at one row the enclosed loop's record precedes the
    // enclosing one's.
    for (const Kind kind : {Small, Big}) {
        const int value = m_engine.Lookups().Pixel(LoopColumns[kind], row);
        if (!Step(kind, row, value, flushAsked)) {
            return false;
        }
    }
    // The pages of a closed loop end here, even on an empty page.
    return !flushAsked || m_engine.Writer().WritePage(0) || m_failures.Page();
}

// Column values 0, 3, 3, 0 open a loop at the second row, carry it through the third and close it
// at the fourth with 3 repeats. A change from 3 to 5 closes one loop and opens the next at the
// same row.
bool EconomyLoops::Step(Kind kind, int row, int value, bool& flushAsked) {
    OpenLoop& loop = m_open[kind];
    if (loop.value == 0) {
        if (value == 0) {
            return true;
        }
        // Opening flushes the page, which a closed loop asked for.
        flushAsked = false;
        return Open(kind, row, value);
    }
    if (loop.value == value) {
        return true;
    }
    const Messages messages = kind == Small
                                  ? Messages{message::Economy1EvenStart, message::Economy1OddEnd,
                                             message::Economy1Carriers}
                                  : Messages{message::Economy2EvenStart, message::Economy2OddEnd,
                                             message::Economy2Carriers};
    const int shownRow = m_state.ShownRow(row);
    // The page number must be even here: a loop opened on page 5 may close on page 8, but not on
    // page 7.
    if (m_state.pageNumber % 2 != 0) {
        return Fail(messages.oddEnd, shownRow);
    }
    if (LeftMask(m_state.carrierSide) != loop.leftMask) {
        return Fail(messages.carriers, shownRow);
    }
    if (kind == Big && SmallLoopCrosses(row)) {
        return Fail(message::Economy2Enclosure, shownRow);
    }
    Record(kind, loop);
    // Record has used the values by now; the reset to value 0 marks this kind as free for Open.
    loop = {};
    flushAsked = true;
    if (value == 0) {
        return true;
    }
    flushAsked = false;
    return Open(kind, row, value);
}

bool EconomyLoops::Open(Kind kind, int row, int value) {
    // The flush must come before the page number is read, since the parity check and the stored
    // start page rely on the number after it.
    if (!m_engine.Arrangement().FlushPendingPages()) {
        return m_failures.Page();
    }
    const int shownRow = m_state.ShownRow(row);
    if (m_state.pageNumber % 2 == 0) {
        return Fail(kind == Small ? message::Economy1EvenStart : message::Economy2EvenStart,
                    shownRow);
    }
    if (kind == Big && SmallLoopCrosses(row)) {
        return Fail(message::Economy2Enclosure, shownRow);
    }
    m_open[kind] = {
        .value = value, .startPage = m_state.pageNumber, .leftMask = LeftMask(m_state.carrierSide)};
    return true;
}

// The big loop's boundary lies between `row` - 1 and `row`: a small loop
// that runs on both rows with one value crosses it. A small loop that starts
// or ends on the boundary itself stays inside.
bool EconomyLoops::SmallLoopCrosses(int row) const {
    // The first row has no row before it to compare with.
    if (row == 0) {
        return false;
    }
    const OptionLookups& lookups = m_engine.Lookups();
    // With 3 in both rows the small loop crosses; 3 followed by 4 or by 0 ends on the boundary and
    // does not.
    const int here = lookups.Pixel(LoopColumns[Small], row);
    return here != 0 && here == lookups.Pixel(LoopColumns[Small], row - 1);
}

bool EconomyLoops::CloseOpenLoops(int shownRow) {
    const std::uint16_t leftMask = LeftMask(m_state.carrierSide);
    for (const Kind kind : {Small, Big}) {
        OpenLoop& loop = m_open[kind];
        if (loop.value == 0) {
            continue;
        }
        // The carriers on the left must be the same ones as when the loop opened, or the next
        // repeat would start from other sides.
        if (leftMask != loop.leftMask) {
            return Fail(
                kind == Small ? message::Economy1CarriersAtEnd : message::Economy2CarriersAtEnd,
                shownRow);
        }
        Record(kind, loop);
        loop = {};
    }
    return true;
}

// A closed small loop also names its first page and repeat value in the
// page under construction.
void EconomyLoops::Record(Kind kind, const OpenLoop& loop) {
    m_records.push_back({.startPage = SaturatedWord(loop.startPage),
                         .endPage = SaturatedWord(m_state.pageNumber),
                         .times = static_cast<std::uint16_t>(loop.value),
                         .level = kind});
    if (kind == Small) {
        m_state.rowRequest.cycleFirstPage = SaturatedWord(loop.startPage);
        m_state.rowRequest.cycleCount = static_cast<std::uint8_t>(loop.value);
    }
}

bool EconomyLoops::Fail(const MessagePair& message, int shownRow) const {
    m_messages.Show(message, {shownRow});
    return false;
}

}  // namespace pellok
