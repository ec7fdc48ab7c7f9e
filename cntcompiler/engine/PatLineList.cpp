#include "cntcompiler/engine/PatLineList.h"

namespace pellok {

PatLineList::PatLineList(CompileState& state) : m_state(state) {}

int PatLineList::AddPatLine(std::span<const std::uint8_t> line) {
    m_lines.emplace_back(line.begin(), line.end());
    ++m_state.patLineCount;
    return Count();
}

std::span<const std::uint8_t> PatLineList::Line(int number) const {
    if (number < 1 || number > Count()) {
        return {};
    }
    return m_lines[static_cast<std::size_t>(number - 1)];
}

std::span<std::uint8_t> PatLineList::MutableLine(int number) {
    if (number < 1 || number > Count()) {
        return {};
    }
    return m_lines[static_cast<std::size_t>(number - 1)];
}

}  // namespace pellok
