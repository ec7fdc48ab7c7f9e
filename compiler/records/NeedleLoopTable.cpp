#include "compiler/records/NeedleLoopTable.h"

#include <algorithm>

namespace compile {

void tagNeedleLoopTable::Alloc(std::size_t count) {
    m_states.assign(count, 0);
    m_loops.assign(count, tagNeedleLoop{});
    m_pageOf.assign(count, 0);
    m_page = 0;
}

void tagNeedleLoopTable::MakeLoops(std::size_t from, std::size_t to, std::uint8_t state,
                                   std::int32_t kind, std::int32_t valueA) {
    to = std::min(to, Count());
    for (std::size_t i = from; i < to; ++i) {
        m_states[i] = state;
        const auto needle = static_cast<std::int32_t>(i);
        m_loops[i] = {.kind = kind, .valueA = valueA, .valueB = needle, .age = 1, .result = needle};
        m_pageOf[i] = m_page;
    }
}

void tagNeedleLoopTable::SetExtra(std::size_t i, std::int32_t value) {
    if (i < Count()) {
        Loop(i).extra = value;
    }
}

void tagNeedleLoopTable::CatchUp(tagNeedleLoop& loop, std::size_t i) const {
    // Each page missed ages a held loop by one and clears its kind; a mark
    // and an extra last no longer than their page.
    if (loop.age != 0 && m_states[i] != 0) {
        loop.kind = 0;
        loop.age += static_cast<std::int32_t>(m_page - m_pageOf[i]);
    }
    loop.mark = 0;
    loop.extra = 0;
    m_pageOf[i] = m_page;
}

std::int32_t tagNeedleLoopTable::GetResult(std::int32_t kind, std::size_t i) const {
    return State(i) != 0 && Loop(i).kind == kind ? Loop(i).result : -1;
}

}  // namespace compile
