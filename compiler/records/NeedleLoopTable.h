#pragma once

#include "platform/support/Export.h"

#include <algorithm>
#include <array>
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
// loop record behind it, each field of the records in an array of its own
// (a page walks one or two fields of every needle). Going a page on costs
// nothing at once: a needle's record catches up with the pages it missed
// when it is next read or written. Nor does a long run of new loops write
// its records at once: most rows knit the same needles again before anyone
// reads them, so the records of the last few runs are written only when a
// needle of theirs is written otherwise or a later run leaves part of them
// standing.
class VEK_EXPORT tagNeedleLoopTable {
public:
    // Room for `count` needles, every one empty.
    void Alloc(std::size_t count);
    std::size_t Count() const { return m_states.size(); }

    // The state byte of needle i; 0 past the end.
    std::uint8_t State(std::size_t i) const { return i < Count() ? m_states[i] : 0; }
    std::span<const std::uint8_t> States() const { return m_states; }
    // The needle holds a fresh loop: one made or moved in on this page.
    bool HoldsFreshLoop(std::size_t i) const {
        return i < Count() && m_fresh[i] != 0 && m_states[i] != 0;
    }
    // HoldsFreshLoop of every needle, for a pass over many: 1 for a needle
    // whose loop is fresh, 0 otherwise, where the needle's state is not 0.
    std::span<const std::uint8_t> FreshFlags() const { return m_fresh; }
    void SetState(std::size_t i, std::uint8_t state) {
        if (i < Count()) {
            CatchUp(i);
            m_states[i] = state;
        }
    }
    // Needle i's loop record as it stands on this page; out_of_range past
    // the end.
    tagNeedleLoop Loop(std::size_t i) const {
        const std::uint8_t state = m_states.at(i);
        const UnwrittenRun* const run = RunHolding(i);
        tagNeedleLoop loop{run != nullptr ? run->kind : m_kind[i],
                           run != nullptr ? run->valueA : m_valueA[i],
                           m_valueB[i],
                           run != nullptr ? 1 : m_age[i],
                           m_mark[i],
                           m_result[i],
                           m_extra[i]};
        if ((run != nullptr ? run->page : m_pageOf[i]) != m_page) {
            if (loop.age != 0 && state != 0) {
                loop.kind = 0;
                loop.age += PagesMissed(i);
            }
            loop.mark = 0;
            loop.extra = 0;
        }
        return loop;
    }
    // Needle i left in `state` with the record `loop`, on this page.
    void Put(std::size_t i, std::uint8_t state, const tagNeedleLoop& loop) {
        if (i < Count()) {
            SettleRun(i, i + 1);
            m_states[i] = state;
            Store(i, loop);
        }
    }

    // A new loop at a needle that holds one; a needle without one gets an
    // empty record.
    void SetLoop(std::int32_t kind, std::size_t i, std::int32_t valueA, std::int32_t valueB) {
        if (i < Count()) {
            SettleRun(i, i + 1);
            Store(i, m_states[i] != 0 ? tagNeedleLoop{.kind = kind,
                                                      .valueA = valueA,
                                                      .valueB = valueB,
                                                      .age = 1,
                                                      .result = valueB}
                                      : tagNeedleLoop{});
        }
    }
    // New loops of `kind` made at needles `from` up to `to` (excluded), each
    // recording `valueA` and its own needle, every needle left in `state`
    // (not 0).
    void MakeLoops(std::size_t from, std::size_t to, std::uint8_t state, std::int32_t kind,
                   std::int32_t valueA);
    // MakeLoops over each run of one state other than 0 in `states`, a
    // needle a byte from needle `from` on: a row's loops at once, however
    // short its runs.
    void MakeLoopsWhere(std::size_t from, std::span<const std::uint8_t> states, std::int32_t kind,
                        std::int32_t valueA);
    // The same with every loop left in `state` (not 0), at each needle whose
    // byte in `where` is not 0: a row of codes that all make the same loop.
    void MakeLoopsWhere(std::size_t from, std::span<const std::uint8_t> where, std::uint8_t state,
                        std::int32_t kind, std::int32_t valueA);
    void SetExtra(std::size_t i, std::int32_t value);
    // One page on: held loops age and lose their kind; marks and extras clear.
    void NextRow();
    // A record not brought to this page holds no new loop, mark or extra
    // of it, so these need not bring it.
    bool IsNewLoop(std::size_t i) const { return State(i) != 0 && IsOfThisPage(i) && Age(i) == 1; }
    std::int32_t GetExtra(std::size_t i) const {
        return i < Count() && IsOfThisPage(i) ? m_extra[i] : 0;
    }
    // The needle a loop of `kind` came from; -1 when the needle holds none.
    std::int32_t GetResult(std::int32_t kind, std::size_t i) const;

private:
    // Needles from `from` up to `to` (excluded), grown to cover the needles
    // added; empty when both are equal.
    struct NeedleRange {
        std::size_t from = 0;
        std::size_t to = 0;

