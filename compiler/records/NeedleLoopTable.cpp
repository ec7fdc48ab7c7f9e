#include "compiler/records/NeedleLoopTable.h"

#include <algorithm>
#include <numeric>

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
    m_run = {};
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
    // A run left unwritten that this one covers needs writing no more.
    if (from > m_run.needles.from || m_run.needles.to > to) {
        SettleRun(m_run.needles.from, m_run.needles.to);
    }
    m_run = {.needles = {from, to}, .kind = kind, .valueA = valueA, .page = m_page};
    std::ranges::fill(run(m_states), state);
    m_notOwnNeedle.WriteWithin(from, to, [&](std::size_t first, std::size_t end) {
        std::iota(part(m_valueB, first, end).begin(), part(m_valueB, first, end).end(),
                  static_cast<std::int32_t>(first));
        std::ranges::copy(part(m_valueB, first, end), part(m_result, first, end).begin());
    });
    m_marked.WriteWithin(from, to, [&](std::size_t first, std::size_t end) {
        std::ranges::fill(part(m_mark, first, end), 0);
        std::ranges::fill(part(m_extra, first, end), 0);
    });
    std::ranges::fill(run(m_fresh), 1);
}

void tagNeedleLoopTable::WriteUnwrittenRun() {
    const auto run = [this](auto& field) {
        return std::span(field).subspan(m_run.needles.from, m_run.needles.to - m_run.needles.from);
    };
    std::ranges::fill(run(m_kind), m_run.kind);
    std::ranges::fill(run(m_valueA), m_run.valueA);
    std::ranges::fill(run(m_age), 1);
    std::ranges::fill(run(m_pageOf), m_run.page);
    m_run = {};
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

void tagNeedleLoopTable::MarkFreshLoops(std::size_t from, std::span<std::uint8_t> needles,
                                        std::uint8_t mark) const {
    if (from >= Count()) {
        return;
    }
    const std::size_t count = std::min(Count() - from, needles.size());
    const std::uint8_t* const states = m_states.data() + from;
    const std::uint8_t* const fresh = m_fresh.data() + from;
    // Without branches or products, so that the needles are taken many at a
    // time: a fresh byte is 0 or 1, and 0 - 1 selects every bit of `mark`.
    for (std::size_t i = 0; i < count; ++i) {
        const auto freshHeld = static_cast<std::uint8_t>(fresh[i] & (states[i] != 0 ? 1 : 0));
        needles[i] |= static_cast<std::uint8_t>(-freshHeld) & mark;
    }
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
