#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/LineArena.h"
#include "platform/support/InPlaceList.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// Every packed PAT line written so far, kept so that later tests can read a
// line back by its number. A PAT line holds one 4-bit code per needle: needle
// i in the high nibble of byte i / 2 when i is even, in the low nibble when odd.
namespace pellok {

class PatLineList {
public:
    // Each line added counts in `state.patLineCount`.
    explicit PatLineList(CompileState& state);

    // Keeps a copy of the line and answers its number, from 1.
    int AddPatLine(std::span<const std::uint8_t> line);

    // The line of that number; empty for 0 or a number not added yet.
    std::span<const std::uint8_t> Line(int number) const;
    // The line to change. The lines bound for the PAT file keep it as added.
    std::span<std::uint8_t> MutableLine(int number);

    // The lines added since the last call, as added, in runs of bytes that
    // follow one another in memory: what the PAT file is still to get. They
    // stay as they are for as long as the list lives.
    LineArena::Runs TakeUnsent() { return m_arena.TakeAdded(); }
    std::size_t UnsentBytes() const { return m_arena.AddedBytes(); }

    int Count() const { return static_cast<int>(m_lines.size()); }

    // The code of needle i; 0 for a needle outside the line.
    static std::uint8_t GetNibble(std::span<const std::uint8_t> line, int i) {
        if (i < 0 || static_cast<std::size_t>(i / 2) >= line.size()) {
            return 0;
        }
        const std::uint8_t byte = line[static_cast<std::size_t>(i / 2)];
        return static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }

    struct FirstNeedle {
        std::uint8_t code;
        int needle;
    };
    // Codes 1 to 15 at the most: every knitted line asks for its list.
    using FirstNeedleList = platform::InPlaceList<FirstNeedle, 15>;
    // Each code other than 0 among the first `width` needles, once, in the
    // order of the first needle that holds it.
    static FirstNeedleList FirstNeedles(std::span<const std::uint8_t> line, int width);
    // The bytes of `line` that FirstNeedles reads for `width` needles.
    static std::span<const std::uint8_t> ScannedBytes(std::span<const std::uint8_t> line,
                                                      int width) {
        const auto needles = static_cast<std::size_t>(std::max(width, 0));
        return line.first(std::min(line.size(), (needles + 1) / 2));
    }

private:
    CompileState& m_state;
    LineArena m_arena;                                                  // every line as added
    std::vector<std::span<std::uint8_t>> m_lines;                       // in the arena, or changed
    std::unordered_map<int, std::vector<std::uint8_t>> m_changedLines;  // by number
};

}  // namespace pellok
