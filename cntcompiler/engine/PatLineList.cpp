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

std::uint8_t PatLineList::GetNibble(std::span<const std::uint8_t> line, int i) {
    if (i < 0 || static_cast<std::size_t>(i / 2) >= line.size()) {
        return 0;
    }
    const std::uint8_t byte = line[static_cast<std::size_t>(i / 2)];
    return static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

}  // namespace pellok
