#include "compiler/records/NeedleLoopTable.h"

#include <algorithm>

namespace compile {

void tagNeedleLoopTable::Alloc(std::size_t count) {
    m_states.assign(count, 0);
    m_loops.assign(count, tagNeedleLoop{});
}

void tagNeedleLoopTable::MakeLoops(std::size_t from, std::size_t to, std::uint8_t state,
                                   std::int32_t kind, std::int32_t valueA) {
    to = std::min(to, Count());
    for (std::size_t i = from; i < to; ++i) {
        m_states[i] = state;
        const auto needle = static_cast<std::int32_t>(i);
        m_loops[i] = {.kind = kind, .valueA = valueA, .valueB = needle, .age = 1, .result = needle};
    }
}

void tagNeedleLoopTable::SetExtra(std::size_t i, std::int32_t value) {
    if (i < Count()) {
        m_loops[i].extra = value;
    }
}

void tagNeedleLoopTable::NextRow(std::size_t from, std::size_t to) {
    to = std::min(to, Count());
    for (std::size_t i = from; i < to; ++i) {
        tagNeedleLoop& loop = m_loops[i];
        if (loop.age != 0 && m_states[i] != 0) {
            loop.kind = 0;
            ++loop.age;
        }
        loop.mark = 0;
        loop.extra = 0;
    }
}

std::int32_t tagNeedleLoopTable::GetResult(std::int32_t kind, std::size_t i) const {
    return State(i) != 0 && m_loops[i].kind == kind ? m_loops[i].result : -1;
}

}  // namespace compile