        void Add(std::size_t first, std::size_t end) {
            from = from == to ? first : std::min(from, first);
            to = std::max(to, end);
        }
        // Calls `write(first, end)` for the part of the needles `first` up
        // to `end` within the range, which they then leave. A part at
        // either end of the range leaves it shorter, so that runs side by
        // side, as the areas of an intarsia row are, each clear their own
        // part once.
        template <typename Write>
        void WriteWithin(std::size_t first, std::size_t end, Write write) {
            const std::size_t low = std::max(first, from);
            const std::size_t high = std::min(end, to);
            if (low >= high) {
                return;
            }
            write(low, high);
            if (low == from) {
                from = high;
            } else if (high == to) {
                to = low;
            }
        }
    };

    // A long run of new loops whose kind, valueA, age and page are not
    // written to the records yet; every other field of its records is.
    // Unwritten runs never share a needle.
    struct UnwrittenRun {
        NeedleRange needles;
        std::int32_t kind = 0;
        std::int32_t valueA = 0;
        std::uint32_t page = 0;

        bool Holds(std::size_t i) const { return needles.from <= i && i < needles.to; }
        bool Meets(std::size_t from, std::size_t to) const {
            return std::max(from, needles.from) < std::min(to, needles.to);
        }
    };
    // As many as the areas a row of intarsia knits on one bed, mostly.
    static constexpr std::size_t MostUnwrittenRuns = 4;

    const UnwrittenRun* RunHolding(std::size_t i) const {
        for (std::size_t k = 0; k < m_unwrittenRuns; ++k) {
            if (m_runs[k].Holds(i)) {
                return &m_runs[k];
            }
        }
        return nullptr;
    }
    // The fields that a run may leave unwritten, as they stand.
    std::int32_t Age(std::size_t i) const {
        const UnwrittenRun* const run = RunHolding(i);
        return run != nullptr ? 1 : m_age[i];
    }
    std::uint32_t PageOf(std::size_t i) const {
        const UnwrittenRun* const run = RunHolding(i);
        return run != nullptr ? run->page : m_pageOf[i];
    }
    // Writes the records of the unwritten runs that hold any of needles
    // `from` up to `to` (excluded), before those are written otherwise.
    void SettleRun(std::size_t from, std::size_t to) {
        for (std::size_t k = 0; k < m_unwrittenRuns;) {
            if (m_runs[k].Meets(from, to)) {
                WriteRun(m_runs[k]);
                m_runs[k] = m_runs[--m_unwrittenRuns];
            } else {
                ++k;
            }
        }
    }
    void WriteRun(const UnwrittenRun& run);

