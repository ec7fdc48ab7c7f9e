#pragma once

#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace compile {

// The loop one needle holds: the system that made it (kind), two values the
// caller chooses, its age in pages (1 = made on this page), whether it moved
// in on this page (mark), the needle it came from (result) and 1 when it was
// made without yarn (extra).
struct tagNeedleLoop {
    std::int32_t kind = 0;
    std::int32_t valueA = 0;
    std::int32_t valueB = 0;
    std::int32_t age = 0;
    std::int32_t mark = 0;
    std::int32_t result = 0;
    std::int32_t extra = 0;

    // The record of a loop that moved in: {a, c, d, e}, marked, from b.
    void SetLoopRecord(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                       std::int32_t e) {
        *this = {.kind = a, .valueA = c, .valueB = d, .age = e, .mark = 1, .result = b};
    }

    friend bool operator==(const tagNeedleLoop&, const tagNeedleLoop&) = default;
};

// The loops of one needle bed: a state byte per needle (0 = empty) and the
// loop record behind it. Going a page on costs nothing at once: a needle's
// record catches up with the pages it missed when it is next read or
// written.
class VEK_EXPORT tagNeedleLoopTable {
public:
    // Room for `count` needles, every one empty.
    void Alloc(std::size_t count);
    std::size_t Count() const { return m_states.size(); }

    // The state byte of needle i; 0 past the end.
    std::uint8_t State(std::size_t i) const { return i < Count() ? m_states[i] : 0; }
    std::span<const std::uint8_t> States() const { return m_states; }
    void SetState(std::size_t i, std::uint8_t state) {
        if (i < Count()) {
            CatchUp(i);
            m_states[i] = state;
        }
    }
    tagNeedleLoop& Loop(std::size_t i) { return CaughtUp(m_loops.at(i), i); }
    const tagNeedleLoop& Loop(std::size_t i) const { return CaughtUp(m_loops.at(i), i); }

    // A new loop at a needle that holds one; a needle without one gets an
    // empty record.
    void SetLoop(std::int32_t kind, std::size_t i, std::int32_t valueA, std::int32_t valueB) {
        if (i >= Count()) {
            return;
        }
        m_loops[i] = m_states[i] != 0 ? tagNeedleLoop{.kind = kind,
                                                      .valueA = valueA,
                                                      .valueB = valueB,
                                                      .age = 1,
                                                      .result = valueB}
                                      : tagNeedleLoop{};
        m_pageOf[i] = m_page;
    }
    // New loops of `kind` made at needles `from` up to `to` (excluded), each
    // recording `valueA` and its own needle, every needle left in `state`
    // (not 0).
    void MakeLoops(std::size_t from, std::size_t to, std::uint8_t state, std::int32_t kind,
                   std::int32_t valueA);
    void SetExtra(std::size_t i, std::int32_t value);
    // One page on: held loops age and lose their kind; marks and extras clear.
    void NextRow() { ++m_page; }
    // A record not brought to this page holds no new loop, mark or extra
    // of it, so these need not bring it.
    bool IsNewLoop(std::size_t i) const {
        return State(i) != 0 && IsOfThisPage(i) && m_loops[i].age == 1;
    }
    // A loop that moved in on this page.
    bool IsMovedIn(std::size_t i) const {
        return State(i) != 0 && IsOfThisPage(i) && m_loops[i].mark != 0;
    }
    std::int32_t GetExtra(std::size_t i) const {
        return i < Count() && IsOfThisPage(i) ? m_loops[i].extra : 0;
    }
    // The needle a loop of `kind` came from; -1 when the needle holds none.
    std::int32_t GetResult(std::int32_t kind, std::size_t i) const;

private:
    bool IsOfThisPage(std::size_t i) const { return m_pageOf[i] == m_page; }
    // Brings needle i's record, `loop`, to the current page.
    tagNeedleLoop& CaughtUp(tagNeedleLoop& loop, std::size_t i) const {
        if (m_pageOf[i] != m_page) {
            CatchUp(loop, i);
        }
        return loop;
    }
    void CatchUp(std::size_t i) const { CaughtUp(m_loops[i], i); }
    void CatchUp(tagNeedleLoop& loop, std::size_t i) const;

    std::vector<std::uint8_t> m_states;
    // Records catch up on reads too, hence mutable.
    mutable std::vector<tagNeedleLoop> m_loops;
    // The page each record was last brought to, and the current one.
    mutable std::vector<std::uint32_t> m_pageOf;
    std::uint32_t m_page = 0;
};

}  // namespace compile
