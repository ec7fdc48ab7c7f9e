#include "compiler/records/NeedleLoopTable.h"

#include <algorithm>

namespace compile {

void tagNeedleLoopTable::Alloc(std::size_t count) {
    m_states.assign(count, 0);
    for (std::vector<std::int32_t>* field :
         {&m_kind, &m_valueA, &m_valueB, &m_age, &m_mark, &m_result, &m_extra}) {
        field->assign(count, 0);
    }
    m_pageOf.assign(count, 0);
    m_page = 0;
    m_fresh.assign(count, 0);
    m_freshNeedles = {};
    m_marked = {};
    m_notOwnNeedle = {};
    m_notOwnNeedle.Add(0, count);
    m_unwrittenRuns = 0;
}

void tagNeedleLoopTable::NextRow() {
    ++m_page;
    std::fill(m_fresh.begin() + static_cast<std::ptrdiff_t>(m_freshNeedles.from),
              m_fresh.begin() + static_cast<std::ptrdiff_t>(m_freshNeedles.to), std::uint8_t{0});
    m_freshNeedles = {};
}

void tagNeedleLoopTable::MakeLongRun(std::size_t from, std::size_t to, std::uint8_t state,
                                     std::int32_t kind, std::int32_t valueA) {
    const auto part = [](auto& field, std::size_t first, std::size_t end) {
        return std::span(field).subspan(first, end - first);
    };
    const auto run = [&](auto& field) { return part(field, from, to); };
    // What this run covers of the runs left unwritten needs writing no more;
    // what it leaves of them stays unwritten. A run can leave two pieces of
    // one that reaches past both its ends, or a piece of each of two, so
    // the runs kept may be one more than room is left for.
    std::array<UnwrittenRun, MostUnwrittenRuns + 1> kept;
    std::size_t keptRuns = 0;
    for (const UnwrittenRun& earlier : std::span(m_runs).first(m_unwrittenRuns)) {
        if (!earlier.Meets(from, to)) {
            kept[keptRuns++] = earlier;
            continue;
        }
        for (const NeedleRange piece :
             {NeedleRange{earlier.needles.from, std::min(from, earlier.needles.to)},
              NeedleRange{std::max(to, earlier.needles.from), earlier.needles.to}}) {
            if (piece.from < piece.to) {
                kept[keptRuns] = earlier;
                kept[keptRuns++].needles = piece;
            }
        }
    }
    // The oldest are written to make room for this one.
    std::size_t written = 0;
    for (; keptRuns - written >= MostUnwrittenRuns; ++written) {
        WriteRun(kept[written]);
    }
    std::copy(kept.begin() + static_cast<std::ptrdiff_t>(written),
              kept.begin() + static_cast<std::ptrdiff_t>(keptRuns), m_runs.begin());
    m_unwrittenRuns = keptRuns - written;
    m_runs[m_unwrittenRuns++] = {
        .needles = {from, to}, .kind = kind, .valueA = valueA, .page = m_page};
    std::ranges::fill(run(m_states), state);
    m_notOwnNeedle.WriteWithin(from, to, [&](std::size_t first, std::size_t end) {
        NumberNeedles(m_valueB.data(), m_result.data(), first, end);
    });
    m_marked.WriteWithin(from, to, [&](std::size_t first, std::size_t end) {
        std::ranges::fill(part(m_mark, first, end), 0);
        std::ranges::fill(part(m_extra, first, end), 0);
    });
    std::ranges::fill(run(m_fresh), 1);
}

void tagNeedleLoopTable::WriteRun(const UnwrittenRun& written) {
    const auto run = [&written](auto& field) {
        return std::span(field).subspan(written.needles.from,
                                        written.needles.to - written.needles.from);
    };
    std::ranges::fill(run(m_kind), written.kind);
    std::ranges::fill(run(m_valueA), written.valueA);
    std::ranges::fill(run(m_age), 1);
    std::ranges::fill(run(m_pageOf), written.page);
}

void tagNeedleLoopTable::MakeRunByEights(std::size_t from, std::size_t to, std::uint8_t state,
                                         std::int32_t kind, std::int32_t valueA) {
    const RecordFields fields = Fields();
    const std::uint32_t page = m_page;
    for (std::size_t first = from; first + EightNeedles < to; first += EightNeedles) {
        WriteNewLoops<EightNeedles>(fields, first, page, state, kind, valueA);
    }
    WriteNewLoops<EightNeedles>(fields, to - EightNeedles, page, state, kind, valueA);
}

void tagNeedleLoopTable::SetExtra(std::size_t i, std::int32_t value) {
    if (i < Count()) {
        CatchUp(i);
        m_extra[i] = value;
        if (value != 0) {
            m_marked.Add(i, i + 1);
        }
    }
}

std::int32_t tagNeedleLoopTable::GetResult(std::int32_t kind, std::size_t i) const {
    if (State(i) == 0) {
        return -1;
    }
    const tagNeedleLoop loop = Loop(i);
    return loop.kind == kind ? loop.result : -1;
}

}  // namespace compile