    bool IsOfThisPage(std::size_t i) const { return PageOf(i) == m_page; }
    std::int32_t PagesMissed(std::size_t i) const {
        return static_cast<std::int32_t>(m_page - PageOf(i));
    }
    // Brings needle i's record to this page: each page missed ages a held
    // loop by one and clears its kind; a mark and an extra last no longer
    // than their page.
    void CatchUp(std::size_t i) {
        if (IsOfThisPage(i)) {
            return;
        }
        SettleRun(i, i + 1);
        if (m_age[i] != 0 && m_states[i] != 0) {
            m_kind[i] = 0;
            m_age[i] += PagesMissed(i);
        }
        m_mark[i] = 0;
        m_extra[i] = 0;
        m_pageOf[i] = m_page;
        NoteFreshness(i);
    }
    void Store(std::size_t i, const tagNeedleLoop& loop) {
        m_kind[i] = loop.kind;
        m_valueA[i] = loop.valueA;
        m_valueB[i] = loop.valueB;
        m_age[i] = loop.age;
        m_mark[i] = loop.mark;
        m_result[i] = loop.result;
        m_extra[i] = loop.extra;
        m_pageOf[i] = m_page;
        NoteFreshness(i);
        if (loop.mark != 0 || loop.extra != 0) {
            m_marked.Add(i, i + 1);
        }
        if (loop.valueB != static_cast<std::int32_t>(i) ||
            loop.result != static_cast<std::int32_t>(i)) {
            m_notOwnNeedle.Add(i, i + 1);
        }
    }
    // A record of this page is fresh when it is a new loop's or one that
    // moved in.
    void NoteFreshness(std::size_t i) {
        m_fresh[i] = m_age[i] == 1 || m_mark[i] != 0 ? 1 : 0;
        if (m_fresh[i] != 0) {
            m_freshNeedles.Add(i, i + 1);
        }
    }
    void MakeLongRun(std::size_t from, std::size_t to, std::uint8_t state, std::int32_t kind,
                     std::int32_t valueA);
    class NewLoopWriter;
    // MakeLoopsWhere with the states of the needles that make loops as
    // `stateOf(needle)` gives them, and of eight from a needle as
    // `eightOf(needle)` does, `where` from `from` on.
    template <typename StateOf, typename EightOf>
    void MakeLoopsAt(std::size_t from, std::span<const std::uint8_t> where, StateOf stateOf,
                     EightOf eightOf, std::int32_t kind, std::int32_t valueA);
    // Where each field of a record is, so that writing the fields, which
    // may alias anything a byte is, does not read them again.
    struct RecordFields {
        std::uint8_t* states;
        std::int32_t* kind;
        std::int32_t* valueA;
        std::int32_t* valueB;
        std::int32_t* age;
        std::int32_t* mark;
        std::int32_t* result;
        std::int32_t* extra;
        std::uint32_t* pageOf;
        std::uint8_t* fresh;
    };
    RecordFields Fields() {
        return {m_states.data(), m_kind.data(),   m_valueA.data(), m_valueB.data(), m_age.data(),
                m_mark.data(),   m_result.data(), m_extra.data(),  m_pageOf.data(), m_fresh.data()};
    }
    std::vector<std::uint8_t> m_states;
    std::vector<std::int32_t> m_kind;
    std::vector<std::int32_t> m_valueA;
    std::vector<std::int32_t> m_valueB;
    std::vector<std::int32_t> m_age;
    std::vector<std::int32_t> m_mark;
    std::vector<std::int32_t> m_result;
    std::vector<std::int32_t> m_extra;
    // The page each record was last brought to, and the current one.
    std::vector<std::uint32_t> m_pageOf;
    std::uint32_t m_page = 0;
    // 1 where this page's record is a fresh loop's (whatever the state),
    // and the needles where a 1 may stand, cleared when the page goes on.
    std::vector<std::uint8_t> m_fresh;
    NeedleRange m_freshNeedles;
    // The needles whose mark or extra may be stored other than 0, and those
    // whose valueB or result may not be the needle's own number: a long run
    // of new loops writes only those.
    NeedleRange m_marked;
    NeedleRange m_notOwnNeedle;
    std::array<UnwrittenRun, MostUnwrittenRuns> m_runs{};
    std::size_t m_unwrittenRuns = 0;
};

}  // namespace compile
