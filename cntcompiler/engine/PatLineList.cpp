#include "cntcompiler/engine/PatLineList.h"

#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pellok {

PatLineList::PatLineList(CompileState& state) : m_state(state) {}

int PatLineList::AddPatLine(std::span<const std::uint8_t> line) {
    m_lines.push_back(m_arena.Add(line));
    ++m_state.patLineCount;
    return Count();
}

std::span<const std::uint8_t> PatLineList::Line(int number) const {
    if (number < 1 || number > Count()) {
        return {};
    }
    return m_lines[static_cast<std::size_t>(number - 1)];
}

// A line changes in a copy of its own; the first change makes the copy.
std::span<std::uint8_t> PatLineList::MutableLine(int number) {
    if (number < 1 || number > Count()) {
        return {};
    }
    std::span<std::uint8_t>& line = m_lines[static_cast<std::size_t>(number - 1)];
    const auto [changed, copied] = m_changedLines.try_emplace(number, line.begin(), line.end());
    if (copied) {
        line = changed->second;
    }
    return line;
}

PatLineList::FirstNeedleList PatLineList::FirstNeedles(std::span<const std::uint8_t> line,
                                                       int width) {
    FirstNeedleList firsts;
    unsigned seenCodes = 1;  // code 0 is never listed
    // A byte seen before holds no new code: most lines repeat a few bytes.
    // Kept as bits, which every line clears in two stores.
    std::array<std::uint64_t, 4> seenBytes{};
    const std::span<const std::uint8_t> scanned = ScannedBytes(line, width);
    const std::size_t bytes = scanned.size();
    constexpr std::size_t Word = sizeof(std::uint64_t);
    // Eight bytes that repeat the eight bytes some period before them hold
    // no new byte: each equals a byte before it, back to one already seen.
    // Lines are mostly runs and short repeats; the last period is tried first.
    std::size_t period = Word;
    const auto repeats = [&](std::size_t word, std::size_t back) {
        return back <= word &&
               std::memcmp(line.data() + word, line.data() + word - back, Word) == 0;
    };
    for (std::size_t word = 0; word < bytes; word += Word) {
        if (word + Word <= bytes) {
            std::size_t found = repeats(word, period) ? period : 0;
            for (std::size_t back = 1; back <= Word && found == 0; ++back) {
                found = repeats(word, back) ? back : 0;
            }
            if (found != 0) {
                // The whole repeat is passed over at the speed of the byte
                // scan, up to the first byte that may be new.
                period = found;
                word = platform::repeatEnd(scanned, word, period) - Word;
                continue;
            }
        }
        for (std::size_t at = word; at < std::min(bytes, word + Word); ++at) {
            const std::uint8_t byte = line[at];
            std::uint64_t& seenWord = seenBytes[byte / 64U];
            const std::uint64_t bit = std::uint64_t{1} << (byte % 64U);
            if ((seenWord & bit) != 0) {
                continue;
            }
            seenWord |= bit;
            const auto needle = static_cast<int>(at * 2);
            for (const int i : {needle, needle + 1}) {
                const std::uint8_t code = GetNibble(line, i);
                if (i < width && (seenCodes >> code & 1U) == 0) {
                    seenCodes |= 1U << code;
                    firsts.push_back({code, i});
                }
            }
        }
    }
    return firsts;
}

}  // namespace pellok
